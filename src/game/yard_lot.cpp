// The parts yard's pieces: boxes of flat colour and three 3D texts in the engine's default face.
#include "game/yard_lot.h"

#include "engine/draw/material.h"
#include "engine/draw/mesh.h"
#include "engine/scene_3d/label_3d.h"
#include "engine/scene_3d/mesh_instance_3d.h"
#include "game/ui_theme.h"
#include "sim/save_state.h"
#include "sim/yard_shelf.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

namespace razebrook
{

namespace
{

// Builds the yard's scene out of plain boxes and labels, and works out which rack lies under a
// screen point. The constructor lays a slab and an empty "Stock" group, and stock() clears and
// refills that group from the career's progress. Each rack's node name carries its part id behind
// RACK_PREFIX, and pick() reads the id back from that name, so the names are the only link between
// the two. Until stock() has run, pick() finds nothing.
glm::vec3 to_float(glm::dvec3 v)
{
    return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
}

std::shared_ptr<StandardMaterial> flat(glm::dvec3 colour, double roughness)
{
    auto m = std::make_shared<StandardMaterial>();
    m->albedo_color = glm::vec4(to_float(colour), 1.0F);
    m->roughness = static_cast<float>(roughness);
    return m;
}

// `at` is the box's centre, not its foot: a rack upright 2.0 tall is placed at y = 1.0 to stand on
// the ground.
void block(Node3D& parent, glm::dvec3 size, glm::dvec3 at, glm::dvec3 colour)
{
    auto* box = parent.add_child(std::make_unique<MeshInstance3D>("Block", Mesh::box(to_float(size))));
    box->set_position(to_float(at));
    box->set_material_override(flat(colour, YardLot::BLOCK_ROUGHNESS));
}

// A group at `at` on the ground, turned to face the eye and scaled.
Node3D* group(Node3D& parent, std::string name, glm::dvec3 at, double scale)
{
    auto* g = parent.add_child(std::make_unique<Node3D>(std::move(name)));
    g->set_position(to_float(at));
    // For the chalkboard at (-7, 0, 1.8) and the eye at (7, 3.4, 9) the turn is atan2(14, 7.2),
    // about 62.8 degrees, so its +z side points along (0.89, 0, 0.46), level towards the eye.
    const double turn = YardLot::facing(at);
    const auto c = static_cast<float>(std::cos(turn));
    const auto s = static_cast<float>(std::sin(turn));
    // Right-handed about +y: +z goes to (sin, 0, cos).
    g->set_basis(glm::mat3(glm::vec3(c, 0.0F, -s), glm::vec3(0.0F, 1.0F, 0.0F), glm::vec3(s, 0.0F, c)));
    g->set_scale(glm::vec3(static_cast<float>(scale)));
    return g;
}

Label3D* text(Node3D& parent, std::string name, glm::dvec3 at, std::string words, int size_px,
              double pixel_size, int outline_px, glm::dvec3 colour)
{
    auto* label = parent.add_child(std::make_unique<Label3D>(std::move(name)));
    label->set_position(to_float(at));
    Text3D& t = label->text();
    t.set_text(std::move(words));
    t.set_font_size(size_px);
    t.set_pixel_size(static_cast<float>(pixel_size));
    t.set_outline_size(outline_px);
    t.modulate = glm::vec4(to_float(colour), 1.0F);
    // Tested against depth, so a nearer box hides the words instead of letting them show through.
    t.depth_test = true;
    return label;
}

// Works byte by byte. The cast to unsigned char is needed because std::toupper is undefined for a
// negative char, which bytes of accented UTF-8 letters can be.
std::string upper(std::string_view s)
{
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
    return out;
}

} // namespace

YardLot::YardLot() : Node3D("YardLot")
{
    // Starts hidden, and nothing in this class shows it again; that is left to the owner.
    set_visible(false);
    auto* slab = add_child(std::make_unique<MeshInstance3D>(
        "Slab", Mesh::box(glm::vec3(static_cast<float>(SLAB_SIZE.x), static_cast<float>(SLAB_THICK_M),
                                    static_cast<float>(SLAB_SIZE.y)))));
    // Lifted by half its thickness, so the underside lies at y = 0 and the top at 0.06.
    slab->set_position(to_float(SLAB_CENTRE + glm::dvec3(0.0, SLAB_THICK_M * 0.5, 0.0)));
    slab->set_material_override(flat(GRAVEL, GRAVEL_ROUGHNESS));
    _stock = add_child(std::make_unique<Node3D>("Stock"));
}

CameraPose YardLot::pose() { return CameraPose{EYE, FOCUS, OperatorCamera::FOV}; }

glm::dvec3 YardLot::part_colour(std::string_view id)
{
    for (const auto& [part, colour] : PART_COLOURS)
    {
        if (part == id)
        {
            return colour;
        }
    }
    // An id without an entry in the table still gets a crate, in amber.
    return AMBER;
}

// The eye's height is left out, so pieces turn but never tilt. x comes first in atan2 because a
// turn of zero looks along +z.
double YardLot::facing(glm::dvec3 at) { return std::atan2(EYE.x - at.x, EYE.z - at.z); }

std::string YardLot::plate_text(std::string_view id, std::int64_t level, std::int64_t max_level)
{
    const std::string_view name = SaveState::text_of(SaveState::NAMES, id);
    // A part without a name in the table shows its id instead.
    std::string shown = upper(name.empty() ? id : name);
    // Tested after the capitals are made, so "A braced cab" and "a braced cab" both lose their
    // article and become "BRACED CAB".
    if (shown.rfind("A ", 0) == 0)
    {
        shown.erase(0, 2);
    }
    return shown + "\n" + std::to_string(level) + " / " + std::to_string(max_level);
}

std::string YardLot::board_text(std::string_view route)
{
    // Recognised by its wording: the all-found sentence is compared as text and gets no "NEXT"
    // heading.
    if (route == ALL_FOUND)
    {
        return upper(route);
    }
    return route.empty() ? std::string("NEXT\n?") : "NEXT\n" + upper(route);
}

// Everything under the group is made anew on each call, so a pointer to a rack, the tarpaulin or
// the board must not be kept across one.
void YardLot::stock(const MechProgress& p)
{
    // Taken out at once: a freed node would stay until the tree's frame ends.
    while (_stock->child_count() > 0)
    {
        (void)_stock->remove_child(_stock->child(_stock->child_count() - 1));
    }
    const std::vector<MechProgress::EntryPtr> rows = YardShelf::rows(p);
    // Stops at the shorter of the two lists. RACK_AT has three places, so a fourth row would get
    // no rack here, though the sheet would still list it.
    for (std::size_t i = 0; i < rows.size() && i < RACK_AT.size(); ++i)
    {
        const MechProgress::Entry& e = *rows[i];
        Node3D* rack = group(*_stock, std::string(RACK_PREFIX) + e.id, RACK_AT[i], 1.0);
        for (const double x : {-0.9, 0.9})
        {
            block(*rack, {0.1, 2.0, 0.5}, {x, 1.0, 0.0}, STEEL);
        }
        // The shelves are 0.08 thick, so the lower two have their tops at 0.59 and 1.24. The
        // crates' undersides lie at exactly those heights (0.84 - 0.25 and 1.44 - 0.2); moving a
        // shelf means moving its crate.
        for (const double y : {0.55, 1.2, 1.85})
        {
            block(*rack, {1.9, 0.08, 0.55}, {0.0, y, 0.0}, STEEL);
        }
        const glm::dvec3 colour = part_colour(e.id);
        block(*rack, CRATE_SIZE, CRATE_AT, colour);
        block(*rack, SMALL_CRATE_SIZE, SMALL_CRATE_AT, darkened(colour, SMALL_CRATE_DARKER));
        text(*rack, "Plate", {0.0, 2.3, 0.3}, plate_text(e.id, e.level, e.max_level), 36, 0.0045, 10, CHALK);
    }
    const MechProgress::EntryPtr next = YardShelf::silhouette(p);
    // Stays at the all-found line unless a part is still hidden. A hidden part with an empty route
    // text makes the board read "NEXT" and "?" instead.
    std::string route(ALL_FOUND);
    if (next)
    {
        route = std::string(SaveState::text_of(SaveState::ROUTES, next->id));
        // The name lacks RACK_PREFIX, so pick() passes the tarpaulin over and a tap on it chooses
        // nothing.
        Node3D* tarp = group(*_stock, "Tarp", TARP_AT, TARP_SCALE);
        block(*tarp, {2.0, 0.9, 1.4}, {0.0, 0.45, 0.0}, TARP);
        block(*tarp, {1.2, 0.6, 1.0}, {-0.2, 1.1, 0.0}, lightened(TARP, 0.06));
        text(*tarp, "?", {0.0, 1.8, 0.6}, "?", 96, 0.01, 12, AMBER);
    }
    Node3D* board = group(*_stock, "Chalkboard", BOARD_AT, BOARD_SCALE);
    for (const double x : {-0.8, 0.8})
    {
        block(*board, {0.08, 1.9, 0.08}, {x, 0.95, 0.0}, STEEL);
    }
    block(*board, {2.0, 1.5, 0.08}, {0.0, 1.45, 0.0}, BOARD);
    // The board's face is at z = 0.04, so the words at 0.05 float just ahead of it; further back
    // the depth test would hide them.
    Label3D* words = text(*board, "Route", {0.0, 1.45, 0.05}, board_text(route), 36, 0.0052, 0, CHALK);
    // The board is chalked in the game's display face; the plates keep the engine's default face.
    words->text().set_font(UiTheme::display());
    // In font pixels: 360 x 0.0052 is about 1.87, which keeps the lines within the board's width
    // of 2.0.
    words->text().set_width(360.0F);
}

// Each rack is judged by an upright rectangle in its own frame, 2 wide and 2.2 high, whose four
// projected corners are boxed in on the screen. `project` must be callable, since it is used
// without a check, and must answer in the same space as `screen`.
std::string YardLot::pick(glm::dvec2 screen, const Project& project) const
{
    std::string best;
    double best_distance = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < _stock->child_count(); ++i)
    {
        const auto* rack = dynamic_cast<const Node3D*>(_stock->child(i));
        if (rack == nullptr || rack->name().rfind(RACK_PREFIX, 0) != 0)
        {
            continue;
        }
        const Transform3D xf = rack->global_transform();
        glm::dvec2 lo(std::numeric_limits<double>::infinity());
        glm::dvec2 hi(-std::numeric_limits<double>::infinity());
        bool finite = true;
        for (const glm::dvec3 corner :
             {glm::dvec3(-1, 0, 0), glm::dvec3(1, 0, 0), glm::dvec3(-1, 2.2, 0), glm::dvec3(1, 2.2, 0)})
        {
            const glm::dvec2 at = project(glm::dvec3(xf.xform(to_float(corner))));
            // Behind the lens a point projects to infinity, which would make the box unbounded.
            if (!std::isfinite(at.x) || !std::isfinite(at.y))
            {
                finite = false;
                break;
            }
            lo = glm::min(lo, at);
            hi = glm::max(hi, at);
        }
        // The low edges belong to the box and the high edges do not, so a point on an edge shared
        // by two boxes counts for one of them.
        if (!finite || screen.x < lo.x || screen.x >= hi.x || screen.y < lo.y || screen.y >= hi.y)
        {
            continue;
        }
        const double distance = glm::length(screen - (lo + hi) * 0.5);
        // Strictly nearer, so on a tie the rack stocked first keeps the pick.
        if (distance < best_distance)
        {
            best_distance = distance;
            // "Rack_winch" gives back "winch".
            best = rack->name().substr(RACK_PREFIX.size());
        }
    }
    return best;
}

} // namespace razebrook
