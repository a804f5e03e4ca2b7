// The GL renderer's programs: compiled and linked on first use for each feature set, counted by kind.
#include "engine/render/gl_renderer_internal.h"
#include "engine/render/gl_shaders.h"

#include <algorithm>

namespace razebrook
{

namespace
{

// Returns the new shader's name, or 0 after a failed compile, when the driver's log is written to
// error and the shader object is already deleted. On success error is left as it was, so callers
// test the returned name and not the text.
GLuint compile_shader(GLenum type, const std::string& source, std::string& error)
{
    const GLuint s = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok == 0)
    {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // The length GL reports counts the terminating null, and it can be 0 when the driver has
        // nothing to say. Taking at least 1 keeps the string's buffer non-empty in that case.
        std::string log(static_cast<std::size_t>(std::max(len, 1)), '\0');
        glGetShaderInfoLog(s, len, nullptr, log.data());
        error = log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Builds the two stages in turn and stops at the first failure, so error holds the log of the
// stage that broke, or of the link. The vertex shader has to be deleted by hand when the fragment
// stage fails, because no program owns it yet.
GLuint link_program(const std::string& vs, const std::string& fs, std::string& error)
{
    const GLuint v = compile_shader(GL_VERTEX_SHADER, vs, error);
    if (v == 0)
    {
        return 0;
    }
    const GLuint f = compile_shader(GL_FRAGMENT_SHADER, fs, error);
    if (f == 0)
    {
        glDeleteShader(v);
        return 0;
    }
    const GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Deleting an attached shader only marks it. GL frees it together with the program, so from
    // here on the program's name is all there is to release, on success and on a failed link
    // alike.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (ok == 0)
    {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::string log(static_cast<std::size_t>(std::max(len, 1)), '\0');
        glGetProgramInfoLog(p, len, nullptr, log.data());
        error = log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

} // namespace

// A sampler's unit is stored in the program and survives switching programs, so setting it once
// after linking is enough; later code only binds textures to the units. glUniform acts on the
// current program, hence the glUseProgram first. Names a program does not have give location -1,
// which GL ignores, so one list serves scene, sky and canvas programs.
void GlRenderer::Impl::bind_samplers(Program& p)
{
    glUseProgram(p.id);
    glUniform1i(p.loc("u_albedo_tex"), UNIT_ALBEDO);
    glUniform1i(p.loc("u_normal_tex"), UNIT_NORMAL);
    glUniform1i(p.loc("u_shadow_map"), UNIT_SHADOW);
    glUniform1i(p.loc("u_sky"), UNIT_SKY);
    glUniform1i(p.loc("u_texture"), UNIT_ALBEDO);
}

GlRenderer::Impl::Program* GlRenderer::Impl::scene_program(std::uint32_t features, const Shader* custom)
{
    // The shader's version is part of the key: a custom shader going from version 3 to 4 misses
    // the cache and is built afresh. Without a custom shader both parts are 0.
    const auto key = std::make_tuple(features, custom != nullptr ? custom->resource_id() : 0U,
                                     custom != nullptr ? custom->version() : 0U);
    auto found = scene_programs.find(key);
    if (found != scene_programs.end())
    {
        // A failed build stays in the cache with id 0, so it is neither compiled nor logged again
        // on each draw. Callers get null and skip the item.
        return found->second.id != 0 ? &found->second : nullptr;
    }
    std::string error;
    Program p;
    p.id = link_program(scene_vertex_source(features),
                        scene_fragment_source(features, custom != nullptr ? custom->code() : std::string()),
                        error);
    if ((features & FEATURE_DEPTH_ONLY) != 0U)
    {
        counts.mesh += 1;
    }
    else
    {
        counts.surface += 1;
    }
    if (p.id == 0)
    {
        log_error("GlRenderer: a 3D program did not build" +
                  (custom != nullptr ? " (shader \"" + custom->name() + "\")" : std::string()) +
                  "; its surfaces are not drawn: " + error);
    }
    else
    {
        bind_samplers(p);
    }
    auto [it, inserted] = scene_programs.emplace(key, std::move(p));
    return it->second.id != 0 ? &it->second : nullptr;
}

GlRenderer::Impl::Program* GlRenderer::Impl::sky_program(bool filmic, bool panorama)
{
    // One bit per option: filmic alone is 1, panorama alone 2, both 3, so at most four programs
    // exist.
    const int key = (filmic ? 1 : 0) | (panorama ? 2 : 0);
    auto found = sky_programs.find(key);
    if (found == sky_programs.end())
    {
        std::string error;
        Program p;
        p.id = link_program(sky_vertex_source(), sky_fragment_source(filmic, panorama), error);
        counts.surface += 1;
        if (p.id == 0)
        {
            log_error("GlRenderer: the background program did not build; the background stays clear: " +
                      error);
        }
        else
        {
            bind_samplers(p);
        }
        found = sky_programs.emplace(key, std::move(p)).first;
    }
    return found->second.id != 0 ? &found->second : nullptr;
}

GlRenderer::Impl::Program* GlRenderer::Impl::canvas()
{
    // frame_serial doubles as the mark that a build was tried. It is set to 1 below whatever the
    // outcome, so a failed program, whose id stays 0, is not built again.
    if (canvas_program.id == 0 && canvas_program.frame_serial == 0)
    {
        std::string error;
        canvas_program.id = link_program(canvas_vertex_source(), canvas_fragment_source(), error);
        canvas_program.frame_serial = 1;
        counts.canvas += 1;
        if (canvas_program.id == 0)
        {
            log_error("GlRenderer: the 2D program did not build; 2D layers are not drawn: " + error);
        }
        else
        {
            bind_samplers(canvas_program);
        }
    }
    return canvas_program.id != 0 ? &canvas_program : nullptr;
}

// Cached by pass name, failures included. The units are plain 0 and 1 here and not those of
// bind_samplers, so whoever draws with these programs must bind the source picture to 0 and the
// glow to 1.
GlRenderer::Impl::Program* GlRenderer::Impl::glow_program(const char* pass)
{
    auto found = glow_programs.find(pass);
    if (found == glow_programs.end())
    {
        std::string error;
        Program p;
        p.id = link_program(screen_vertex_source(), glow_fragment_source(pass), error);
        counts.canvas += 1;
        if (p.id == 0)
        {
            log_error("GlRenderer: a glow program did not build; the picture is shown without glow: " +
                      error);
        }
        else
        {
            glUseProgram(p.id);
            glUniform1i(p.loc("u_texture"), 0);
            glUniform1i(p.loc("u_glow"), 1);
        }
        found = glow_programs.emplace(pass, std::move(p)).first;
    }
    return found->second.id != 0 ? &found->second : nullptr;
}

} // namespace razebrook
