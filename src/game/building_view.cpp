// The building's pieces: the piece list of a job, the per-frame drawing of standing, worn, aimed and broken
// pieces under the drawn lean, the wall cut-away at the aim, and the boxes the camera frames. The collapse
// and the fall shadow are in building_fall.cpp.
#include "game/building_view.h"

#include "engine/draw/mesh.h"
#include "engine/draw/shader.h"
#include "engine/platform/log.h"
#include "engine/render/building_kit.h"
#include "game/operator_camera.h"
#include "game/yard_textures.h"
#include "sim/mechanics/angles.h"
#include "sim/swing_yard.h"
#include "sim/tuning.h"
#include "sim/util.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace razebrook
{

namespace
{

constexpr double HOUSE_HEIGHT = 8.6; // the houses next door: 5.4 m to the eaves, 3.2 m of roof
constexpr double PART_MATCH = 0.001; // m: a piece and a part with boxes this close are the same
constexpr double OPEN_FOLLOW = 14.0; // per s: how fast the cut-away point follows a moving aim

// The yard's images, loaded once each for the whole run; a missing one is logged once and draws plain.
// Detail and relief are data the shader reads channel by channel, not colours. Walls face the lens far
// more than the ground does, so plain trilinear filtering serves them: anisotropic filtering here doubled
// the building's shading cost for a sharper pattern only on steeply turned walls.
std::shared_ptr<Texture> yard_texture(const std::string& file)
{
    std::shared_ptr<Texture> t = YardTextures::get(std::string(BuildingView::TEXTURES) + file, false);
    if (t)
    {
        t->anisotropy = 1.0F;
    }
    return t;
}

// Sets a kit image, or the shader's own plain image when the file is missing.
void set_image(ShaderMaterial& m, const char* uniform, const std::string& file)
{
    std::shared_ptr<Texture> t = yard_texture(file);
    if (t)
    {
        m.set_param(uniform, t);
        return;
    }
    const auto& defaults = m.shader()->defaults();
    const auto plain = defaults.find(uniform);
    // build() reuses one brick material from job to job, so the plain image has to be set
    // explicitly; otherwise a missing file would leave the previous job's wall showing.
    if (plain != defaults.end())
    {
        m.set_param(uniform, plain->second);
    }
}

// One 1 m cube serves all the layers; a piece's size comes from its instance transform, so
// dimensions in metres can be used directly as scales.
const std::shared_ptr<Mesh>& unit_box()
{
    static const std::shared_ptr<Mesh> box = Mesh::box(glm::vec3(1.0F));
    return box;
}

glm::vec4 to_colour(glm::dvec4 c) { return glm::vec4(c); }

// A target is read only when it is in the yard's present list.
const YardTarget* target_at(const SwingYard& yard, int i)
{
    // The list may hold null entries as well as end early; both give nullptr, which
    // target_broken() and _colour() accept.
    if (i < 0 || static_cast<std::size_t>(i) >= yard.targets.size() ||
        !yard.targets[static_cast<std::size_t>(i)])
    {
        return nullptr;
    }
    return yard.targets[static_cast<std::size_t>(i)].get();
}

// Whether the building element behind a target is broken; anything outside the lists stands.
bool target_broken(const Building& b, const YardTarget* t)
{
    // The target's index counts within the building's columns or its infill, depending on the
    // kind, and not within the yard's target list.
    if (t == nullptr || t->index < 0)
    {
        return false;
    }
    const auto i = static_cast<std::size_t>(t->index);
    if (t->kind == SwingYard::COLUMN)
    {
        return i < b.columns.size() && b.columns[i].broken;
    }
    if (t->kind == SwingYard::INFILL)
    {
        return i < b.infill.size() && b.infill[i].broken;
    }
    return false;
}

} // namespace

// [SECTION] Looks and materials

const std::array<BuildingView::Look, 3>& BuildingView::looks()
{
    // Indexed by the spec's look, which build() clamps to 0..2; a row added here is not reached
    // until that clamp is widened. The tint lists differ in length, so build() scales its pick by
    // the chosen list's size.
    static const std::array<Look, 3> table = {{
        {"brick",
         {0.9, 0.6},
         0.9,
         0.35,
         0.9,
         0.55,
         {0.3, 0.38, 0.44},
         {{0.66, 0.38, 0.3}, {0.6, 0.44, 0.35}, {0.74, 0.55, 0.42}, {0.56, 0.33, 0.27}}},
        {"concrete",
         {1.6, 1.6},
         0.85,
         0.14,
         0.7,
         0.28,
         {0.22, 0.34, 0.46},
         {{0.66, 0.67, 0.68}, {0.58, 0.6, 0.62}, {0.72, 0.7, 0.66}}},
        {"concrete",
         {2.2, 2.2},
         0.95,
         0.8,
         1.0,
         0.75,
         {0.34, 0.42, 0.46},
         {{0.86, 0.8, 0.64}, {0.62, 0.72, 0.62}, {0.84, 0.7, 0.66}, {0.66, 0.74, 0.82}}},
    }};
    return table;
}

// All layers share the one building shader, which lets _ease_open() set the same cut-away values
// on each of them.
std::shared_ptr<ShaderMaterial> BuildingView::_kit(const std::string& texture, glm::dvec2 tile,
                                                   double roughness, double metallic, double specular)
{
    auto m = std::make_shared<ShaderMaterial>(building_kit_shader());
    set_image(*m, "detail", texture + ".png");
    set_image(*m, "relief", texture + "_relief.png");
    m->set_param("tile", glm::vec2(tile));
    m->set_param("roughness_value", static_cast<float>(roughness));
    m->set_param("metallic_value", static_cast<float>(metallic));
    m->set_param("specular_value", static_cast<float>(specular));
    return m;
}

BuildingView::BuildingView() : Node3D("Building")
{
    struct LayerMat
    {
        const char* texture;
        glm::dvec2 tile;
        double roughness;
        double metallic;
        double specular;
    };
    // The order must match the material constants, because a piece's mat indexes _materials and
    // _layers directly. The brick row's images, tile and roughness are replaced by build() with
    // those of the job's look.
    const std::array<LayerMat, LAYER_COUNT> mats = {{
        {"concrete", {1.0, 1.0}, 0.92, 0.0, 0.5},
        {"brick", BRICK_TILE, 0.9, 0.0, 0.4},
        {"blockwork", BLOCK_TILE, 0.92, 0.0, 0.4},
        {"glass", {1.0, 1.0}, 1.0, 0.25, 0.9},
        {"concrete", {2.0, 2.0}, 0.95, 0.0, 0.3},
        {"concrete", {0.3, 0.3}, 0.6, 0.6, 0.5},
    }};
    // Layers start with no instances; build() sizes them once it has counted the pieces of each
    // material.
    for (std::size_t i = 0; i < LAYER_COUNT; ++i)
    {
        const LayerMat& m = mats[i];
        _materials[i] = _kit(m.texture, m.tile, m.roughness, m.metallic, m.specular);
        auto multimesh = std::make_shared<MultiMesh>(unit_box(), 0, true);
        _layers[i] =
            add_child(std::make_unique<MultiMeshInstance3D>(LAYER_NAMES[i], multimesh, _materials[i]));
    }
    // A flat, unlit, see-through sheet that casts no shadow of its own. It stays hidden until
    // _draw_shadow() finds the building weakened.
    _shadow_material = std::make_shared<StandardMaterial>();
    _shadow_material->unshaded = true;
    _shadow_material->alpha_blend = true;
    _shadow_material->cast_shadow = false;
    _shadow_material->albedo_color = to_colour(SHADOW_TINT);
    _shadow = add_child(
        std::make_unique<MeshInstance3D>("FallShadow", Mesh::plane(glm::vec2(1.0F)), _shadow_material));
    _shadow->set_cast_shadow(false);
    _shadow->set_visible(false);
    _lot = add_child(std::make_unique<Node3D>("Lot"));
}

// [SECTION] Build

void BuildingView::_add(std::vector<BuildingPiece>& out, SimRng& rng, int mat, Vec2 at, double bottom,
                        double top, double width, double depth, int target, int stub, const Building& b)
{
    // Appends one box, given by its plan centre and its bottom and top heights. A piece with a
    // target shows while that target stands, one with a stub shows after that target broke. Random
    // numbers are drawn in call order, so adding, dropping or moving a call in build() changes the
    // shade and tumble of every later piece.
    BuildingPiece piece;
    piece.mat = mat;
    glm::dvec3 tint{1.0};
    switch (mat)
    {
    case CONCRETE:
        tint = CONCRETE_TINT;
        break;
    case BRICK:
        tint = _wall_tint;
        break;
    case BLOCK:
        tint = BLOCK_TINT;
        break;
    case GLASS:
        tint = _glass_tint;
        break;
    case PLASTER:
        tint = PLASTER_TINT;
        break;
    default:
        tint = STEEL_TINT;
        break;
    }
    if (mat == BRICK || mat == CONCRETE || mat == BLOCK)
    {
        // A small spread in brightness, so that neighbouring panels of one material do not merge
        // into a flat surface. Glass, plaster and steel keep their exact tint and draw no number
        // here.
        tint *= rng.range_f(0.93, 1.05);
    }
    piece.tint = glm::dvec4(tint, 1.0);
    piece.size = {width, top - bottom, depth};
    piece.pos = OperatorCamera::world(at, (bottom + top) * 0.5);
    piece.target = target;
    piece.stub = stub;
    // A placeholder; build() numbers the slots when the list is complete.
    piece.slot = -1;
    // Targets and stubs follow the yard's target list, so only the remaining pieces are matched to
    // a part of the building.
    if (target < 0 && stub < 0)
    {
        piece.part = _part_of(b, at, bottom, top, width, depth);
    }
    // Kept with the piece so that its tumble is settled when the building is built; _begin_fall()
    // scales these three values into turns and offsets.
    const double kx = rng.range_f(-1.0, 1.0);
    const double ky = rng.range_f(-1.0, 1.0);
    const double kz = rng.range_f(-1.0, 1.0);
    piece.key = {kx, ky, kz};
    out.push_back(std::move(piece));
}

// Finds the building part with the same plan centre, size and heights, each within 1 mm; the first
// match wins. On -1 the piece has no breakable part and stays drawn, so wall dimensions changed in
// build() must change in the building's parts as well, or the link is lost.
int BuildingView::_part_of(const Building& b, Vec2 at, double bottom, double top, double width, double depth)
{
    for (std::size_t i = 0; i < b.parts.size(); ++i)
    {
        const PartRecord& p = b.parts[i];
        if (p.hidden)
        {
            continue;
        }
        if (std::abs(p.x - at.x) < PART_MATCH && std::abs(p.y - at.y) < PART_MATCH &&
            std::abs(p.w - width) < PART_MATCH && std::abs(p.d - depth) < PART_MATCH &&
            std::abs(p.z0 - bottom) < PART_MATCH && std::abs(p.z1 - top) < PART_MATCH)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Replaces everything the view knew of the last job: look, tilt, fall and pieces. The pieces are
// collected first, then given slots, then the layers are resized, and the closing draw() places
// them. Without a building it returns before touching anything.
void BuildingView::build(const SwingYard& yard)
{
    if (!yard.building)
    {
        Log::error("The building view was asked to build a yard without a building; it keeps what it drew.");
        return;
    }
    const Building& b = *yard.building;
    spec = b.spec;
    // An unknown look is drawn as the nearest known one, so the table is never read outside its
    // three rows.
    const auto look_index = static_cast<std::size_t>(std::clamp<std::int64_t>(spec->look, 0, 2));
    const Look& look = looks()[look_index];
    ShaderMaterial& brick = *_materials[BRICK];
    set_image(brick, "detail", std::string(look.wall) + ".png");
    set_image(brick, "relief", std::string(look.wall) + "_relief.png");
    brick.set_param("tile", glm::vec2(look.tile));
    brick.set_param("roughness_value", static_cast<float>(look.rough));

    pieces.clear();
    tilt = {};
    aimed = -1;
    // Dropping the old fall lets the next collapse begin again, since _ease_tilt() starts one only
    // while this is empty.
    _fall.reset();
    _landings.clear();
    live_points.clear();
    _shadow->set_visible(false);
    _build_lot();

    const std::int64_t job = spec->job;
    // Seeded by the job number, so building the same job again gives the same shades and the same
    // tumble.
    SimRng rng(SEED_BASE + job);
    const PlanRect& plate = spec->plate;
    const double x0 = plate.position.x;
    const double x1 = plate.position.x + plate.size.x;
    const double y0 = plate.position.y;
    const double y1 = plate.position.y + plate.size.y;
    const double depth = y1 - y0;
    const std::int64_t floors = spec->floors;
    const double storey = spec->storey;
    const double top = static_cast<double>(floors) * storey;
    // Clear height of a storey: walls and columns stop here, and the slab fills the rest.
    const double room = storey - SLAB;

    const auto n = static_cast<std::int64_t>(look.tints.size());
    // Scales the hash to the list: with four tints, 0.6 gives 2.4 and so index 2. The modulo wraps
    // a hash of exactly 1 back to index 0 instead of past the end.
    const auto tint_index =
        static_cast<std::int64_t>(std::floor(SimUtil::hash2(job * 7 + 3, 5003) * static_cast<double>(n))) % n;
    _wall_tint = look.tints[static_cast<std::size_t>(tint_index)];
    _glass_tint = look.glass;

    std::vector<BuildingPiece> out;
    // With both defaults left at -1 the piece belongs to no target, and its part, if one matches,
    // decides whether it is drawn.
    const auto add = [&](int mat, Vec2 at, double bottom, double up, double width, double deep,
                         int target = -1, int stub = -1)
    { _add(out, rng, mat, at, bottom, up, width, deep, target, stub, b); };

    // Targets, in the yard's order.
    std::vector<double> front_lines;
    for (std::size_t ti = 0; ti < yard.targets.size(); ++ti)
    {
        const YardTarget* t = yard.targets[ti].get();
        if (t == nullptr)
        {
            continue;
        }
        // The position in the yard's list, counted with its null entries, because target_at()
        // looks targets up by that same position.
        const int i = static_cast<int>(ti);
        const Vec2 p{t->x, t->y};
        const double w = t->w;
        const double d = t->d;
        if (t->kind == SwingYard::COLUMN)
        {
            // The whole column and its remains are both built now. _is_drawn() shows the first
            // until the column breaks, then the two stubs and the four bars between them.
            add(CONCRETE, p, 0.0, room, w, d, i);
            add(CONCRETE, p, 0.0, STUB_LOW, w, d, -1, i);
            add(CONCRETE, p, room - STUB_HIGH, room, w, d, -1, i);
            constexpr std::array<Vec2, 4> CORNERS = {{{-1, -1}, {1, -1}, {-1, 1}, {1, 1}}};
            for (const Vec2& c : CORNERS)
            {
                const double out_m = w / 2.0 - REBAR_INSET;
                add(STEEL, {p.x + c.x * out_m, p.y + c.y * out_m}, STUB_LOW, room - STUB_HIGH, REBAR, REBAR,
                    -1, i);
            }
            const auto ci = static_cast<std::size_t>(t->index);
            // Row 0 is the front row; its column positions set the end panels, the bay count and
            // the facade's panels further down.
            if (t->index >= 0 && ci < b.columns.size() && b.columns[ci].row == 0)
            {
                front_lines.push_back(t->x);
            }
        }
        else
        {
            const auto bi = static_cast<std::size_t>(t->index);
            const bool glass =
                t->index >= 0 && bi < b.infill.size() && b.infill[bi].kind == Tuning::INFILL_GLASS;
            if (glass)
            {
                // Kick, pane and fascia carry the same target, so the three disappear together
                // when the infill breaks.
                add(CONCRETE, p, 0.0, KICK, w, d, i);
                add(GLASS, {p.x, p.y + 0.04}, KICK, room - FASCIA, w, 0.06, i);
                add(BRICK, p, room - FASCIA, room, w, d, i);
            }
            else
            {
                add(BLOCK, p, 0.0, room, w, d, i);
            }
        }
    }
    // The yard's order need not run from left to right, but front() and back() as the outermost
    // columns, and the facade's panel edges, rely on it.
    std::sort(front_lines.begin(), front_lines.end());

    // Ground-floor end panels.
    if (!front_lines.empty())
    {
        // Each panel runs from the plate's edge to the outer face of the outermost front column,
        // taken with a standard column's radius. With the column 1.5 m in and a radius of 0.3 m,
        // the left panel is 1.2 m wide and centred 0.6 m from the edge.
        const double r = Tuning::column_radius(Tuning::COL_STANDARD);
        const double left = front_lines.front() - r - x0;
        const double right = x1 - (front_lines.back() + r);
        if (left > 0.01)
        {
            add(BRICK, {x0 + left / 2.0, y0 + 0.1}, 0.0, room, left, BuildingParts::FACE_THICK);
        }
        if (right > 0.01)
        {
            add(BRICK, {x1 - right / 2.0, y0 + 0.1}, 0.0, room, right, BuildingParts::FACE_THICK);
        }
    }

    // Side and back walls.
    const std::int64_t bays = std::max<std::int64_t>(1, static_cast<std::int64_t>(front_lines.size()) - 1);
    // Bays are equal slices of the plate, wherever the columns stand. Five front columns make four
    // bays; none or one still makes one, so the division is never by zero.
    const double bw = (x1 - x0) / static_cast<double>(bays);
    for (std::int64_t k = 0; k < floors; ++k)
    {
        const double bottom = static_cast<double>(k) * storey;
        const double up = bottom + room;
        for (const double x : {x0 + WALL / 2.0, x1 - WALL / 2.0})
        {
            // Each side wall is two panels of half the depth: on a 10 m plate they are centred at
            // 2.5 m and 7.5 m. Each can match a part of its own and so break alone.
            for (const double share : {0.25, 0.75})
            {
                add(BRICK, {x, y0 + depth * share}, bottom, up, WALL, depth / 2.0);
            }
        }
        for (std::int64_t bay = 0; bay < bays; ++bay)
        {
            add(BRICK, {x0 + bw * (static_cast<double>(bay) + 0.5), y1 - WALL / 2.0}, bottom, up, bw, WALL);
        }
    }

    // Ground-floor linings and partition.
    double back_row = y0;
    for (const ColumnRecord& c : b.columns)
    {
        // The rear face of the deepest column, so the partition behind it clears every column.
        back_row = std::max(back_row, c.y + c.r);
    }
    // 1.2 m behind the last column, unless that comes closer than 1 m to the back wall's inner
    // face; then it moves forward.
    const double py = std::min(back_row + 1.2, y1 - WALL - 1.0);
    // The linings sit just inside the walls' inner faces and carry no target.
    add(PLASTER, {x0 + WALL + LINING / 2.0, (y0 + y1) / 2.0}, 0.0, room, LINING, depth - WALL);
    add(PLASTER, {x1 - WALL - LINING / 2.0, (y0 + y1) / 2.0}, 0.0, room, LINING, depth - WALL);
    add(PLASTER, {(x0 + x1) / 2.0, y1 - WALL - LINING / 2.0}, 0.0, room, x1 - x0 - 2.0 * WALL, LINING);
    add(PLASTER, {(x0 + x1) / 2.0, py}, 0.0, room, x1 - x0 - 2.0 * WALL, PARTITION);

    // Upper-floor facade.
    std::vector<double> lines;
    // Panel edges from left to right: plate edge, front columns, plate edge. Four front columns
    // give six lines and five panels.
    lines.push_back(x0);
    lines.insert(lines.end(), front_lines.begin(), front_lines.end());
    lines.push_back(x1);
    const double face = y0 + WALL / 2.0;
    for (std::int64_t k = 1; k < floors; ++k)
    {
        const double h0 = static_cast<double>(k) * storey;
        const double h1 = h0 + room;
        const double sill = h0 + look.sill;
        const double head = h1 - look.head;
        for (std::size_t s = 0; s + 1 < lines.size(); ++s)
        {
            const double a = lines[s];
            const double e = lines[s + 1];
            const double w = e - a;
            const double m = (a + e) / 2.0;
            // The two end panels are solid, and so is one too narrow to leave 0.6 m of glass
            // between its piers: with piers of 0.5 m, a window needs a panel at least 1.6 m wide.
            // With no front columns the single panel is an end panel and stays solid.
            if (s == 0 || s + 2 == lines.size() || w < 2.0 * look.pier + 0.6)
            {
                add(BRICK, {m, face}, h0, h1, w, WALL);
                continue;
            }
            // A window is an opening framed by four wall pieces: below the sill, above the head
            // and a pier on each side. A 4 m panel with 0.5 m piers leaves 3 m of glass and gets a
            // 3.12 m ledge, 6 cm past the opening at either end.
            add(BRICK, {m, face}, h0, sill, w, WALL);
            add(BRICK, {m, face}, head, h1, w, WALL);
            add(BRICK, {a + look.pier / 2.0, face}, sill, head, look.pier, WALL);
            add(BRICK, {e - look.pier / 2.0, face}, sill, head, look.pier, WALL);
            add(GLASS, {m, y0 + GLASS_SET}, sill, head, w - 2.0 * look.pier, 0.05);
            add(CONCRETE, {m, y0 + 0.04}, sill - LEDGE_HIGH, sill, w - 2.0 * look.pier + 0.12, LEDGE_DEEP);
        }
    }

    // Floor slabs; the roof is the top one.
    for (std::int64_t k = 1; k <= floors; ++k)
    {
        // The slab's upper face; it hangs down from here by SLAB and so closes the gap above the
        // walls, which end at the clear height. Counting from 1 through floors leaves the ground
        // without a slab.
        const double t = static_cast<double>(k) * storey;
        for (std::int64_t bay = 0; bay < bays; ++bay)
        {
            for (const double share : {0.25, 0.75})
            {
                add(CONCRETE, {x0 + bw * (static_cast<double>(bay) + 0.5), y0 + depth * share}, t - SLAB, t,
                    bw, depth / 2.0);
            }
        }
    }

    // Parapet runs, each with its coping.
    struct Run
    {
        Vec2 at;
        double width;
        double deep;
    };
    // Front and back runs take the full width; the side runs are shortened by one thickness at
    // each end, so no corner is built twice.
    const std::array<Run, 4> runs = {{
        {{(x0 + x1) / 2.0, y0 + PARAPET_T / 2.0}, x1 - x0, PARAPET_T},
        {{(x0 + x1) / 2.0, y1 - PARAPET_T / 2.0}, x1 - x0, PARAPET_T},
        {{x0 + PARAPET_T / 2.0, (y0 + y1) / 2.0}, PARAPET_T, depth - 2.0 * PARAPET_T},
        {{x1 - PARAPET_T / 2.0, (y0 + y1) / 2.0}, PARAPET_T, depth - 2.0 * PARAPET_T},
    }};
    for (const Run& run : runs)
    {
        // The wall stops one coping below the building's full height and the coping fills the
        // rest, overhanging by 2 cm on every side.
        add(BRICK, run.at, top, spec->height - COPING, run.width, run.deep);
        add(CONCRETE, run.at, spec->height - COPING, spec->height, run.width + 0.04, run.deep + 0.04);
    }

    // Slots: each layer's pieces in list order.
    std::array<int, LAYER_COUNT> counts{};
    for (BuildingPiece& piece : out)
    {
        // The slot is the piece's instance number within its own layer. draw() writes by it each
        // frame, so it must stay fixed while these pieces live.
        piece.slot = counts[static_cast<std::size_t>(piece.mat)]++;
    }
    for (std::size_t i = 0; i < LAYER_COUNT; ++i)
    {
        MultiMesh& mm = *_layers[i]->multimesh();
        mm.set_instance_count(0);
        // The layers must have their final size before draw() below writes to any slot.
        mm.set_instance_count(counts[i]);
    }
    pieces = std::move(out);
    // A zero step puts every piece in place without moving the tilt or the cut-away.
    draw(yard, 0.0);
}

void BuildingView::_build_lot()
{
    // The surroundings are left to an optional hook; without one the lot stays as it is.
    if (dress_lot && spec)
    {
        dress_lot(*_lot, *spec);
    }
}

// [SECTION] Draw

std::vector<BreakRecord> BuildingView::take_breaks()
{
    std::vector<BreakRecord> out;
    // The swap leaves the member empty, so each break is handed out once.
    out.swap(_breaks);
    return out;
}

// Leans a piece with the drawn tilt, given in degrees. It turns about a horizontal axis and slides
// sideways by tan(angle) times its height, so the ground floor hardly moves and heights stay
// unchanged: at 2 degrees, a piece 10 m up shifts about 0.35 m.
PiecePose BuildingView::standing(const BuildingPiece& piece) const
{
    const double len = std::hypot(tilt.x, tilt.y);
    // A tiny tilt has no usable direction to divide by. The negated comparison sends NaN here as
    // well.
    if (!(len >= 0.0001))
    {
        return PiecePose{glm::dmat3(1.0), piece.pos};
    }
    const double a = len * Angles::RAD_PER_DEG;
    const glm::dvec3 dir = OperatorCamera::world({tilt.x / len, tilt.y / len}, 0.0);
    const glm::dvec3 axis = glm::normalize(glm::cross(glm::dvec3(0.0, 1.0, 0.0), dir));
    return PiecePose{_rotation(axis, a), piece.pos + dir * std::tan(a) * piece.pos.y};
}

// The axis must have length 1, or the result also scales; the angle is in radians.
glm::dmat3 BuildingView::_rotation(glm::dvec3 axis, double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double t = 1.0 - c;
    const glm::dvec3 k = axis;
    // Rodrigues' formula, column by column.
    return glm::dmat3(glm::dvec3(t * k.x * k.x + c, t * k.x * k.y + s * k.z, t * k.x * k.z - s * k.y),
                      glm::dvec3(t * k.x * k.y - s * k.z, t * k.y * k.y + c, t * k.y * k.z + s * k.x),
                      glm::dvec3(t * k.x * k.z + s * k.y, t * k.y * k.z - s * k.x, t * k.z * k.z + c));
}

void BuildingView::_ease_tilt(const Building& b, double dt)
{
    if (!b.fallen)
    {
        const Vec2 want = b.tilt();
        const double dx = want.x - tilt.x;
        const double dy = want.y - tilt.y;
        const double gap = std::hypot(dx, dy);
        const double step = TILT_RATE_DEG * dt;
        // Snapping inside one step prevents overshoot, and also covers a gap of zero, which the
        // branch below would divide by. With a gap of 3 degrees and a step of 1, that branch
        // closes a third of each component.
        if (gap <= step)
        {
            tilt = want;
        }
        else
        {
            tilt = {tilt.x + dx / gap * step, tilt.y + dy / gap * step};
        }
        return;
    }
    // The lean of this moment is carried into the fall: a topple swings on from it, while a
    // pancake straightens as it drops.
    if (!_fall)
    {
        _begin_fall(b.fall);
    }
    if (_fall && _fall->kind == Building::PANCAKE)
    {
        const double len = std::hypot(tilt.x, tilt.y);
        const double step = PANCAKE_STRAIGHTEN_DEG * dt;
        // Shortens the tilt without turning it, and ends at exactly zero once a step would pass
        // it.
        tilt = len <= step ? Vec2{} : Vec2{tilt.x * (1.0 - step / len), tilt.y * (1.0 - step / len)};
    }
}

// Fades the wall cut-away in while a held swing has a usable aim and out otherwise. The caller
// must have checked that the yard has a building. When the aim is lost, the last point and
// direction are kept, so the opening closes where it was.
void BuildingView::_ease_open(const SwingYard& yard, double dt)
{
    const double step = OPEN_RATE * dt;
    std::optional<AimPoint> aim;
    if (yard.held() && !yard.building->fallen)
    {
        aim = yard.aim_point();
    }
    if (aim && std::isfinite(aim->at.x) && std::isfinite(aim->at.y) && std::isfinite(aim->height) &&
        std::isfinite(aim->facing))
    {
        const glm::dvec3 point = OperatorCamera::world(aim->at, aim->height);
        // From fully closed the point jumps straight to the aim; following it would slide the
        // opening in from wherever it last closed.
        if (!(open > 0.0))
        {
            _open_at = point;
        }
        else
        {
            // Closes a share of the gap each frame: about 0.23 of it at 60 frames per second. The
            // cap at 1 stops a slow frame, such as 0.1 s with its factor of 1.4, from overshooting
            // the aim.
            _open_at += (point - _open_at) * std::min(1.0, OPEN_FOLLOW * dt);
        }
        // Points against the aim's facing, back out of the wall toward the side the aim comes
        // from.
        _open_n = -OperatorCamera::world({std::sin(aim->facing), std::cos(aim->facing)}, 0.0);
        open = std::min(1.0, open + step);
    }
    else
    {
        open = std::max(0.0, open - step);
    }
    for (const auto& m : _materials)
    {
        // The amount is written even at zero, so the shader learns that the opening has closed;
        // the place matters only while it is open.
        m->set_param("open_amount", static_cast<float>(open));
        if (open > 0.0)
        {
            m->set_param("open_at", glm::vec3(_open_at));
            m->set_param("open_n", glm::vec3(_open_n));
        }
    }
}

// A piece follows the first link it has: target, then stub, then part. An index outside the lists
// counts as standing, and a piece without links is always drawn.
bool BuildingView::_is_drawn(const BuildingPiece& piece, const SwingYard& yard) const
{
    const Building& b = *yard.building;
    if (piece.target >= 0)
    {
        return !target_broken(b, target_at(yard, piece.target));
    }
    if (piece.stub >= 0)
    {
        return target_broken(b, target_at(yard, piece.stub));
    }
    if (piece.part >= 0)
    {
        const auto i = static_cast<std::size_t>(piece.part);
        return i >= b.parts.size() || !b.parts[i].broken;
    }
    return true;
}

glm::dvec4 BuildingView::_colour(const BuildingPiece& piece, const SwingYard& yard) const
{
    const YardTarget* t = target_at(yard, piece.target);
    if (yard.building->fallen || piece.target < 0 || t == nullptr)
    {
        return piece.tint;
    }
    // Unusable health counts as none left, so such a piece is drawn fully worn. The floor of 1 on
    // the maximum prevents a division by zero.
    const double hp = std::isfinite(t->hp) ? t->hp : 0.0;
    const double max_hp = std::isfinite(t->max_hp) ? std::max(t->max_hp, 1.0) : 1.0;
    // With 30 of 120 health left, wear is 0.75 and the tint moves 0.7 * 0.75 = 0.525 of the way to
    // WORN.
    const double wear = 1.0 - std::clamp(hp / max_hp, 0.0, 1.0);
    const glm::dvec3 base(piece.tint);
    const glm::dvec3 worn = base + (WORN - base) * (0.7 * wear);
    // Alpha carries the aim mark: 0.5 on the aimed target's pieces, 1 on the rest.
    return glm::dvec4(worn, piece.target == aimed ? 0.5 : 1.0);
}

// Call once per frame with the frame's time. The tilt is eased first, because that step may begin
// the fall and the poses below use both the tilt and the fall data. Breaks and landings found on
// the way wait in their lists until taken.
void BuildingView::draw(const SwingYard& yard, double dt)
{
    if (!spec || !yard.building)
    {
        return;
    }
    // A negative, NaN or infinite frame time counts as zero, so nothing eases but everything is
    // still drawn.
    const double step = std::isfinite(dt) && dt > 0.0 ? dt : 0.0;
    const Building& b = *yard.building;
    _ease_tilt(b, step);
    _draw_shadow(b);
    _ease_open(yard, step);
    live_points.clear();
    const double age = b.fall_time;
    for (BuildingPiece& piece : pieces)
    {
        MultiMesh& mm = *_layers[static_cast<std::size_t>(piece.mat)]->multimesh();
        if (!_is_drawn(piece, yard))
        {
            // Recorded in the frame a piece disappears; setting gone below keeps later frames from
            // reporting it again. After the collapse, disappearing pieces are no longer reported.
            if (piece.gone == false && !b.fallen)
            {
                _breaks.push_back(BreakRecord{piece.pos, piece.size, piece.mat});
            }
            piece.gone = true;
            // A zero scale at the piece's place draws nothing yet keeps the slot in use, so the
            // other pieces' slot numbers stay valid.
            glm::mat4 hidden(0.0F);
            hidden[3] = glm::vec4(glm::vec3(piece.pos), 1.0F);
            mm.set_instance_transform(piece.slot, hidden);
            continue;
        }
        piece.gone = false;
        PiecePose pose;
        if (b.fallen && _fall)
        {
            // Tested with >=, so a long frame that passes several landing times still reports each
            // of them; down keeps a landing from being reported twice.
            if (piece.fall && !piece.fall->down && age >= piece.fall->reach_at)
            {
                piece.fall->down = true;
                _landings.push_back(piece.fall->lands_at);
            }
            pose = placed(piece, age);
            live_points.push_back(pose.origin);
        }
        else
        {
            pose = standing(piece);
        }
        // The unit box is stretched to the piece's size first and turned afterwards, so a leaning
        // piece keeps its square edges.
        const glm::dmat3 basis =
            pose.basis * glm::dmat3(glm::dvec3(piece.size.x, 0.0, 0.0), glm::dvec3(0.0, piece.size.y, 0.0),
                                    glm::dvec3(0.0, 0.0, piece.size.z));
        glm::mat4 m{glm::mat3(basis)};
        m[3] = glm::vec4(glm::vec3(pose.origin), 1.0F);
        mm.set_instance_transform(piece.slot, m);
        mm.set_instance_color(piece.slot, to_colour(_colour(piece, yard)));
    }
}

// [SECTION] Boxes

SceneBox BuildingView::box(const BuildingSpec& spec)
{
    // Plan y becomes negative world z, so the box starts at the plate's far edge: a plate from y =
    // 2 to y = 12 spans z from -12 to -2.
    const PlanRect& p = spec.plate;
    return SceneBox{{p.position.x, 0.0, -(p.position.y + p.size.y)}, {p.size.x, spec.height, p.size.y}};
}

std::vector<SceneBox> BuildingView::house_boxes(const BuildingSpec& spec)
{
    // One box for each side that has a neighbour, set directly against the lot and as deep as it;
    // empty when both sides are free.
    constexpr double W = Tuning::NEIGHBOUR_WIDTH;
    const PlanRect& lot = spec.lot;
    std::vector<SceneBox> out;
    const auto add = [&](double x) {
        out.push_back(SceneBox{{x, 0.0, -(lot.position.y + lot.size.y)}, {W, HOUSE_HEIGHT, lot.size.y}});
    };
    if (spec.neighbours.left)
    {
        add(lot.position.x - W);
    }
    if (spec.neighbours.right)
    {
        add(lot.position.x + lot.size.x);
    }
    return out;
}

SceneBox BuildingView::fall_box(const FallRecord& fall)
{
    const PlanRect r = _rect(fall.footprint);
    // A footprint without area, or with a NaN or infinite size, gives an empty box instead of one
    // that cannot be framed.
    if (!(r.size.x > 0.0 && r.size.y > 0.0) || !std::isfinite(r.size.x * r.size.y))
    {
        return SceneBox{};
    }
    return SceneBox{{r.position.x, 0.0, -(r.position.y + r.size.y)}, {r.size.x, TOPPLE_PILE, r.size.y}};
}

// The smallest upright rectangle around the points, in any order: (1, 4), (3, 2) and (2, 6) give
// position (1, 2) and size (2, 4). No points give a default rectangle.
PlanRect BuildingView::_rect(std::span<const Vec2> polygon)
{
    if (polygon.empty())
    {
        return PlanRect{};
    }
    Vec2 lo = polygon.front();
    Vec2 hi = polygon.front();
    for (const Vec2& p : polygon)
    {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return PlanRect{lo, {hi.x - lo.x, hi.y - lo.y}};
}

// std::clamp needs its lower bound at or under the upper one; the max keeps that true for a
// rectangle of negative size.
Vec2 BuildingView::_clamp_in(Vec2 p, const PlanRect& r)
{
    const Vec2 hi = r.end();
    return {std::clamp(p.x, r.position.x, std::max(r.position.x, hi.x)),
            std::clamp(p.y, r.position.y, std::max(r.position.y, hi.y))};
}

} // namespace razebrook
