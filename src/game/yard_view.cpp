// The yard's scene: construction of the ground, crane, lines, ball and marks, the fitting at every job, the
// per-frame posing, and the pure functions of the yard that the feedback, camera and tools share.
#include "game/yard_view.h"

#include "engine/draw/gltf_loader.h"
#include "engine/draw/image.h"
#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "engine/scene_3d/gltf_scene.h"
#include "game/operator_camera.h"
#include "game/scene_shapes.h"
#include "game/scene_turns.h"
#include "game/yard_textures.h"
#include "sim/mechanics/angles.h"
#include "sim/swing_yard.h"
#include "sim/tuning.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace razebrook
{

namespace
{

// Builds the play scene as a tree of nodes once in the constructor, refits it to a job in reset,
// and poses it from the SwingYard in draw. The parents own the nodes; the raw pointers kept in the
// view are only handles into that tree, so a handle must be dropped or replaced when its node is
// removed. Within draw the body and upper works are turned first, because the jib foot and the
// line ends are read through their combined frame. _fit records which columns get a ring, and
// _draw_lamps later poses those rings by column index. The static functions work from the yard
// alone, so other code can call them without a view.
constexpr double VERTICAL_LINE = 0.99;  // a line this near vertical turns about the scene's x axis instead
constexpr double ARC_MIN_THETA = -0.05; // rad: the arc shows only for a ball drawn back past this
constexpr double MIN_STRENGTH = 0.001;  // J: a column of no strength counts against this
constexpr int SOFT_DISC_PX = 64;

// Placement is worked out in double and narrowed to float here, on its way into a node or
// material.
glm::vec3 f3(glm::dvec3 v) { return glm::vec3(v); }
glm::vec4 opaque(glm::dvec3 c) { return glm::vec4(glm::vec3(c), 1.0F); }

// Each crane model's bounds in its own frame, drawn as a box when its file is missing.
struct ModelBounds
{
    // Compared as text with the asset name given to _part; a name with no entry here gets an empty
    // node instead of a box.
    const char* asset;
    // The corners give the box directly: crawler_lower is 2.6 x 0.8 x 3.6, centred at (0, 0.4,
    // 1.8).
    glm::dvec3 lo;
    glm::dvec3 hi;
};
constexpr ModelBounds MODEL_BOUNDS[] = {
    {"crawler_lower", {-1.3, 0.0, 0.0}, {1.3, 0.8, 3.6}},
    {"crawler_upper", {-1.1, 0.0, -1.0}, {1.1, 2.6, 1.8}},
    {"crawler_jib", {-0.3, -0.3, -7.9}, {0.3, 0.3, 0.0}},
};

// The basis whose -z looks along a unit direction with the given up, columns x, y, z.
glm::dmat3 looking_along(glm::dvec3 dir, glm::dvec3 up)
{
    // With dir (0, 0, -1) and up (0, 1, 0) this gives z (0, 0, 1), x (1, 0, 0) and y (0, 1, 0),
    // which is no turn at all. If up is parallel to dir the cross product is zero and cannot be
    // normalised, so x falls back to the scene's x axis.
    const glm::dvec3 z = -dir;
    glm::dvec3 x = glm::cross(up, z);
    x = glm::length(x) > 0.0 ? glm::normalize(x) : glm::dvec3(1.0, 0.0, 0.0);
    const glm::dvec3 y = glm::cross(z, x);
    return glm::dmat3(x, y, z);
}

int clamped_rung(const SwingYard& yard, const char* id)
{
    // The clamp runs on 64-bit values before the cast to int, so an outsized rung is cut to the
    // top level and cannot wrap.
    return static_cast<int>(std::clamp<std::int64_t>(yard.rung(id), 0, Tuning::part_max_level(id)));
}

// The mesh is a shared unit box, so the size is applied as the node's scale, and at is the box's
// centre, not its base. The parent owns the node; the returned pointer is only for further posing.
MeshInstance3D* add_box(Node3D& parent, const std::string& name, glm::dvec3 size, glm::dvec3 at,
                        const std::shared_ptr<Material>& material)
{
    auto* node = parent.add_child(std::make_unique<MeshInstance3D>(name, SceneShapes::unit_box(), material));
    node->set_scale(f3(size));
    node->set_position(f3(at));
    return node;
}

} // namespace

// [SECTION] Materials

std::shared_ptr<StandardMaterial> YardView::_mat(glm::dvec3 colour, double roughness, double metallic)
{
    // Each call makes a fresh material, so changing one caller's colour or alpha leaves the others
    // alone.
    auto m = std::make_shared<StandardMaterial>();
    m->albedo_color = opaque(colour);
    m->roughness = static_cast<float>(roughness);
    m->metallic = static_cast<float>(metallic);
    return m;
}

std::shared_ptr<StandardMaterial> YardView::_surface_mat(glm::dvec3 colour, const std::string& texture,
                                                         glm::dvec3 scale, bool triplanar, bool normal)
{
    auto m = _mat(colour, 0.95, 0.0);
    // The texture comes from the shared cache and may be null, which leaves the surface in its
    // plain colour.
    m->albedo_texture = YardTextures::get(std::string(TEXTURES) + texture + ".png");
    m->uv_scale = f3(scale);
    m->triplanar = triplanar;
    // The same concrete normal map goes on whatever the colour texture is. It is asked for with
    // srgb false because it holds directions, not colours.
    if (normal)
    {
        m->normal_texture = YardTextures::get(CONCRETE_NORMAL, false);
        m->normal_strength = static_cast<float>(NORMAL_STRENGTH);
    }
    return m;
}

std::shared_ptr<Texture> YardView::_soft_disc()
{
    // Painted on the first call and then shared: the ball's shadow and the dust layer use the same
    // texture.
    static const std::shared_ptr<Texture> disc = []
    {
        Image image(SOFT_DISC_PX, SOFT_DISC_PX);
        const double half = SOFT_DISC_PX / 2.0;
        for (int y = 0; y < SOFT_DISC_PX; ++y)
        {
            for (int x = 0; x < SOFT_DISC_PX; ++x)
            {
                // 1 at the centre, 0.7 halfway out, 0 at the middle of an edge and beyond.
                const double r = std::hypot(x + 0.5 - half, y + 0.5 - half) / half;
                // Both pieces give 0.7 at r = 0.5, so there is no visible step. In the corners r
                // passes 1 and the outer piece would go negative; max holds it at 0.
                const double a = r < 0.5 ? 1.0 - 0.6 * r : std::max(0.0, 0.7 * (1.0 - r) / 0.5);
                image.set_pixel(x, y, glm::vec4(1.0F, 1.0F, 1.0F, static_cast<float>(a)));
            }
        }
        return Texture::from_image(std::move(image));
    }();
    return disc;
}

// [SECTION] Construction

YardView::YardView()
    : Node3D("Yard"), _crane_paint(std::make_shared<StandardMaterial>()),
      _ball_material(_mat({0.16, 0.15, 0.15}, 0.32, 0.9)),
      _aim_material(std::make_shared<StandardMaterial>()),
      _shadow_material(std::make_shared<StandardMaterial>()), _steel(_mat({0.3, 0.3, 0.31}, 0.6, 0.7)),
      _hopper(_mat({0.55, 0.42, 0.18}, 0.9, 0.0)), _brace(_mat({0.85, 0.65, 0.12}, 0.5, 0.6)),
      _glow(std::make_shared<StandardMaterial>()), _ring_mesh(Mesh::cylinder(0.7F, 0.7F, 0.02F, 32))
{
    _crane_paint->vertex_color_is_albedo = true;
    _crane_paint->roughness = 0.72F;
    _crane_paint->metallic = 0.25F;
    _glow->unshaded = true;
    _glow->albedo_color = {1.0F, 0.8F, 0.2F, 1.0F};
    _build_ground();
    _build_crane();
    _building = add_child(std::make_unique<BuildingView>());
    // The callback keeps this view's address and uses its _dressing, so the view must stay where
    // it is while the building can call it. It is set here so that it is in place before reset
    // first builds the building.
    _building->dress_lot = [this](Node3D& lot, const BuildingSpec& spec) { _dressing.build(lot, spec); };

    auto dot = std::make_shared<StandardMaterial>();
    dot->unshaded = true;
    dot->albedo_color = {1.0F, 0.82F, 0.35F, 1.0F};
    auto arc = std::make_shared<MultiMesh>(Mesh::sphere(0.07F, 0.14F, 8, 4), ARC_DOTS, false);
    // The dots have no transforms yet, so none may show until _draw_arc has placed them.
    arc->set_visible_count(0);
    _arc = add_child(std::make_unique<MultiMeshInstance3D>("Arc", arc, dot));
    add_child(_effects.make_debris_layer());

    _shadow_material->unshaded = true;
    _shadow_material->alpha_blend = true;
    _shadow_material->cast_shadow = false;
    _shadow_material->albedo_texture = _soft_disc();
    _shadow_material->albedo_color = {0.0F, 0.0F, 0.0F, static_cast<float>(SHADOW_ALPHA)};
    // The plane is 2 across, so a node scale of r gives a shadow of radius r; draw passes the
    // radius straight in as the scale.
    _shadow = add_child(
        std::make_unique<MeshInstance3D>("BallShadow", Mesh::plane(glm::vec2(2.0F)), _shadow_material));
    _shadow->set_cast_shadow(false);

    _aim_material->unshaded = true;
    _aim_material->alpha_blend = true;
    _aim_material->cast_shadow = false;
    _aim_material->albedo_color = glm::vec4(AIM_MARK);
    const auto r = static_cast<float>(HaulPendulum::BALL_RADIUS);
    // The ring's two radii, 0.85 and 1.05 of the ball's, lie either side of the ball's outline.
    _aim = add_child(
        std::make_unique<MeshInstance3D>("AimMark", Mesh::torus(0.85F * r, 1.05F * r, 24, 6), _aim_material));
    _aim->set_cast_shadow(false);
    _aim->set_visible(false);
    add_child(_effects.make_dust_layer(_soft_disc()));
}

void YardView::_build_ground()
{
    auto* ground = add_child(std::make_unique<Node3D>("Ground"));
    // Divided by the tile size this becomes the UV repeat: asphalt 400 / 4 = 100 times along the
    // street and 200 / 4 = 50 across.
    const glm::dvec3 span{STREET_LENGTH, STREET_WIDTH, 1.0};
    auto* street = ground->add_child(std::make_unique<MeshInstance3D>(
        "Street", Mesh::plane(glm::vec2(static_cast<float>(STREET_LENGTH), static_cast<float>(STREET_WIDTH))),
        _surface_mat(ASPHALT, "asphalt", span / ASPHALT_TILE, false, false)));
    // Half the width past the kerb line puts the street's near edge on KERB_Z, where the pavement,
    // shifted the other way, also ends, so the two planes meet without overlapping.
    street->set_position(f3({0.0, 0.0, KERB_Z + STREET_WIDTH / 2.0}));
    auto* pavement = ground->add_child(std::make_unique<MeshInstance3D>(
        "Pavement",
        Mesh::plane(glm::vec2(static_cast<float>(STREET_LENGTH), static_cast<float>(STREET_WIDTH))),
        _surface_mat(PAVING, "flags", span / FLAG_TILE, false)));
    pavement->set_position(f3({0.0, 0.0, KERB_Z - STREET_WIDTH / 2.0}));
    // The kerb is a unit box stretched to 400 m, which would stretch its UVs too; triplanar
    // projection does not depend on them.
    const auto concrete = _surface_mat(KERB, "concrete", glm::dvec3(CONCRETE_TILE), true);
    add_box(*ground, "Kerb", {STREET_LENGTH, 0.14, 0.3}, {0.0, 0.07, KERB_Z}, concrete);
    auto paint = [](glm::dvec3 colour) { return _mat(colour, 0.8, 0.0); };
    // Centred at half its thickness, the line rests on y = 0 with its top 12 mm up, clear of the
    // street's own plane.
    add_box(*ground, "EdgeLine", {STREET_LENGTH, 0.012, 0.12}, {0.0, 0.006, KERB_Z + 0.45},
            paint(EDGE_PAINT));
    // The cast drops the fraction: 400 / 6 gives 66 dashes, with centres from x = -197 to 193.
    const int dashes = static_cast<int>(STREET_LENGTH / DASH_EVERY);
    auto lane = std::make_shared<MultiMesh>(
        Mesh::box(glm::vec3(static_cast<float>(DASH.x), 0.012F, static_cast<float>(DASH.y))), dashes, false);
    for (int i = 0; i < dashes; ++i)
    {
        glm::mat4 m(1.0F);
        m[3] = glm::vec4(f3({-STREET_LENGTH / 2.0 + DASH_EVERY * (i + 0.5), 0.006, LANE_Z}), 1.0F);
        lane->set_instance_transform(i, m);
    }
    ground->add_child(std::make_unique<MultiMeshInstance3D>("LaneLine", lane, paint(PAINT)));
    _slab = add_box(*ground, "Lot", {1.0, LOT_TOP, 1.0}, {0.0, LOT_TOP / 2.0, 0.0},
                    _surface_mat(LOT_SLAB, "concrete", glm::dvec3(CONCRETE_TILE), true));
}

std::unique_ptr<Node3D> YardView::_part(const std::string& asset, const std::string& name) const
{
    const std::string path = std::string(MODELS) + asset + ".glb";
    GltfModel model;
    const auto host = Files::resolve(std::string(Files::PROJECT_SCHEME) + path);
    // A file that loads but holds no meshes is treated as missing, so the crane never has an
    // invisible part because of an empty model.
    if (host && load_glb(host->string(), model) == GltfStatus::OK && !model.meshes.empty())
    {
        std::unique_ptr<Node3D> node = instantiate_gltf(model, name);
        set_material_override_below(*node, _crane_paint);
        return node;
    }
    Log::error(
        format_text("Crane model %s does not load; the crane draws a plain box in its place.", path.c_str()));
    // A failed load still returns a named node, so _build_crane can attach and pose the result
    // without a null check.
    auto node = std::make_unique<Node3D>(name);
    for (const ModelBounds& b : MODEL_BOUNDS)
    {
        if (asset == b.asset)
        {
            auto* box = add_box(*node, "Bounds", b.hi - b.lo, (b.lo + b.hi) * 0.5, _crane_paint);
            // The paint comes from vertex colours, which a plain box has none of: it draws white.
            (void)box;
        }
    }
    return node;
}

void YardView::_build_crane()
{
    _crane = add_child(std::make_unique<Node3D>("Crane"));
    _body = _crane->add_child(std::make_unique<Node3D>("Body"));
    _tracks = _body->add_child(_part("crawler_lower", "Tracks"));
    _upper = _body->add_child(_part("crawler_upper", "UpperWorks"));
    _upper->set_position(f3({0.0, 0.0, RING_BACK}));
    _parts = _upper->add_child(std::make_unique<Node3D>("Parts"));
    // The jib and the lines hang from the view, not the upper works, because draw poses them
    // between points in the view's space; under the upper works they would be turned twice.
    _jib = add_child(_part("crawler_jib", "Jib"));
    const auto line_mat = _mat({0.12, 0.12, 0.12}, 0.5, 0.8);
    // The order matters: draw takes the two pendants, the cable and the drag line from _lines by
    // index 0 to 3.
    for (const char* name : {"Pendant0", "Pendant1", "Cable"})
    {
        _lines.push_back(
            add_child(std::make_unique<MeshInstance3D>(name, SceneShapes::unit_box(), line_mat)));
    }
    _lines.push_back(add_child(std::make_unique<MeshInstance3D>("DragLine", SceneShapes::unit_box(),
                                                                _mat({0.18, 0.17, 0.16}, 0.5, 0.8))));
    const auto r = static_cast<float>(HaulPendulum::BALL_RADIUS);
    _ball = add_child(
        std::make_unique<MeshInstance3D>("Ball", Mesh::sphere(r, 2.0F * r, 24, 14), _ball_material));
}

// [SECTION] Per job

void YardView::reset(const SwingYard& yard)
{
    _effects.reset();
    // The index belongs to the last job's targets and must not highlight one of the new job's.
    aimed = -1;
    _building->build(yard);
    _fit(yard);
    lot_rect = lot_slab(yard.building->spec);
    _slab->set_scale(f3({lot_rect.width, 1.0, lot_rect.depth}));
    _slab->set_position(
        f3({lot_rect.x + lot_rect.width / 2.0, LOT_TOP / 2.0, lot_rect.z + lot_rect.depth / 2.0}));
}

// Parts are discarded and rebuilt from the rungs rather than adjusted, so nothing carries over
// from the last job. The lamp rings come last because that section returns early when the lamp
// shows no paths; a new part has to be added above that return.
void YardView::_fit(const SwingYard& yard)
{
    // Taken out at once: the next frame must not draw the old parts, with or without a tree.
    (void)_upper->remove_child(_parts);
    _parts = _upper->add_child(std::make_unique<Node3D>("Parts"));
    // Developer states may write any rung; the parts draw what the top rung allows.
    const int weights = clamped_rung(yard, "counterweight");
    // Plates are 0.3 tall and stacked every 0.32, so their centres lie at 0.7, 1.02, 1.34 and so
    // on, with a 2 cm gap between them.
    for (int i = 0; i < weights; ++i)
    {
        add_box(*_parts, format_text("Counterweight%d", i), {1.3, 0.3, 0.5},
                {0.0, 0.7 + 0.32 * i, RING_BACK_TAIL}, _steel);
    }
    const int net = clamped_rung(yard, "net");
    if (net >= 1)
    {
        // The height grows 0.2 a rung, from 0.5 at rung 1 to 0.9 at rung 3. The centre stays at
        // 1.2, so the hopper grows both up and down.
        add_box(*_parts, "Hopper", {0.9, 0.5 + 0.2 * (net - 1), 0.9}, {1.1, 1.2, 0.2}, _hopper);
    }
    if (clamped_rung(yard, "cab") >= 1)
    {
        add_box(*_parts, "BracePlate", {0.9, 0.9, 0.08}, {0.0, 1.5, -0.3}, _brace);
    }
    const int ball_rung = clamped_rung(yard, "ball");
    _ball->set_scale(f3(ball_scale(ball_rung, clamped_rung(yard, "pear"))));
    // An unfitted ball, rung 0, takes the tint of rung 1.
    const Rgb tint = Tuning::ball_tint_for(std::max(ball_rung, 1));
    // This replaces the material instead of recolouring it, so a copy of the old pointer held
    // elsewhere no longer affects the ball.
    _ball_material = _mat({tint.r, tint.g, tint.b}, 0.32, 0.9);
    _ball->set_material_override(_ball_material);

    // The rings are children of _lamps, so the map is emptied before that node goes; otherwise
    // _draw_lamps would follow dangling pointers on a job whose lamp shows nothing.
    _rings.clear();
    if (_lamps != nullptr)
    {
        (void)remove_child(_lamps);
        _lamps = nullptr;
    }
    const int lamp = clamped_rung(yard, "lamp");
    if (!Tuning::lamp_shows_paths(lamp))
    {
        return;
    }
    _lamps = add_child(std::make_unique<Node3D>("Lamps"));
    const auto& columns = yard.building->columns;
    double sum = 0.0;
    for (const auto& c : columns)
    {
        sum += c.carries;
    }
    // The divisor is at least 1, so a building with no columns gives a mean of 0 rather than 0 /
    // 0.
    const double mean = sum / std::max<double>(1.0, static_cast<double>(columns.size()));
    for (std::size_t i = 0; i < columns.size(); ++i)
    {
        // Only columns carrying at least the mean get a ring. With loads of 10, 20 and 60 the mean
        // is 30 and just the last is marked; with equal loads of 20 all three are.
        if (columns[i].carries < mean)
        {
            continue;
        }
        auto* ring =
            _lamps->add_child(std::make_unique<MeshInstance3D>(format_text("Lamp%zu", i), _ring_mesh, _glow));
        ring->set_position(f3(OperatorCamera::world({columns[i].x, columns[i].y}, 0.09)));
        // Keyed by the column's own index, with gaps for the skipped ones, so _draw_lamps can look
        // its column up again.
        _rings[static_cast<int>(i)] = ring;
    }
}

// [SECTION] Per frame

Transform3D YardView::upper_frame() const
{
    // The product runs from parent to child and leaves out the view's own transform, so points
    // come out in the space where the jib, lines and ball are placed. It reads the turns as they
    // stand at the call.
    return _crane->transform() * _body->transform() * _upper->transform();
}

void YardView::draw(const SwingYard& yard, double dt)
{
    // The swing is dereferenced unchecked here and in the functions below, so the yard must have
    // one.
    const HaulPendulum& swing = *yard.swing;
    _body->set_basis(glm::mat3(turn_x(-swing.pitch * Angles::RAD_PER_DEG)));
    _upper->set_basis(glm::mat3(turn_y(-upper_bearing(yard))));
    const glm::dvec3 tip = ball_tip(yard);
    const glm::dvec3 ball = ball_world(yard);
    // Taken after both turns are set; earlier, the jib foot and line ends would trail the crane by
    // a frame.
    const Transform3D u = upper_frame();
    auto up = [&u](glm::dvec3 p) { return glm::dvec3(u.xform(f3(p))); };
    aim_jib(*_jib, up(JIB_FOOT), tip);
    const glm::dvec3 hang = tip + glm::dvec3(0.0, 0.3, 0.0);
    _span(*_lines[0], up(GANTRY_APEX), hang, PENDANT_THICK);
    // The second pendant starts from the apex mirrored in x, and both meet 0.3 above the jib tip.
    _span(*_lines[1], up({-GANTRY_APEX.x, GANTRY_APEX.y, GANTRY_APEX.z}), hang, PENDANT_THICK);
    _span(*_lines[2], tip, ball, CABLE_THICK);
    _span(*_lines[3], up(FAIRLEAD), ball, DRAG_THICK);
    _ball->set_position(f3(ball));

    const BallShadow shade = ball_shadow(yard);
    _shadow->set_scale(glm::vec3(static_cast<float>(shade.radius)));
    _shadow->set_position(f3(shade.pos));
    _shadow_material->albedo_color.a = static_cast<float>(shade.alpha);

    _building->aimed = aimed;
    _building->draw(yard, dt);
    // Landings and breaks are collected once the building has been drawn and handed over before
    // debris and dust are advanced for this frame.
    _effects._land(_building->take_landings());
    _effects._crumble(_building->take_breaks());

    _draw_arc(yard);
    _draw_aim(yard);
    _draw_lamps(yard);

    _effects._advance_debris(dt);
    _effects._advance_dust(dt);
    // Runs after _draw_arc, which sets the visible count of the same dots and would otherwise undo
    // what the warm-up shows.
    _effects._warm(ball, _arc->multimesh().get());
}

void YardView::_draw_arc(const SwingYard& yard)
{
    const HaulPendulum& swing = *yard.swing;
    MultiMesh& arc = *_arc->multimesh();
    // Written as negated comparisons so that a NaN haul or angle also hides the arc.
    if (!yard.held() || !(swing.haul > 0.0) || !(swing.theta < ARC_MIN_THETA))
    {
        // The warm-up that follows may show one tiny clear dot for the first frames.
        arc.set_visible_count(0);
        return;
    }
    const double from = swing.theta;
    // Without an obstacle the arc ends at the mirrored angle, where the ball is as high as where
    // it started.
    double to = -swing.theta;
    // The first face cuts the arc short where the ball's line reaches its x. With theta -0.6,
    // length 6 and a face at x = 1.5, asin(0.25) = 0.253 replaces 0.6; a face at x = 5 gives 0.985
    // and changes nothing. The length test keeps asin within its domain.
    if (!swing.faces.empty() && std::abs(swing.faces.front().x) < swing.length)
    {
        to = std::min(to, std::asin(swing.faces.front().x / swing.length));
    }
    const Vec2 dir = yard.jib_dir();
    for (int i = 0; i < ARC_DOTS; ++i)
    {
        // Counting from i + 1 leaves the ball's own position free and puts the last dot exactly on
        // the end angle: from -0.6 to 0.6 the dots run from -0.533 to 0.6.
        const double th = from + (to - from) * (i + 1) / ARC_DOTS;
        // The angle is measured from straight below the tip, so a negative one brings the dot
        // nearer than TIP_REACH and a positive one takes it farther out.
        const double reach = HaulPendulum::TIP_REACH + swing.length * std::sin(th);
        const double h = swing.tip_height - swing.length * std::cos(th);
        glm::mat4 m(1.0F);
        m[3] = glm::vec4(f3(OperatorCamera::world({dir.x * reach, dir.y * reach}, h)), 1.0F);
        arc.set_instance_transform(i, m);
    }
    arc.set_visible_count(ARC_DOTS);
}

void YardView::_draw_aim(const SwingYard& yard)
{
    const std::optional<AimMark> mark = aim_mark(yard);
    if (!mark)
    {
        _aim->set_visible(false);
        return;
    }
    _aim->set_visible(true);
    // The right-hand turn acts first: it tips the flat ring upright, and the turn about y then
    // swings it to the face's heading. Swapped, the heading would be applied about the wrong axis.
    _aim->set_basis(glm::mat3(turn_y(std::numbers::pi - mark->facing) * turn_x(std::numbers::pi / 2.0)));
    _aim->set_position(f3(mark->pos));
    _aim_material->albedo_color.a = static_cast<float>(mark->alpha);
}

void YardView::_draw_lamps(const SwingYard& yard)
{
    const auto& columns = yard.building->columns;
    const bool strength = Tuning::lamp_shows_strength(clamped_rung(yard, "lamp"));
    for (const auto& [i, ring] : _rings)
    {
        // The indices were recorded in _fit; one beyond the present column list hides its ring
        // instead of reading past the end.
        if (static_cast<std::size_t>(i) >= columns.size())
        {
            ring->set_visible(false);
            continue;
        }
        const auto& c = columns[static_cast<std::size_t>(i)];
        // A column with 30 of 40 left has a share of 0.75 and a ring scale of 0.35 + 0.65 * 0.75 =
        // 0.8375. The floor under the divisor prevents dividing by zero, and a spent column keeps
        // a ring of 0.35.
        const double share = std::clamp(c.hp / std::max(MIN_STRENGTH, c.strength), 0.0, 1.0);
        const double s = strength ? 0.35 + 0.65 * share : 1.0;
        ring->set_scale(f3({s, 1.0, s}));
        ring->set_visible(!c.broken);
    }
}

// [SECTION] Pure functions of the yard

glm::dvec3 YardView::ball_world(const SwingYard& yard)
{
    return OperatorCamera::world(yard.ball(), yard.swing->ball_height());
}

glm::dvec3 YardView::ball_tip(const SwingYard& yard)
{
    return OperatorCamera::world(yard.tip(), yard.swing->tip_height);
}

double YardView::upper_bearing(const SwingYard& yard)
{
    const Vec2 t = yard.tip();
    // The slewing ring lies at plan y = -RING_BACK, hence the sum. With x first, atan2 measures
    // from plan +y toward +x: a tip at (3, 2.5) gives atan2(3, 4) = 0.644 rad.
    return std::atan2(t.x, t.y + RING_BACK);
}

void YardView::aim_jib(Node3D& jib, glm::dvec3 foot, glm::dvec3 tip)
{
    const glm::dvec3 d = tip - foot;
    const double length = glm::length(d);
    // With foot and tip in one place there is no direction to look along, so the jib moves to the
    // foot and keeps its last turn and scale.
    if (!(length > 0.0))
    {
        jib.set_position(f3(foot));
        return;
    }
    jib.set_basis(glm::mat3(looking_along(d / length, {0.0, 1.0, 0.0})));
    // Only z is stretched, so the jib's thickness does not change: a tip 8.69 from the foot gives
    // 8.69 / 7.9 = 1.1.
    jib.set_scale(f3({1.0, 1.0, length / JIB_LENGTH}));
    jib.set_position(f3(foot));
}

void YardView::_span(MeshInstance3D& node, glm::dvec3 from, glm::dvec3 to, double thick)
{
    const glm::dvec3 d = to - from;
    const double length = glm::length(d);
    // Negated so that a NaN length hides the line too, instead of reaching the division below.
    if (!(length >= LINE_MIN))
    {
        node.set_visible(false);
        return;
    }
    node.set_visible(true);
    const glm::dvec3 dir = d / length;
    // Within about 8 degrees of vertical, y is nearly parallel to the line and its cross product
    // shrinks toward zero, so the roll would be ill-defined; x is then well clear of the line.
    const glm::dvec3 up =
        std::abs(dir.y) >= VERTICAL_LINE ? glm::dvec3(1.0, 0.0, 0.0) : glm::dvec3(0.0, 1.0, 0.0);
    node.set_basis(glm::mat3(looking_along(dir, up)));
    node.set_scale(f3({thick, thick, length}));
    // The unit box is centred on its origin, so the midpoint together with a z scale of length
    // brings its ends to from and to.
    node.set_position(f3((from + to) * 0.5));
}

BallShadow YardView::ball_shadow(const SwingYard& yard)
{
    const glm::dvec3 ball = ball_world(yard);
    const double bottom = ball.y - HaulPendulum::BALL_RADIUS;
    const double floor = ground_under(yard, yard.ball(), bottom);
    // The ground or slab can lie above the ball's bottom, and the negative lift is held at 0 so
    // the shadow never shrinks below the ball's radius. At a lift of 2 the radius grows by 1.7 and
    // the opacity falls to 0.62 / 1.6 = 0.39.
    const double lift = std::max(bottom - floor, 0.0);
    return BallShadow{{ball.x, floor + SHADOW_LIFT, ball.z},
                      HaulPendulum::BALL_RADIUS * (1.0 + SHADOW_SPREAD * lift),
                      SHADOW_ALPHA / (1.0 + SHADOW_FADE * lift)};
}

double YardView::ground_under(const SwingYard& yard, Vec2 p, double below)
{
    // Street level and the slab count whatever below is; only the targets and the building's roof
    // are tested against it.
    double top = 0.0;
    const BuildingSpec& spec = yard.building->spec;
    // The slab is a rectangle in scene (x, z), and plan y runs toward scene -z, hence the sign.
    if (lot_slab(spec).holds(p.x, -p.y))
    {
        top = LOT_TOP;
    }
    for (const auto& t : yard.targets)
    {
        // Null and fallen targets are passed over. With below at 5, a standing target 4 high under
        // p counts but one 7 high does not, so a ball beside a tall wall casts no shadow on its
        // top.
        if (t && !t->down && t->h <= below && std::abs(p.x - t->x) <= t->w / 2.0 &&
            std::abs(p.y - t->y) <= t->d / 2.0)
        {
            top = std::max(top, t->h);
        }
    }
    const PlanRect& plate = spec.plate;
    if (!yard.building->fallen && spec.height <= below && p.x >= plate.position.x && p.x <= plate.end().x &&
        p.y >= plate.position.y && p.y <= plate.end().y)
    {
        top = std::max(top, spec.height);
    }
    return top;
}

GroundRect YardView::lot_slab(const BuildingSpec& spec)
{
    // Negating plan y makes the lot's far edge its least z. A far edge at y = 20 gives z from -20
    // to -6 and a depth of 14; -6 is also the back of the kerb, which is 0.3 deep about KERB_Z.
    const double z0 = -spec.lot.end().y;
    const double z1 = KERB_Z - 0.15;
    return GroundRect{spec.lot.position.x, z0, spec.lot.size.x, z1 - z0};
}

std::optional<AimMark> YardView::aim_mark(const SwingYard& yard)
{
    if (!yard.held() && !yard.throw_pending)
    {
        return std::nullopt;
    }
    const std::optional<AimPoint> aim = yard.aim_point();
    if (!aim)
    {
        return std::nullopt;
    }
    const double f = aim->facing;
    const Vec2 n{std::sin(f), std::cos(f)};
    const double gap = std::abs(yard.slew_target - yard.slew) / Angles::RAD_PER_DEG;
    const double full = AIM_MARK.a;
    AimMark mark;
    // The ring is moved 6 cm back against n, so it does not lie in the plane of the face itself.
    mark.pos = OperatorCamera::world({aim->at.x - AIM_MARK_LIFT * n.x, aim->at.y - AIM_MARK_LIFT * n.y},
                                     aim->height);
    mark.facing = f;
    // The mark is strong while the crane still has to slew and dims as it settles: at 3 degrees or
    // more the alpha is 0.9, at 1.5 it is 0.625, and on target 0.35.
    mark.alpha = AIM_MARK_SETTLED + (full - AIM_MARK_SETTLED) * std::clamp(gap / AIM_MARK_FADE_DEG, 0.0, 1.0);
    return mark;
}

glm::dvec3 YardView::ball_scale(int ball_rung, int pear_rung)
{
    const double s = 1.0 + 0.04 * ball_rung;
    const double p = pear_rung;
    // Ball rung 5 with pear rung 1 gives s = 1.2 and a scale of (1.128, 1.368, 1.128); at pear
    // rung 0 the three are equal and the ball stays round.
    return {s * (1.0 - 0.06 * p), s * (1.0 + 0.14 * p), s * (1.0 - 0.06 * p)};
}

} // namespace razebrook
