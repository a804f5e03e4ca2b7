// The GL renderer's 3D pass: the frame's uniforms, materials and their features, each planned item, the
// background, then the resolve and the scale into the viewport's target.
#include "engine/draw/text_3d.h"
#include "engine/render/gl_renderer_internal.h"
#include "engine/render/gl_shaders.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace razebrook
{

// Applies the sRGB curve per channel: 0.5 becomes about 0.214. Values up to 0.04045, negative ones
// included, take the straight segment, so pow never sees a negative base. Alpha is not a colour
// and callers carry it over unchanged.
glm::vec3 GlRenderer::Impl::srgb_to_linear(glm::vec3 c)
{
    glm::vec3 out;
    for (int i = 0; i < 3; ++i)
    {
        out[i] = c[i] <= 0.04045F ? c[i] / 12.92F : std::pow((c[i] + 0.055F) / 1.055F, 2.4F);
    }
    return out;
}

// Fills in what is the same for all items of a pass, at most once per program and serial. The
// program must already be current. fu must not change while serial stays the same, or programs
// already stamped would go on drawing with the old values.
void GlRenderer::Impl::set_frame_uniforms(Program& p)
{
    if (p.frame_serial == serial)
    {
        return;
    }
    p.frame_serial = serial;
    glUniformMatrix4fv(p.loc("u_view_proj"), 1, GL_FALSE, glm::value_ptr(fu.view_proj));
    glUniform3fv(p.loc("u_camera_pos"), 1, glm::value_ptr(fu.camera_pos));
    glUniform3fv(p.loc("u_camera_forward"), 1, glm::value_ptr(fu.camera_forward));
    glUniform3fv(p.loc("u_cam_right"), 1, glm::value_ptr(fu.cam_right));
    glUniform3fv(p.loc("u_cam_up"), 1, glm::value_ptr(fu.cam_up));
    // Depth programs light nothing, so the camera values are all they need.
    if (fu.depth_only)
    {
        return;
    }
    const Environment* env = fu.env;
    glUniform1f(p.loc("u_exposure"), env != nullptr ? env->exposure : 1.0F);
    glUniform1f(p.loc("u_white"), env != nullptr ? env->tonemap_white : 1.0F);
    if (fu.sun != nullptr)
    {
        // The light's direction says where the light travels, while shading wants the way towards
        // it. It must not be zero, as it is normalised here.
        const glm::vec3 to_light = -glm::normalize(fu.sun->direction);
        glUniform3fv(p.loc("u_sun_dir"), 1, glm::value_ptr(to_light));
        const glm::vec3 radiance = fu.sun->color * fu.sun->energy;
        glUniform3fv(p.loc("u_sun_radiance"), 1, glm::value_ptr(radiance));
        glUniform1f(p.loc("u_shadow_bias"), fu.sun->shadow_bias * 10.0F);
    }
    if (fu.plan != nullptr && !fu.plan->splits.empty())
    {
        const int splits = static_cast<int>(fu.plan->splits.size());
        // There is room for two splits here and in the uploads below, so the plan must not carry
        // more. An unused slot keeps an identity matrix and a far distance of 0, and u_splits
        // tells the shader how many count.
        glm::mat4 mats[2]{glm::mat4(1.0F), glm::mat4(1.0F)};
        float fars[2] = {0.0F, 0.0F};
        float texels[2] = {0.0F, 0.0F};
        for (int i = 0; i < splits; ++i)
        {
            const ShadowSplit& s = fu.plan->splits[static_cast<std::size_t>(i)];
            // Clip space to the split's tile of the atlas.
            glm::mat4 bias(1.0F);
            bias = glm::translate(
                bias, glm::vec3((static_cast<float>(i) + 0.5F) / static_cast<float>(splits), 0.5F, 0.5F));
            // The scale is applied to a point first and the shift after it. With two splits, the
            // second has its centre at 0.75 and a half width of 0.25, so clip x from -1 to 1 lands
            // on 0.5 to 1.0, the right half of the atlas, while y and depth go to 0 to 1.
            bias = glm::scale(bias, glm::vec3(0.5F / static_cast<float>(splits), 0.5F, 0.5F));
            mats[i] = bias * s.view_projection;
            fars[i] = s.far_m;
            texels[i] = s.texel_world;
        }
        glUniformMatrix4fv(p.loc("u_shadow_mat[0]"), 2, GL_FALSE, glm::value_ptr(mats[0]));
        glUniform1fv(p.loc("u_split_far[0]"), 2, fars);
        glUniform1fv(p.loc("u_shadow_texel[0]"), 2, texels);
        glUniform1i(p.loc("u_splits"), splits);
        glUniform2f(p.loc("u_shadow_map_px"), static_cast<float>(shadow_size.x),
                    static_cast<float>(shadow_size.y));
    }
    if (fu.point != nullptr)
    {
        glUniform3fv(p.loc("u_point_pos"), 1, glm::value_ptr(fu.point->position));
        const glm::vec3 radiance = fu.point->color * fu.point->energy;
        glUniform3fv(p.loc("u_point_radiance"), 1, glm::value_ptr(radiance));
        glUniform1f(p.loc("u_point_range"), fu.point->range_m);
        glUniform1f(p.loc("u_point_atten"), fu.point->attenuation);
    }
    glm::vec3 ambient(0.0F);
    float share = 0.0F;
    if (env != nullptr)
    {
        const bool sky_ambient = (fu.features & FEATURE_SKY_AMBIENT) != 0U;
        share = sky_ambient ? std::clamp(env->ambient_sky_share, 0.0F, 1.0F) : 0.0F;
        // The flat ambient colour gives up the part that the sky supplies: a share of 0.3 leaves
        // it 0.7 of its strength. Without sky ambient the share is forced to 0, so the colour
        // counts in full even when the environment asks for a share.
        ambient = srgb_to_linear(env->ambient_color) * env->ambient_energy * (1.0F - share);
    }
    glUniform3fv(p.loc("u_ambient"), 1, glm::value_ptr(ambient));
    glUniform1f(p.loc("u_sky_share"), share);
    glUniform3fv(p.loc("u_sh[0]"), 9, glm::value_ptr(fu.sh[0]));
    const glm::mat3 sky_rot =
        env != nullptr ? glm::mat3(glm::rotate(glm::mat4(1.0F), -env->sky_yaw_rad, glm::vec3(0, 1, 0)))
                       : glm::mat3(1.0F);
    glUniformMatrix3fv(p.loc("u_sky_rot"), 1, GL_FALSE, glm::value_ptr(sky_rot));
    glUniform1f(p.loc("u_sky_energy"), env != nullptr ? env->sky_energy : 1.0F);
    glUniform1f(p.loc("u_sky_max_lod"), fu.sky_max_lod);
    if (env != nullptr && env->fog_enabled)
    {
        const glm::vec3 fog = srgb_to_linear(env->fog_color) * env->fog_light_energy;
        glUniform3fv(p.loc("u_fog_color"), 1, glm::value_ptr(fog));
        glUniform4f(p.loc("u_fog"), env->fog_density, env->fog_begin_m, env->fog_end_m, env->fog_curve);
    }
}

void GlRenderer::Impl::bind_texture(GLint unit, GLuint id)
{
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, id);
}

// Sends a custom shader's parameters to the current program. The shader's defaults go into the map
// first and the material's own values replace those of the same name, so each name is sent once.
// The map holds pointers to the values and is used only within this call.
void GlRenderer::Impl::set_custom_params(Program& p, const ShaderMaterial& m)
{
    std::map<std::string, const ShaderParam*> all;
    if (m.shader())
    {
        for (const auto& [name, value] : m.shader()->defaults())
        {
            all[name] = &value;
        }
    }
    for (const auto& [name, value] : m.params())
    {
        all[name] = &value;
    }
    GLint unit = UNIT_CUSTOM;
    for (const auto& [name, value] : all)
    {
        const GLint l = p.loc(name);
        // A parameter the program does not use is skipped before it can take a texture unit.
        if (l < 0)
        {
            continue;
        }
        if (const auto* f = std::get_if<float>(value))
        {
            glUniform1f(l, *f);
        }
        else if (const auto* v2 = std::get_if<glm::vec2>(value))
        {
            glUniform2fv(l, 1, glm::value_ptr(*v2));
        }
        else if (const auto* v3 = std::get_if<glm::vec3>(value))
        {
            glUniform3fv(l, 1, glm::value_ptr(*v3));
        }
        else if (const auto* v4 = std::get_if<glm::vec4>(value))
        {
            glUniform4fv(l, 1, glm::value_ptr(*v4));
        }
        else if (const auto* t = std::get_if<std::shared_ptr<Texture>>(value))
        {
            // gpu_texture may upload and change the active unit, so it runs before the bind.
            // Textures take consecutive units from UNIT_CUSTOM in name order, and one that is
            // missing or empty reads as white.
            const GpuTexture* g = gpu_texture(*t);
            bind_texture(unit, g != nullptr ? g->id : white_tex);
            glUniform1i(l, unit);
            ++unit;
        }
    }
}

// Turns a material into the feature bits that choose its program, then adds the frame's bits from
// fu, so fu.features must be set before. A null material gets the frame's bits and, if asked, the
// billboard one. Each new combination means another program built by scene_program.
std::uint32_t GlRenderer::Impl::material_features(const Material* material, bool billboard)
{
    std::uint32_t f = 0;
    if (material != nullptr && material->kind() == Material::Kind::STANDARD)
    {
        const auto* m = static_cast<const StandardMaterial*>(material);
        if (m->albedo_texture)
        {
            f |= FEATURE_ALBEDO_TEXTURE;
        }
        // An unshaded surface has no use for a normal, so leaving the bit out lets it share a
        // program with the same material without a normal map.
        if (m->normal_texture && !m->unshaded)
        {
            f |= FEATURE_NORMAL_MAP;
        }
        if (m->triplanar)
        {
            f |= FEATURE_TRIPLANAR;
        }
        if (m->vertex_color_is_albedo)
        {
            f |= FEATURE_VERTEX_COLOR_ALBEDO;
        }
        if (m->unshaded)
        {
            f |= FEATURE_UNSHADED;
        }
        if (m->billboard)
        {
            f |= FEATURE_BILLBOARD;
        }
    }
    else if (material != nullptr && material->kind() == Material::Kind::SHADER)
    {
        f |= FEATURE_CUSTOM | FEATURE_VERTEX_COLOR_ALBEDO;
    }
    if (billboard)
    {
        f |= FEATURE_BILLBOARD;
    }
    if ((f & FEATURE_UNSHADED) == 0U)
    {
        f |= fu.features;
    }
    else
    {
        // Lights, shadows and sky are dropped for unshaded surfaces, but fog and the filmic curve
        // still apply, so that they sit in the same picture as the rest.
        f |= fu.features & (FEATURE_FOG | FEATURE_FILMIC);
    }
    return f;
}

// Appends 16 floats: the matrix's three upper rows, then the colour in linear light. glm indexes
// by column first, so m[3][r] is the translation: a shift of (5, 0, 2) puts 5, 0 and 2 in fourth
// place of the three rows. The bottom row is not sent, so the transform must be affine.
void GlRenderer::Impl::pack_instance(std::vector<float>& data, const glm::mat4& m, glm::vec4 colour)
{
    const glm::vec4 c(srgb_to_linear(glm::vec3(colour)), colour.a);
    for (int r = 0; r < 3; ++r)
    {
        data.insert(data.end(), {m[0][r], m[1][r], m[2][r], m[3][r]});
    }
    data.insert(data.end(), {c.r, c.g, c.b, c.a});
}

// Expects the surface's vertex array to be bound and data to hold 16 floats per instance, as
// pack_instance writes them. The whole stream buffer is replaced on each call, so one buffer
// serves every instanced draw.
void GlRenderer::Impl::draw_instanced(const std::vector<float>& data, GLsizei index_count, std::size_t count)
{
    glBindBuffer(GL_ARRAY_BUFFER, stream_vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STREAM_DRAW);
    for (GLuint a = 0; a < 4; ++a)
    {
        glEnableVertexAttribArray(4 + a);
        glVertexAttribPointer(
            4 + a, 4, GL_FLOAT, GL_FALSE, 16 * sizeof(float),
            reinterpret_cast<const void*>(static_cast<std::uintptr_t>(a) * 4U * sizeof(float)));
        // A divisor of 1 moves attributes 4 to 7 on once per instance instead of once per vertex.
        // Their setup is stored in the surface's vertex array and outlives this draw, which is why
        // the plain path in draw_item switches them off.
        glVertexAttribDivisor(4 + a, 1);
    }
    glDrawElementsInstanced(GL_TRIANGLES, index_count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
}

// Draws one planned item in either the shadow or the main pass, depending on fu.depth_only. It
// sets blending, depth and culling itself for each item, so it does not rely on what the item
// before left behind. An item whose surface is missing or empty, or whose program did not build,
// is skipped and not counted.
void GlRenderer::Impl::draw_item(const RenderFrame& frame, const PlanItem& item)
{
    std::shared_ptr<Mesh> mesh;
    glm::mat4 model(1.0F);
    bool billboard = false;
    const MultiMesh* mm = nullptr;
    const Text3D* text = nullptr;
    // item.draw is an index into the list that belongs to the item's kind, so the same number
    // means different draws for different kinds.
    switch (item.kind)
    {
    case PlanItem::Kind::MESH:
    {
        const MeshDraw& d = frame.meshes[static_cast<std::size_t>(item.draw)];
        mesh = d.mesh;
        model = d.transform;
        break;
    }
    case PlanItem::Kind::MULTIMESH:
    {
        const MultiMeshDraw& d = frame.multimeshes[static_cast<std::size_t>(item.draw)];
        mm = d.multimesh.get();
        mesh = mm->mesh();
        model = d.transform;
        billboard = mm->billboard;
        break;
    }
    case PlanItem::Kind::TEXT:
    {
        const TextDraw& d = frame.texts[static_cast<std::size_t>(item.draw)];
        text = d.text.get();
        mesh = text->mesh();
        model = d.transform;
        break;
    }
    }
    // The plan stores a surface number, which is checked against the mesh as it is now before it
    // is used as an index.
    if (!mesh || static_cast<std::size_t>(item.surface) >= mesh->surfaces().size())
    {
        return;
    }
    GpuMesh& gm = gpu_mesh(mesh);
    const GpuSurface& gs = gm.surfaces[static_cast<std::size_t>(item.surface)];
    if (gs.index_count == 0)
    {
        return;
    }
    const Material* material = item.material;
    std::uint32_t features = 0;
    const Shader* custom = nullptr;
    if (fu.depth_only)
    {
        // Depth needs only the shape, so the material's other features are left out and many
        // materials share one program. Billboarding stays because it moves the vertices, and the
        // shadow would otherwise not match the surface.
        features = FEATURE_DEPTH_ONLY;
        if (billboard || (material != nullptr && material->kind() == Material::Kind::STANDARD &&
                          static_cast<const StandardMaterial*>(material)->billboard))
        {
            features |= FEATURE_BILLBOARD;
        }
    }
    else if (text != nullptr)
    {
        // Text takes no lighting, only the fog and tone curve of the frame.
        features = FEATURE_TEXT | (fu.features & (FEATURE_FOG | FEATURE_FILMIC));
    }
    else
    {
        features = material_features(material, billboard);
        if ((features & FEATURE_CUSTOM) != 0U)
        {
            custom = static_cast<const ShaderMaterial*>(material)->shader().get();
            if (custom == nullptr)
            {
                // A shader material without a shader falls back to the built-in surface code;
                // scene_program then gets a null custom shader and a key without the custom bit.
                features &= ~FEATURE_CUSTOM;
            }
        }
    }
    Program* p = scene_program(features, custom);
    if (p == nullptr)
    {
        return;
    }
    glUseProgram(p->id);
    // Uniform calls act on the current program, so glUseProgram has to come first, here and for
    // the per-item values that follow.
    set_frame_uniforms(*p);
    glUniformMatrix4fv(p->loc("u_model"), 1, GL_FALSE, glm::value_ptr(model));

    bool blended = false;
    bool depth_test = true;
    // A billboard is turned by the shader, so its winding is not relied on and culling is switched
    // off for it.
    bool double_sided = billboard || (features & FEATURE_BILLBOARD) != 0U;
    if (!fu.depth_only)
    {
        if (text != nullptr)
        {
            blended = true;
            depth_test = text->depth_test;
            double_sided = true;
            const GpuTexture* atlas = gpu_texture(text->atlas());
            bind_texture(UNIT_ALBEDO, atlas != nullptr ? atlas->id : white_tex);
            glUniform4fv(p->loc("u_albedo"), 1, glm::value_ptr(text->modulate));
            glUniform4fv(p->loc("u_outline_color"), 1, glm::value_ptr(text->outline_modulate));
        }
        else if (material != nullptr)
        {
            blended = material->alpha_blend;
            depth_test = material->depth_test;
            double_sided = double_sided || material->double_sided;
            if (material->kind() == Material::Kind::STANDARD)
            {
                const auto* m = static_cast<const StandardMaterial*>(material);
                // Colours are picked in sRGB; lighting works in linear light.
                const glm::vec4 albedo(srgb_to_linear(glm::vec3(m->albedo_color)), m->albedo_color.a);
                glUniform4fv(p->loc("u_albedo"), 1, glm::value_ptr(albedo));
                glUniform3fv(p->loc("u_uv_scale"), 1, glm::value_ptr(m->uv_scale));
                glUniform3fv(p->loc("u_uv_offset"), 1, glm::value_ptr(m->uv_offset));
                glUniform1f(p->loc("u_roughness"), m->roughness);
                glUniform1f(p->loc("u_metallic"), m->metallic);
                glUniform1f(p->loc("u_specular"), m->specular);
                glUniform1f(p->loc("u_normal_strength"), m->normal_strength);
                glUniform1f(p->loc("u_triplanar_sharpness"), m->triplanar_sharpness);
                const GpuTexture* albedo_tex = gpu_texture(m->albedo_texture);
                // A fallback is bound even when the material has no texture, because the unit
                // would otherwise still hold the one from an earlier item.
                bind_texture(UNIT_ALBEDO, albedo_tex != nullptr ? albedo_tex->id : white_tex);
                const GpuTexture* normal_tex = gpu_texture(m->normal_texture);
                bind_texture(UNIT_NORMAL, normal_tex != nullptr ? normal_tex->id : flat_normal_tex);
            }
            else
            {
                set_custom_params(*p, *static_cast<const ShaderMaterial*>(material));
            }
        }
    }
    if (blended)
    {
        glEnable(GL_BLEND);
        // Colour is weighted by alpha, but alpha itself is added with a factor of 1. A
        // half-transparent surface over an opaque pixel gives 0.5 + 1 x 0.5 = 1, so the target
        // stays opaque; weighting it like colour would give 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Blended surfaces are still tested against depth but do not write it, so one of them
        // cannot hide another drawn after it.
        glDepthMask(GL_FALSE);
    }
    else
    {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
    if (depth_test)
    {
        glEnable(GL_DEPTH_TEST);
    }
    else
    {
        glDisable(GL_DEPTH_TEST);
    }
    // Shadows are drawn with both faces, whatever the material says.
    if (double_sided || fu.depth_only)
    {
        glDisable(GL_CULL_FACE);
    }
    else
    {
        glEnable(GL_CULL_FACE);
    }

    glBindVertexArray(gs.vao);
    const auto index_count = gs.index_count;
    if (mm != nullptr)
    {
        // Only the instances that survived culling go to the GPU, packed for this pass.
        std::vector<float> data;
        data.reserve(item.instances.size() * 16U);
        // The list holds positions in the multimesh's own arrays, not a dense range, so transforms
        // and colours are looked up by i. u_model still holds the transform of the whole multimesh
        // and applies to each instance.
        for (const int i : item.instances)
        {
            const glm::vec4 c =
                mm->use_colors() ? mm->colors()[static_cast<std::size_t>(i)] : glm::vec4(1.0F);
            pack_instance(data, mm->transforms()[static_cast<std::size_t>(i)], c);
        }
        draw_instanced(data, index_count, item.instances.size());
    }
    else if (item.kind == PlanItem::Kind::MESH && !item.instances.empty())
    {
        // A batch of mesh draws: each draw's transform is an instance, under an identity model.
        glUniformMatrix4fv(p->loc("u_model"), 1, GL_FALSE, glm::value_ptr(glm::mat4(1.0F)));
        std::vector<float> data;
        data.reserve(item.instances.size() * 16U);
        for (const int i : item.instances)
        {
            pack_instance(data, frame.meshes[static_cast<std::size_t>(i)].transform, glm::vec4(1.0F));
        }
        draw_instanced(data, index_count, item.instances.size());
    }
    else
    {
        // An earlier instanced draw of this surface may have left these attributes enabled in its
        // vertex array, reading from the shared stream buffer. Once they are off, the shader reads
        // the constants below instead: the three rows of an identity matrix and white. That lets
        // single and instanced draws use the same program.
        for (GLuint a = 0; a < 4; ++a)
        {
            glDisableVertexAttribArray(4 + a);
        }
        glVertexAttrib4f(4, 1, 0, 0, 0);
        glVertexAttrib4f(5, 0, 1, 0, 0);
        glVertexAttrib4f(6, 0, 0, 1, 0);
        glVertexAttrib4f(7, 1, 1, 1, 1);
        glDrawElements(GL_TRIANGLES, index_count, GL_UNSIGNED_INT, nullptr);
    }
    glBindVertexArray(0);
    stats.draw_calls += 1;
    stats.primitives += item.triangles;
    // A shadow draw counts in both draw totals, but objects and visible instances are counted in
    // the main pass only, so casting a shadow does not count an object twice.
    if (fu.depth_only)
    {
        stats.shadow_draw_calls += 1;
    }
    else
    {
        stats.objects += 1;
        stats.visible_instances +=
            item.instances.empty() ? 1 : static_cast<std::int64_t>(item.instances.size());
    }
}

// Paints the sky or a flat colour over the whole target. It runs before the items and neither
// tests nor writes depth, so everything drawn later covers it. fu.view_proj must already hold the
// camera's matrix.
void GlRenderer::Impl::draw_background(const RenderFrame& frame)
{
    const Environment* env = frame.environment.get();
    const bool filmic = env != nullptr && env->tonemap == Environment::Tonemap::FILMIC;
    GpuTexture* sky = nullptr;
    if (env != nullptr && env->background == Environment::Background::SKY)
    {
        sky = gpu_texture(env->sky);
    }
    // The panorama variant is chosen by whether a texture was really obtained, so a sky background
    // with a missing or empty image falls back to the flat colour.
    Program* p = sky_program(filmic && env != nullptr, sky != nullptr);
    if (p == nullptr)
    {
        return;
    }
    glUseProgram(p->id);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    // The inverse leads from the screen back to the world, which gives each pixel its view
    // direction.
    const glm::mat4 inv = glm::inverse(fu.view_proj);
    glUniformMatrix4fv(p->loc("u_inv_view_proj"), 1, GL_FALSE, glm::value_ptr(inv));
    const glm::mat3 sky_rot =
        env != nullptr ? glm::mat3(glm::rotate(glm::mat4(1.0F), -env->sky_yaw_rad, glm::vec3(0, 1, 0)))
                       : glm::mat3(1.0F);
    glUniformMatrix3fv(p->loc("u_sky_rot"), 1, GL_FALSE, glm::value_ptr(sky_rot));
    glUniform1f(p->loc("u_sky_energy"), env != nullptr ? env->sky_energy : 1.0F);
    glUniform1f(p->loc("u_exposure"), env != nullptr ? env->exposure : 1.0F);
    glUniform1f(p->loc("u_white"), env != nullptr ? env->tonemap_white : 1.0F);
    // Without an environment the frame's clear colour is used. Both are decoded to linear light,
    // like the colours of materials.
    const glm::vec3 color =
        srgb_to_linear(env != nullptr ? env->background_color : glm::vec3(frame.settings.clear_color));
    glUniform3fv(p->loc("u_color"), 1, glm::value_ptr(color));
    bind_texture(UNIT_SKY, sky != nullptr ? sky->id : black_float_tex);
    glBindVertexArray(empty_vao);
    // One triangle of three vertices with no attributes set up. The empty vertex array keeps a
    // mesh's buffers out of the draw.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    stats.draw_calls += 1;
    stats.primitives += 1;
}

// Renders one viewport: collect the features, draw the shadows, then background, opaque and
// blended items, and finally bring the result to the viewport's size. The frame must have a
// camera, as it is dereferenced without a test. fu points into frame, plan and the environment, so
// it is valid only while they live.
void GlRenderer::Impl::render_3d(const RenderFrame& frame, const FramePlan& plan, Target& t)
{
    const CameraView& cam = *frame.camera;
    const Environment* env = frame.environment.get();
    // Starting from a blank set keeps the sun, sky or depth-only flag of an earlier render out of
    // this one.
    fu = FrameUniforms{};
    fu.env = env;
    fu.plan = &plan;
    fu.sun = frame.sun ? &*frame.sun : nullptr;
    fu.point = frame.point_light ? &*frame.point_light : nullptr;
    std::uint32_t features = 0;
    if (fu.sun != nullptr)
    {
        features |= FEATURE_SUN;
    }
    if (!plan.splits.empty())
    {
        features |= FEATURE_SHADOWS;
    }
    if (fu.point != nullptr)
    {
        features |= FEATURE_POINT_LIGHT;
    }
    if (env != nullptr)
    {
        // The sky is fetched whatever the background is, since ambient light and reflections can
        // use it behind a flat colour too. If there is no usable image, neither feature is
        // switched on.
        const GpuTexture* sky = gpu_texture(env->sky);
        if (sky != nullptr)
        {
            if (env->ambient_source == Environment::Ambient::SKY)
            {
                features |= FEATURE_SKY_AMBIENT;
                fu.sh = sky_sh(env->sky);
            }
            if (env->reflections)
            {
                features |= FEATURE_SKY_REFLECTION;
            }
            fu.sky_tex = sky->id;
            fu.sky_max_lod = sky->max_lod;
        }
        if (env->fog_enabled)
        {
            features |= FEATURE_FOG;
        }
        if (env->tonemap == Environment::Tonemap::FILMIC)
        {
            features |= FEATURE_FILMIC;
        }
    }

    if (!plan.splits.empty())
    {
        shadow_pass(frame, plan);
    }

    // Depth draws read the same fu, so the camera's values go in after the shadow pass and hold
    // for everything from here on. The framebuffer and viewport are set after it for the same
    // reason.
    fu.features = features;
    fu.view_proj = cam.view_projection();
    fu.camera_pos = cam.position();
    const glm::mat4& cw = cam.camera_to_world();
    // The camera looks along its negative z axis, so the third column is negated. Normalising
    // removes any scale in the matrix.
    fu.camera_forward = -glm::normalize(glm::vec3(cw[2]));
    fu.cam_right = glm::normalize(glm::vec3(cw[0]));
    fu.cam_up = glm::normalize(glm::vec3(cw[1]));

    glBindFramebuffer(GL_FRAMEBUFFER, t.scene_fbo);
    glViewport(0, 0, t.scene_size.x, t.scene_size.y);
    // Clearing obeys the depth mask, and a blended draw may have left it off; the depth buffer
    // would then keep its old contents.
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    draw_background(frame);
    bind_texture(UNIT_SHADOW, plan.splits.empty() ? dummy_depth_tex : shadow_tex);
    // draw_background puts its own choice on this unit, which is black for a flat colour. The bind
    // is repeated after it so that surfaces can still reflect a sky that is not shown as the
    // background. Black and the dummy depth texture fill the units when there is no sky or shadow.
    bind_texture(UNIT_SKY, fu.sky_tex != 0 ? fu.sky_tex : black_float_tex);
    for (const PlanItem& item : plan.opaque)
    {
        draw_item(frame, item);
    }
    // Blended items come last because they write no depth: an opaque surface drawn after one would
    // paint over it even from behind. They are drawn in the plan's order.
    for (const PlanItem& item : plan.blended)
    {
        draw_item(frame, item);
    }
    // The last item may have left any mix of these states, so they are put back to known values
    // for the passes that follow.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);

    // Resolve at the same size, then scale to the viewport.
    GLuint source = t.scene_fbo;
    // GL ES does not scale while resolving a multisampled buffer; source and target rectangles
    // have to match. That is why the resolve has a buffer of its own. Without multisampling the
    // scene buffer is read directly.
    if (t.samples > 0)
    {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, t.scene_fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, t.resolve_fbo);
        glBlitFramebuffer(0, 0, t.scene_size.x, t.scene_size.y, 0, 0, t.scene_size.x, t.scene_size.y,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
        source = t.resolve_fbo;
    }
    const GLuint source_tex = t.samples > 0 ? t.resolve_tex : t.scene_color_tex;
    // When the glow pass reports success it has taken the place of the final blit. If it returns
    // false, the picture goes on to the plain blit below and is shown without glow.
    if (env != nullptr && env->glow_enabled && composite_with_glow(t, source_tex, *env))
    {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, t.final_fbo);
    glBlitFramebuffer(0, 0, t.scene_size.x, t.scene_size.y, 0, 0, t.size.x, t.size.y, GL_COLOR_BUFFER_BIT,
                      t.scene_size == t.size ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

} // namespace razebrook
