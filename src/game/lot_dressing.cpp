// The lot's paint, stakes and flags and the houses next door, all boxes of one unit box (the roofs one unit
// prism) scaled by their nodes, so each material is one batched draw.
#include "game/lot_dressing.h"

#include "engine/draw/image.h"
#include "game/building_view.h"
#include "game/operator_camera.h"
#include "game/scene_shapes.h"
#include "sim/rng.h"
#include "sim/tuning.h"

#include <algorithm>
#include <numbers>

namespace razebrook
{

namespace
{

// Fixes alpha at 1, so any see-through in the paint comes from its texture and not from its tint.
glm::vec4 opaque(glm::dvec3 c) { return glm::vec4(glm::vec3(c), 1.0F); }

} // namespace

// The edge lines and the ticks get separate material objects with identical speckle, since each
// _spray_mat call restarts the generator from SPECKLE_SEED. The roof material also covers the
// porch roof, and the trim serves porch, posts and fence, so changing one of these shows in
// several parts.
LotDressing::LotDressing()
    : _paint(_spray_mat()), _tick_paint(_spray_mat()), _stake(_plain(STAKE_TINT, 0.9)),
      _flag(_plain(FLAG_TINT, 0.7)), _walls(_kit_tinted("brick", BRICK_TILE, 0.9, 0.4, HOUSE_TINT)),
      _roof(_kit_tinted("concrete", {0.5, 0.5}, 0.8, 0.5, ROOF_TINT)), _trim(_plain(TRIM_TINT, 0.7)),
      _chimney(_plain(CHIMNEY_TINT, 0.9)), _door(_plain(DOOR_TINT, 0.6)), _window(_plain(WINDOW_TINT, 0.15))
{
}

std::shared_ptr<StandardMaterial> LotDressing::_spray_mat()
{
    Image image(PAINT_TEX, PAINT_TEX);
    SimRng rng(SPECKLE_SEED);
    for (int y = 0; y < PAINT_TEX; ++y)
    {
        for (int x = 0; x < PAINT_TEX; ++x)
        {
            // Both numbers are drawn for each pixel, even where v changes nothing. Adding,
            // dropping or reordering a draw shifts the pattern for all the pixels after it.
            const double u = rng.next();
            const double v = rng.next();
            // Most pixels stay fairly solid and those with v under 0.12 become thin spots. With u
            // = 0.5 alpha is 0.775, and a thin spot cuts that to about 0.19.
            double alpha = 0.55 + 0.45 * u;
            if (v < 0.12)
            {
                alpha *= 0.25;
            }
            image.set_pixel(x, y, glm::vec4(1.0F, 1.0F, 1.0F, static_cast<float>(alpha)));
        }
    }
    auto m = std::make_shared<StandardMaterial>();
    m->albedo_color = opaque(PAINT_TINT);
    m->albedo_texture = Texture::from_image(std::move(image));
    m->alpha_blend = true;
    m->roughness = 0.9F;
    // Triplanar mapping projects the texture along the axes instead of using the box's own UVs,
    // which would smear the speckle along a line many metres long and 0.22 wide.
    m->triplanar = true;
    m->uv_scale = glm::vec3(static_cast<float>(PAINT_TILE));
    return m;
}

std::shared_ptr<StandardMaterial> LotDressing::_plain(glm::dvec3 colour, double roughness)
{
    auto m = std::make_shared<StandardMaterial>();
    m->albedo_color = opaque(colour);
    m->roughness = static_cast<float>(roughness);
    return m;
}

// The tint is set on the very object BuildingView::_kit hands back, so it would show on anything
// else holding that object.
std::shared_ptr<ShaderMaterial> LotDressing::_kit_tinted(const std::string& texture, glm::dvec2 tile,
                                                         double roughness, double specular, glm::dvec3 tint)
{
    std::shared_ptr<ShaderMaterial> m = BuildingView::_kit(texture, tile, roughness, 0.0, specular);
    m->set_param("tint", opaque(tint));
    return m;
}

// The size becomes the node's scale, so the shared unit mesh is never edited. `lot` takes
// ownership of the node; the returned pointer is borrowed and must not be kept past the next
// build, which removes the node.
MeshInstance3D* LotDressing::_box(Node3D& lot, const std::string& name, glm::dvec3 size, glm::dvec3 centre,
                                  const std::shared_ptr<Material>& material) const
{
    auto* node = lot.add_child(std::make_unique<MeshInstance3D>(name, SceneShapes::unit_box(), material));
    node->set_scale(glm::vec3(size));
    node->set_position(glm::vec3(centre));
    return node;
}

// The "part" meta repeats the kind, so a part can be found by it whatever its node is called.
// Nodes made straight through _box, such as "Paint" and "House", carry no such tag.
MeshInstance3D* LotDressing::_part(Node3D& lot, const std::string& kind, glm::dvec3 size, Vec2 at,
                                   double height, const std::shared_ptr<Material>& material) const
{
    MeshInstance3D* node = _box(lot, kind, size, OperatorCamera::world(at, height), material);
    node->set_meta("part", kind);
    return node;
}

void LotDressing::_tick(Node3D& lot, Vec2 at, Vec2 size) const
{
    // Raised 2 mm above the edge lines, because a tick starts on the corner and overlaps the
    // line's last 0.11 m there; at equal height the two top faces would share a plane and flicker.
    MeshInstance3D* tick =
        _part(lot, "Tick", {size.x, PAINT_THICK, size.y}, at, PAINT_LIFT + 0.002, _tick_paint);
    tick->set_cast_shadow(false);
}

void LotDressing::build(Node3D& lot, const BuildingSpec& spec)
{
    // Dropped now, not queued: a rebuild must not see the old dressing, with or without a tree.
    while (lot.child_count() > 0)
    {
        (void)lot.remove_child(lot.child(lot.child_count() - 1));
    }
    const Vec2 a = spec.lot.position;
    const Vec2 b = spec.lot.end();
    const struct
    {
        Vec2 from;
        Vec2 to;
    } edges[] = {{a, {b.x, a.y}}, {{a.x, b.y}, b}, {a, {a.x, b.y}}, {{b.x, a.y}, b}};
    for (const auto& e : edges)
    {
        // One of the two differences is zero, so adding PAINT_W gives that axis the line's width
        // and lengthens the other by half a width at each end, which fills the corners. A 10 m
        // edge becomes 10.22 by 0.22.
        const glm::dvec3 size{std::abs(e.to.x - e.from.x) + PAINT_W, PAINT_THICK,
                              std::abs(e.to.y - e.from.y) + PAINT_W};
        const Vec2 mid{(e.from.x + e.to.x) * 0.5, (e.from.y + e.to.y) * 0.5};
        MeshInstance3D* line = _box(lot, "Paint", size, OperatorCamera::world(mid, PAINT_LIFT), _paint);
        line->set_cast_shadow(false);
    }
    const Vec2 corners[] = {a, {b.x, a.y}, {a.x, b.y}, b};
    for (const Vec2 c : corners)
    {
        // The signs point away from the lot. Exact comparison works because the corners copy their
        // coordinates from a and b without arithmetic.
        const double sx = c.x == a.x ? -1.0 : 1.0;
        const double sy = c.y == a.y ? -1.0 : 1.0;
        // Centred half a tick beyond the corner, so the tick runs from the corner to 1.1 m outside
        // the lot.
        _tick(lot, {c.x + sx * TICK_LEN / 2.0, c.y}, {TICK_LEN, PAINT_W});
        _tick(lot, {c.x, c.y + sy * TICK_LEN / 2.0}, {PAINT_W, TICK_LEN});
        const Vec2 s{c.x + sx * 0.35, c.y + sy * 0.35};
        _part(lot, "Stake", {STAKE_W, STAKE_H, STAKE_W}, s, STAKE_H / 2.0, _stake);
        // Shifted by half its own width, so the flag's inner edge sits on the stake's centre line.
        // It spans heights 0.72 to 0.88, just under the stake's top at 0.9.
        _part(lot, "Flag", {0.28, 0.16, 0.02}, {s.x + sx * 0.14, s.y}, STAKE_H - 0.1, _flag);
    }
    const double w = Tuning::NEIGHBOUR_WIDTH;
    const double depth = spec.lot.size.y;
    if (spec.neighbours.left)
    {
        _house(lot, PlanRect{{a.x - w, a.y}, {w, depth}});
    }
    if (spec.neighbours.right)
    {
        _house(lot, PlanRect{{b.x, a.y}, {w, depth}});
    }
}

void LotDressing::_house(Node3D& lot, const PlanRect& yard) const
{
    // The yard must be wider than 2.4 and deeper than 2.0, or a size here reaches zero or below. A
    // yard 20 deep gets the full 7.5 of house, one 8 deep gets 6.
    const double width = yard.size.x - 2.0 * HOUSE_GARDEN;
    const double depth = std::min(HOUSE_DEPTH, yard.size.y - HOUSE_SET_BACK);
    const Vec2 m{yard.position.x + yard.size.x * 0.5, yard.position.y + HOUSE_SET_BACK + depth * 0.5};
    // The plan y of the front wall, which the porch, posts, windows and door are measured from;
    // smaller values lie towards the front of the yard.
    const double f = m.y - depth * 0.5;
    const double x = m.x;
    _box(lot, "House", {width, HOUSE_EAVES, depth}, OperatorCamera::world(m, HOUSE_EAVES / 2.0), _walls);
    auto roof = std::make_unique<MeshInstance3D>("Roof", SceneShapes::unit_prism(), _roof);
    // The prism's triangle spans the house's depth; a quarter turn runs its ridge along the street.
    roof->set_basis(glm::mat3(glm::vec3(0, 0, -1), glm::vec3(0, 1, 0), glm::vec3(1, 0, 0)));
    // After the turn the prism's local x lies along the house's depth and its local z along the
    // width, hence depth first and width last. Each gains 0.3 of overhang per side: a depth of 7.5
    // gives 8.1.
    roof->set_scale(
        glm::vec3(glm::dvec3(depth + 2.0 * HOUSE_EAVES_OUT, HOUSE_RIDGE, width + 2.0 * HOUSE_EAVES_OUT)));
    roof->set_position(glm::vec3(OperatorCamera::world(m, HOUSE_EAVES + HOUSE_RIDGE / 2.0)));
    lot.add_child(std::move(roof));
    // Half the slab's depth in front of the wall, so its back edge meets the wall; the porch roof
    // below follows the same rule with 1.8 and 0.9.
    _part(lot, "Porch", {width * 0.34, 0.25, 1.6}, {x, f - 0.8}, 0.125, _trim);
    _part(lot, "PorchRoof", {width * 0.38, 0.18, 1.8}, {x, f - 0.9}, 3.2, _roof);
    for (const double s : {-1.0, 1.0})
    {
        _part(lot, "Post", {0.14, 3.1, 0.14}, {x + s * width * 0.16, f - 1.55}, 1.55, _trim);
        // The pane is 0.1 thick and centred 0.04 out, so it stands 0.09 proud and sinks 0.01 into
        // the wall, which keeps its back face off the wall's plane. The door sinks by the same
        // 0.01.
        _part(lot, "Window", {width * 0.2, 1.3, 0.1}, {x + s * width * 0.33, f - 0.04}, 1.9, _window);
        _part(lot, "Window", {width * 0.2, 1.3, 0.1}, {x + s * width * 0.33, f - 0.04}, 4.0, _window);
    }
    _part(lot, "Door", {1.1, 2.3, 0.12}, {x, f - 0.05}, 1.15, _door);
    _part(lot, "Chimney", {0.9, 2.6, 0.9}, {x + width * 0.3, m.y}, HOUSE_EAVES + 1.5, _chimney);
    // The fence runs 0.3 inside the yard, so the side next to the lot stays clear of the painted
    // edge.
    const double x0 = yard.position.x + 0.3;
    const double x1 = yard.position.x + yard.size.x - 0.3;
    const double y0 = yard.position.y + 0.3;
    const double y1 = yard.position.y + yard.size.y - 0.3;
    const double cx = (x0 + x1) * 0.5;
    const double cy = (y0 + y1) * 0.5;
    constexpr double FENCE_H = 0.8;
    constexpr double FENCE_T = 0.07;
    // The centre height: at 0.8 tall the fence spans 0.1 to 0.9 above the ground.
    constexpr double FENCE_AT = 0.5;
    _part(lot, "Fence", {x1 - x0, FENCE_H, FENCE_T}, {cx, y0}, FENCE_AT, _trim);
    _part(lot, "Fence", {FENCE_T, FENCE_H, y1 - y0}, {x0, cy}, FENCE_AT, _trim);
    _part(lot, "Fence", {FENCE_T, FENCE_H, y1 - y0}, {x1, cy}, FENCE_AT, _trim);
    _part(lot, "Fence", {x1 - x0, FENCE_H, FENCE_T}, {cx, y1}, FENCE_AT, _trim);
}

} // namespace razebrook
