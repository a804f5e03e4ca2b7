// Culling, sorting and shadow-split fitting for one frame.
#include "engine/render/frame_plan.h"

#include "engine/draw/draw_list.h"
#include "engine/draw/text_3d.h"
#include "engine/render/canvas_geometry.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <tuple>

namespace razebrook
{

namespace
{

// Casters up to this far toward the light from a split's box still throw shadows into it.
constexpr float SHADOW_PULL_BACK_M = 80.0F;

// World-space bounding sphere that the culling tests use in place of the oriented box. A radius of
// zero marks a mesh with no extent.
struct Sphere
{
    glm::vec3 centre{0.0F};
    float radius = 0.0F;
};

// Moves the box centre by the full matrix and scales half the box diagonal by the longest basis
// column, so a non-uniform scale is covered by its largest axis. A 2 x 2 x 2 box scaled by (1, 3,
// 1) has a half diagonal of about 1.73 and gets a radius of about 5.2.
Sphere sphere_of(const Aabb& box, const glm::mat4& m)
{
    const glm::vec3 c = glm::vec3(m * glm::vec4(box.center(), 1.0F));
    const float scale =
        std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
    return Sphere{c, glm::length(box.size) * 0.5F * scale};
}

// A null material counts as opaque here and as a shadow caster in casts().
bool is_blended(const Material* m) { return m != nullptr && m->alpha_blend; }

bool casts(const Material* m) { return m == nullptr || m->cast_shadow; }

// Adds the frame's draws that survive `planes` to `out` (opaque or both kinds), one item per surface.
void collect(const RenderFrame& frame, const std::array<glm::vec4, 6>& planes, std::uint32_t mask,
             bool shadow, glm::vec3 eye, std::vector<PlanItem>& opaque, std::vector<PlanItem>& blended)
{
    // Items refer to their draw by index and to their material by raw pointer, so a plan is valid
    // only while the frame it was built from stays alive and its lists keep their order.
    for (std::size_t d = 0; d < frame.meshes.size(); ++d)
    {
        const MeshDraw& draw = frame.meshes[d];
        if (!draw.mesh || (draw.layers & mask) == 0U || (shadow && !draw.cast_shadow))
        {
            continue;
        }
        const Sphere s = sphere_of(draw.mesh->bounds(), draw.transform);
        // Meshes with no extent are dropped before the plane test, so an empty mesh never becomes
        // a plan item.
        if (s.radius <= 0.0F || !sphere_in_planes(planes, s.centre, s.radius))
        {
            continue;
        }
        for (std::size_t k = 0; k < draw.mesh->surfaces().size(); ++k)
        {
            const MeshSurface& surface = draw.mesh->surfaces()[k];
            const Material* material = resolve_material(draw.material_override.get(), surface);
            // Blended surfaces cast no shadow. The test is made per surface, so a mesh with one
            // glass and one solid surface still casts from the solid one.
            if (shadow && (!casts(material) || is_blended(material)))
            {
                continue;
            }
            PlanItem item;
            item.kind = PlanItem::Kind::MESH;
            item.draw = static_cast<int>(d);
            item.surface = static_cast<int>(k);
            item.material = material;
            // Depth is the straight-line distance from the eye to the sphere's centre, not the
            // view-space z. All surfaces of one draw share it.
            item.depth = glm::distance(eye, s.centre);
            item.triangles = static_cast<std::int64_t>(surface.indices.size() / 3U);
            (!shadow && is_blended(material) ? blended : opaque).push_back(std::move(item));
        }
    }
    for (std::size_t d = 0; d < frame.multimeshes.size(); ++d)
    {
        const MultiMeshDraw& draw = frame.multimeshes[d];
        if (!draw.multimesh || !draw.multimesh->mesh() || (draw.layers & mask) == 0U ||
            (shadow && !draw.cast_shadow))
        {
            continue;
        }
        const MultiMesh& mm = *draw.multimesh;
        const Mesh& mesh = *mm.mesh();
        std::vector<int> visible;
        const int count = mm.visible_count();
        std::vector<float> depths;
        for (int i = 0; i < count; ++i)
        {
            // Instance transforms are relative to the draw, so the draw's matrix is applied last.
            // Each instance is culled on its own.
            const glm::mat4 m = draw.transform * mm.transforms()[static_cast<std::size_t>(i)];
            Sphere s = sphere_of(mesh.bounds(), m);
            if (mm.billboard)
            {
                // A camera-facing quad can turn any way: its reach is its largest scale.
                s.centre = glm::vec3(m[3]);
            }
            if (s.radius <= 0.0F || !sphere_in_planes(planes, s.centre, s.radius))
            {
                continue;
            }
            // `visible` and `depths` grow together: entry i of both belongs to the same instance,
            // which the far-to-near sort below relies on.
            visible.push_back(i);
            depths.push_back(glm::distance(eye, s.centre));
        }
        // Besides skipping useless items, this keeps min_element and max_element from returning an
        // end iterator that is then dereferenced.
        if (visible.empty())
        {
            continue;
        }
        // Two passes, not minmax_element: with a NaN depth the two can settle on other elements.
        const float nearest = *std::min_element(depths.begin(), depths.end());
        const float farthest = *std::max_element(depths.begin(), depths.end());
        for (std::size_t k = 0; k < mesh.surfaces().size(); ++k)
        {
            const MeshSurface& surface = mesh.surfaces()[k];
            const Material* material = resolve_material(draw.material_override.get(), surface);
            if (shadow && (!casts(material) || is_blended(material)))
            {
                continue;
            }
            PlanItem item;
            item.kind = PlanItem::Kind::MULTIMESH;
            item.draw = static_cast<int>(d);
            item.surface = static_cast<int>(k);
            item.material = material;
            // Each surface takes its own copy, because a blended surface reorders its list while
            // an opaque one keeps the instance order.
            item.instances = visible;
            if (!shadow && is_blended(material))
            {
                // Blended instances are drawn far to near.
                std::vector<std::size_t> order(visible.size());
                for (std::size_t i = 0; i < order.size(); ++i)
                {
                    order[i] = i;
                }
                // Sorts indices rather than the instances themselves, so `visible` and `depths`
                // stay paired for the next surface. With visible {4, 6, 9} and depths {5, 20, 10},
                // order becomes {1, 2, 0} and the instances {6, 9, 4}.
                std::stable_sort(order.begin(), order.end(),
                                 [&depths](std::size_t a, std::size_t b) { return depths[a] > depths[b]; });
                for (std::size_t i = 0; i < order.size(); ++i)
                {
                    item.instances[i] = visible[order[i]];
                }
                // The whole item is placed among the other blended items by its farthest instance,
                // the one it draws first. An opaque item uses its nearest instance instead.
                item.depth = farthest;
            }
            else
            {
                item.depth = nearest;
            }
            // Counts what is drawn after culling: a 12-triangle surface with 50 visible instances
            // adds 600.
            item.triangles = static_cast<std::int64_t>(surface.indices.size() / 3U) *
                             static_cast<std::int64_t>(visible.size());
            (!shadow && is_blended(material) ? blended : opaque).push_back(std::move(item));
        }
    }
    // Texts are left out of shadow passes. As blended surfaces are skipped above too, a shadow
    // pass never writes to `blended`.
    if (shadow)
    {
        return;
    }
    for (std::size_t d = 0; d < frame.texts.size(); ++d)
    {
        const TextDraw& draw = frame.texts[d];
        if (!draw.text || (draw.layers & mask) == 0U)
        {
            continue;
        }
        const std::shared_ptr<Mesh> mesh = draw.text->mesh();
        if (!mesh || mesh->surfaces().empty())
        {
            continue;
        }
        const Sphere s = sphere_of(mesh->bounds(), draw.transform);
        // Unlike meshes, a text with zero extent is not dropped: its radius is raised to a
        // millimetre and tested like the others.
        if (!sphere_in_planes(planes, s.centre, std::max(s.radius, 1e-3F)))
        {
            continue;
        }
        PlanItem item;
        item.kind = PlanItem::Kind::TEXT;
        item.draw = static_cast<int>(d);
        item.depth = glm::distance(eye, s.centre);
        item.triangles = mesh->triangle_count();
        // Texts always go with the blended items, so they are sorted far to near along with
        // transparent surfaces. Their `material` is not set here.
        blended.push_back(std::move(item));
    }
}

// An orthographic light box around the slice of the camera's view between two depths, snapped to
// whole texels so the shadow edges hold still while the camera moves.
ShadowSplit fit_split(const CameraView& cam, glm::vec3 light_dir, float near_m, float far_m, int tile_px)
{
    // Half extents of the view at one metre of depth; multiplying by a depth gives the half
    // extents of the slice there.
    const float tan_y = std::tan(cam.fov_y() * 0.5F);
    const float tan_x = tan_y * cam.aspect();
    const glm::mat4& to_world = cam.camera_to_world();
    glm::vec3 corners[8];
    for (int i = 0; i < 8; ++i)
    {
        // The bits of i pick the corner: bit 0 the side, bit 1 up or down, bit 2 the near or far
        // end. i = 5 is right, bottom, far. The camera looks along -z, hence the negated depth.
        const float z = (i & 4) != 0 ? far_m : near_m;
        const glm::vec3 local(((i & 1) != 0 ? 1.0F : -1.0F) * tan_x * z,
                              ((i & 2) != 0 ? 1.0F : -1.0F) * tan_y * z, -z);
        corners[i] = glm::vec3(to_world * glm::vec4(local, 1.0F));
    }
    // The box is sized by a sphere around the corners rather than by their extents in light space,
    // so its size does not change when the camera turns.
    glm::vec3 centre(0.0F);
    for (const glm::vec3& c : corners)
    {
        centre += c;
    }
    centre /= 8.0F;
    float radius = 0.0F;
    for (const glm::vec3& c : corners)
    {
        radius = std::max(radius, glm::distance(c, centre));
    }
    // Rounding up to a sixteenth absorbs small float differences between frames, which would
    // otherwise change the texel size and make the snapping useless. A radius of 10.03 becomes
    // 10.0625.
    radius = std::ceil(radius * 16.0F) / 16.0F;
    // The direction must not be zero, since normalize divides by its length.
    const glm::vec3 dir = glm::normalize(light_dir);
    // lookAt needs an up vector that is not parallel to the view direction, so a nearly vertical
    // light takes z instead of y.
    const glm::vec3 up = std::abs(dir.y) > 0.99F ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // The view sits at the world origin and only rotates. The texel grid therefore stays fixed in
    // the world for as long as the light's direction does.
    glm::mat4 light_view = glm::lookAt(glm::vec3(0.0F), dir, up);
    // Snap the centre to the texel grid in light space.
    const float texel = 2.0F * radius / static_cast<float>(std::max(tile_px, 1));
    // With a radius of 16 and a 1024-pixel tile, a texel is 0.03125 m, and an x of 0.05 snaps down
    // to 0.03125. Depth needs no snapping, as it does not move the texels sideways.
    glm::vec3 lc = glm::vec3(light_view * glm::vec4(centre, 1.0F));
    lc.x = std::floor(lc.x / texel) * texel;
    lc.y = std::floor(lc.y / texel) * texel;
    // Near and far are distances along the light, which looks down -z, so the signs of lc.z flip.
    // For lc.z = -50 and a radius of 10, far is 60 and near is -40; a negative near is valid in an
    // orthographic projection.
    const glm::mat4 proj = glm::ortho(lc.x - radius, lc.x + radius, lc.y - radius, lc.y + radius,
                                      -lc.z - radius - SHADOW_PULL_BACK_M, -lc.z + radius);
    ShadowSplit split;
    split.view_projection = proj * light_view;
    split.far_m = far_m;
    split.texel_world = texel;
    return split;
}

} // namespace

// Built on first use and kept until the program ends, so its address is stable. batch_meshes
// compares materials by address, so surfaces without a material can still share a batch.
const StandardMaterial& default_material()
{
    static const StandardMaterial material;
    return material;
}

// The draw's override wins over the surface's own material, and the default comes last. The result
// is never null and is not owned by the caller.
const Material* resolve_material(const Material* override_material, const MeshSurface& surface)
{
    if (override_material != nullptr)
    {
        return override_material;
    }
    if (surface.material)
    {
        return surface.material.get();
    }
    return &default_material();
}

// Folds mesh items that share mesh, surface, material, layers and shadow flag into one item whose
// `instances` holds draw indices. For a multimesh item, `instances` holds instance indices
// instead. An item that finds no partner keeps `instances` empty, which readers must take as one
// draw.
void batch_meshes(const RenderFrame& frame, std::vector<PlanItem>& items)
{
    using Key = std::tuple<const Mesh*, int, const Material*, std::uint32_t, bool>;
    // The map serves only for lookup. Output order follows the first appearance of each key, so it
    // does not depend on pointer values.
    std::map<Key, std::size_t> batch_of; // key -> index in `out`
    std::vector<PlanItem> out;
    std::vector<std::vector<float>> depths; // per item of `out`, the depth of each of its draws
    out.reserve(items.size());
    for (PlanItem& item : items)
    {
        // Other kinds pass through unchanged, but still get an empty depth list so that `depths`
        // and `out` keep the same indices.
        if (item.kind != PlanItem::Kind::MESH)
        {
            out.push_back(std::move(item));
            depths.emplace_back();
            continue;
        }
        const MeshDraw& draw = frame.meshes[static_cast<std::size_t>(item.draw)];
        const Key key{draw.mesh.get(), item.surface, item.material, draw.layers, draw.cast_shadow};
        // emplace leaves an existing entry alone, so `found` gives the first item with this key.
        // For a new key, out.size() is the slot that the push_back below fills.
        const auto [found, fresh] = batch_of.emplace(key, out.size());
        if (fresh)
        {
            depths.push_back({item.depth});
            out.push_back(std::move(item));
            continue;
        }
        PlanItem& batch = out[found->second];
        // The first draw is added only once a second one arrives. Draws 3, 7 and 9 with one key
        // give draw = 3 and instances {3, 7, 9}, in step with their depths.
        if (batch.instances.empty())
        {
            batch.instances.push_back(batch.draw);
        }
        batch.instances.push_back(item.draw);
        batch.triangles += item.triangles;
        depths[found->second].push_back(item.depth);
    }
    for (std::size_t b = 0; b < out.size(); ++b)
    {
        PlanItem& batch = out[b];
        if (batch.kind != PlanItem::Kind::MESH || batch.instances.empty())
        {
            continue;
        }
        const std::vector<float>& d = depths[b];
        if (batch.material != nullptr && batch.material->alpha_blend)
        {
            // Far to near within the batch, as for one draw each.
            std::vector<std::size_t> order(d.size());
            for (std::size_t i = 0; i < order.size(); ++i)
            {
                order[i] = i;
            }
            std::stable_sort(order.begin(), order.end(),
                             [&d](std::size_t x, std::size_t y) { return d[x] > d[y]; });
            std::vector<int> sorted(order.size());
            for (std::size_t i = 0; i < order.size(); ++i)
            {
                sorted[i] = batch.instances[order[i]];
            }
            batch.instances = std::move(sorted);
            // `draw` must follow the sort, so that it still names the first entry of `instances`.
            batch.draw = batch.instances.front();
            batch.depth = *std::max_element(d.begin(), d.end());
        }
        else
        {
            batch.depth = *std::min_element(d.begin(), d.end());
        }
    }
    items = std::move(out);
}

// Without a camera the plan stays empty with has_3d false. Otherwise the visible items are
// collected, batched and sorted, and then each shadow split gets its own casters.
FramePlan plan_frame(const RenderFrame& frame)
{
    FramePlan plan;
    if (!frame.camera)
    {
        return plan;
    }
    plan.has_3d = true;
    const CameraView& cam = *frame.camera;
    collect(frame, cam.frustum_planes(), cam.cull_mask, false, cam.position(), plan.opaque, plan.blended);
    // Batching has to come before the sorts, because it changes the depth of the items it merges.
    batch_meshes(frame, plan.opaque);
    batch_meshes(frame, plan.blended);
    // Opaque near to far: what stands in front fills the depth buffer first, so the ground and the walls
    // behind it are rejected before they are shaded.
    std::stable_sort(plan.opaque.begin(), plan.opaque.end(),
                     [](const PlanItem& a, const PlanItem& b) { return a.depth < b.depth; });
    std::stable_sort(plan.blended.begin(), plan.blended.end(),
                     [](const PlanItem& a, const PlanItem& b) { return a.depth > b.depth; });

    if (frame.sun && frame.sun->shadow && frame.settings.shadow_size_px > 0)
    {
        const DirectionalLight& sun = *frame.sun;
        const int splits = std::clamp(sun.shadow_splits, 1, 2);
        // The splits share the configured size: 2048 pixels with two splits gives tiles of 1024. A
        // size of 1 with two splits gives 0, which fit_split guards against when it divides.
        plan.shadow_tile_px = frame.settings.shadow_size_px / splits;
        const float max_d = std::min(sun.shadow_max_distance_m, cam.far_plane());
        const float cuts[3] = {cam.near_plane(),
                               splits == 2 ? max_d * std::clamp(sun.shadow_split_1, 0.01F, 0.99F) : max_d,
                               max_d};
        // Split s covers cuts[s] to cuts[s + 1]. With a near plane of 0.1, a maximum of 100 and a
        // first split of 0.25, the slices are 0.1 to 25 and 25 to 100. A single split uses only
        // the first pair.
        for (int s = 0; s < splits; ++s)
        {
            ShadowSplit split = fit_split(cam, sun.direction, cuts[s], cuts[s + 1], plan.shadow_tile_px);
            std::vector<PlanItem> unused;
            // Casters are culled against the light's box, not the camera's view, so objects off
            // screen can still throw shadows into it. The camera's cull mask still applies, so a
            // layer hidden from it casts none.
            collect(frame, planes_of(split.view_projection), cam.cull_mask, true, cam.position(),
                    split.casters, unused);
            batch_meshes(frame, split.casters);
            plan.splits.push_back(std::move(split));
        }
    }
    return plan;
}

// Derives the numbers from the plan without drawing. `plan` must come from this same `frame`.
FrameStats count_frame(const RenderFrame& frame, const FramePlan& plan)
{
    FrameStats stats;
    if (plan.has_3d)
    {
        stats.draw_calls += 1; // the background
        stats.primitives += 1;
        if (frame.environment && frame.environment->glow_enabled)
        {
            stats.draw_calls += 4; // bright pass, two blurs, composite
            stats.primitives += 4;
        }
        for (const std::vector<PlanItem>* list : {&plan.opaque, &plan.blended})
        {
            for (const PlanItem& item : *list)
            {
                stats.draw_calls += 1;
                stats.objects += 1;
                stats.primitives += item.triangles;
                // A merged or multimesh item is one draw call and one object, but counts every
                // instance it holds. Shadow casters below add draw calls and primitives only.
                stats.visible_instances +=
                    item.instances.empty() ? 1 : static_cast<std::int64_t>(item.instances.size());
            }
        }
        for (const ShadowSplit& split : plan.splits)
        {
            for (const PlanItem& item : split.casters)
            {
                stats.draw_calls += 1;
                stats.shadow_draw_calls += 1;
                stats.primitives += item.triangles;
            }
        }
    }
    // Canvas work is counted even without a camera. Sorting pointers leaves the frame untouched,
    // and lists on the same layer keep their order.
    std::vector<const CanvasDraw*> layers;
    for (const CanvasDraw& c : frame.canvas)
    {
        layers.push_back(&c);
    }
    std::stable_sort(layers.begin(), layers.end(),
                     [](const CanvasDraw* a, const CanvasDraw* b) { return a->layer < b->layer; });
    // All lists are tessellated into one geometry, in layer order, just to count batches and
    // triangles; it is discarded on return.
    CanvasGeometry geometry;
    for (const CanvasDraw* c : layers)
    {
        if (c->list)
        {
            tessellate(*c->list, c->transform, frame.size, geometry);
        }
    }
    stats.draw_calls += static_cast<std::int64_t>(geometry.batches.size());
    stats.primitives += geometry.triangle_count();
    return stats;
}

} // namespace razebrook
