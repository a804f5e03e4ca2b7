// The condemned building drawn as box pieces in six instanced material layers: worn, aimed at, cut away at
// the aim, breaking away piece by piece, leaning with the building, and scripted through its collapse from
// the fall record and the fall's age; with the fall shadow that warns where it would come down.
#pragma once

#include "engine/draw/material.h"
#include "engine/draw/multimesh.h"
#include "engine/scene_3d/mesh_instance_3d.h"
#include "engine/scene_3d/multi_mesh_instance_3d.h"
#include "engine/scene_3d/node_3d.h"
#include "game/scene_box.h"
#include "sim/building.h"
#include "sim/building_spec.h"
#include "sim/mechanics/vec.h"
#include "sim/rng.h"

#include <array>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace razebrook
{

class SwingYard;

// A rotation (with any scale folded in) and a scene origin, in double precision.
struct PiecePose
{
    glm::dmat3 basis{1.0};
    glm::dvec3 origin{0.0};
    bool operator==(const PiecePose&) const = default;

    [[nodiscard]] glm::dvec3 xform(glm::dvec3 p) const { return basis * p + origin; }
    [[nodiscard]] PiecePose operator*(const PiecePose& inner) const
    {
        return PiecePose{basis * inner.basis, basis * inner.origin + origin};
    }
};

// What a piece does in the collapse, fixed when the fall begins.
struct PieceFall
{
    bool down = false;        // it has reached the ground
    double reach_at = 0.0;    // s of fall age at which it reaches the ground
    glm::dvec3 lands_at{0.0}; // where its landing is reported
    PiecePose rest;           // its rest pose
    double squash = 1.0;      // vertical scale that brings the rest pose down to CHUNK_MAX
    bool operator==(const PieceFall&) const = default;
};

// One drawn box of the building.
struct BuildingPiece
{
    int mat = 0;                   // material layer
    glm::dvec3 size{0.0};          // width along x, height, depth along the plan's y, m
    glm::dvec3 pos{0.0};           // scene centre of the upright box
    int target = -1;               // the yard target whose breaking hides it
    int stub = -1;                 // the yard column target whose breaking shows it
    glm::dvec4 tint{1.0};          // base colour, alpha 1
    int slot = -1;                 // instance index within its layer
    int part = -1;                 // the building part with the same box
    glm::dvec3 key{0.0};           // three numbers in [-1, 1] that vary its rest pose
    std::optional<bool> gone;      // hidden in the last draw; unset before the first
    std::optional<PieceFall> fall; // set when the building's fall begins
    bool operator==(const BuildingPiece&) const = default;
};

// A piece that broke away, for the debris: its place, size and layer (debris is coloured by layer).
struct BreakRecord
{
    glm::dvec3 pos{0.0};
    glm::dvec3 size{0.0};
    int mat = 0;
    bool operator==(const BreakRecord&) const = default;
};

class BuildingView : public Node3D
{
  public:
    // Material layers, the first six children in this order.
    enum : int
    {
        CONCRETE = 0,
        BRICK = 1,
        BLOCK = 2,
        GLASS = 3,
        PLASTER = 4,
        STEEL = 5,
        LAYER_COUNT = 6,
    };
    static constexpr std::array<const char*, LAYER_COUNT> LAYER_NAMES = {"Concrete", "Brick",   "Block",
                                                                         "Glass",    "Plaster", "Steel"};

    // [SECTION] Pieces (m unless stated)
    static constexpr double SLAB = 0.25;
    static constexpr double WALL = 0.25;
    static constexpr double GLASS_SET = 0.14;
    static constexpr double LEDGE_HIGH = 0.06;
    static constexpr double LEDGE_DEEP = 0.18;
    static constexpr double PARAPET_T = 0.22;
    static constexpr double COPING = 0.08;
    static constexpr double KICK = 0.45;
    static constexpr double FASCIA = 0.6;
    static constexpr double LINING = 0.03;
    static constexpr double PARTITION = 0.12;
    static constexpr double STUB_LOW = 0.45;
    static constexpr double STUB_HIGH = 0.35;
    static constexpr double REBAR = 0.035;
    static constexpr double REBAR_INSET = 0.08;
    static constexpr double OPEN_RATE = 6.0;     // per s
    static constexpr double TILT_RATE_DEG = 1.5; // degrees per s
    static constexpr glm::dvec3 WORN{0.4, 0.3, 0.24};
    static constexpr int PIECE_BUDGET = 483;
    static constexpr const char* TEXTURES = "assets/textures/yard/";
    static constexpr glm::dvec3 CONCRETE_TINT{0.7, 0.69, 0.66};
    static constexpr glm::dvec3 BLOCK_TINT{0.72, 0.68, 0.62};
    static constexpr glm::dvec3 PLASTER_TINT{0.86, 0.82, 0.74};
    static constexpr glm::dvec3 STEEL_TINT{0.36, 0.24, 0.18};
    static constexpr glm::dvec2 BRICK_TILE{0.9, 0.6};
    static constexpr glm::dvec2 BLOCK_TILE{0.88, 0.86};
    static constexpr std::int64_t SEED_BASE = 9100; // the piece stream is seeded this plus the job

    // [SECTION] Collapse and fall shadow (m unless stated)
    static constexpr double PILE_BASE = 0.8;
    static constexpr double PILE_SHARE = 0.22;
    static constexpr double TOPPLE_PILE = 1.6;
    static constexpr double CHUNK_MAX = 0.7;
    static constexpr double TOPPLE_SWING = 0.78;
    static constexpr double PANCAKE_STAGGER = 0.25;        // s
    static constexpr double PANCAKE_STRAIGHTEN_DEG = 40.0; // degrees per s
    static constexpr double FOOTPRINT_INSET = 0.15;
    static constexpr glm::dvec4 SHADOW_TINT{1.0, 0.62, 0.12, 0.22};
    static constexpr glm::dvec4 SHADOW_DANGER{0.96, 0.16, 0.1, 0.34};
    static constexpr double SHADOW_LIFT = 0.02;

    // A facade look: wall texture, its tile and roughness, the window proportions and the colours.
    struct Look
    {
        const char* wall;
        glm::dvec2 tile;
        double rough;
        double pier;
        double sill;
        double head;
        glm::dvec3 glass;
        std::vector<glm::dvec3> tints;
    };
    // By the spec's look: shop, office, house.
    [[nodiscard]] static const std::array<Look, 3>& looks();

    BuildingView();

    // [SECTION] Per job and per frame
    // Makes the piece list for the yard's building and draws it once with dt 0.
    void build(const SwingYard& yard);
    // Updates every instance from the simulation; dt in seconds. Nothing before the first build.
    void draw(const SwingYard& yard, double dt);
    [[nodiscard]] int piece_count() const { return static_cast<int>(pieces.size()); }
    // The pieces that broke away since the last call, in piece order.
    [[nodiscard]] std::vector<BreakRecord> take_breaks();
    // Where falling pieces reached the ground since the last call, in landing order.
    [[nodiscard]] std::vector<glm::dvec3> take_landings();
    // The piece's pose under the drawn lean.
    [[nodiscard]] PiecePose standing(const BuildingPiece& piece) const;
    // The piece's pose at a fall age (s); its standing pose for a negative age or before any fall.
    [[nodiscard]] PiecePose placed(const BuildingPiece& piece, double age) const;
    // The plan point (x, -z) of every rest origin, in piece order.
    [[nodiscard]] std::vector<Vec2> rest_points() const;
    // The fall shadow shows, in its danger colour.
    [[nodiscard]] bool shadow_warns() const;

    // [SECTION] Boxes the camera frames
    // The building's box: its plate in plan from the ground to the spec's height.
    [[nodiscard]] static SceneBox box(const BuildingSpec& spec);
    // One box per house next door, left first, 8.6 m high.
    [[nodiscard]] static std::vector<SceneBox> house_boxes(const BuildingSpec& spec);
    // The footprint's bounding rectangle raised TOPPLE_PILE; the empty box for a footprint with no area.
    [[nodiscard]] static SceneBox fall_box(const FallRecord& fall);

    // [SECTION] Steps open to the tools and the tests
    // A material of the engine's building shader with the yard texture of that name (and its relief), the
    // tile (m per repeat) and the surface values; the lot's houses reuse it with a "tint".
    [[nodiscard]] static std::shared_ptr<ShaderMaterial>
    _kit(const std::string& texture, glm::dvec2 tile, double roughness, double metallic, double specular);
    // The smallest plan rectangle holding every point; a zero rectangle at the origin for none.
    [[nodiscard]] static PlanRect _rect(std::span<const Vec2> polygon);
    [[nodiscard]] static Vec2 _clamp_in(Vec2 p, const PlanRect& r);
    void _begin_fall(const FallRecord& fall);
    [[nodiscard]] double _wait(const BuildingPiece& piece) const;
    // The topple's turn by an angle (rad) over the falling edge.
    [[nodiscard]] PiecePose _over(double angle) const;
    // The layer nodes and their materials, by layer.
    [[nodiscard]] MultiMeshInstance3D* layer(int mat) const
    {
        return _layers.at(static_cast<std::size_t>(mat));
    }
    [[nodiscard]] const std::shared_ptr<ShaderMaterial>& layer_material(int mat) const
    {
        return _materials.at(static_cast<std::size_t>(mat));
    }
    [[nodiscard]] MeshInstance3D* fall_shadow() const { return _shadow; }
    [[nodiscard]] Node3D* lot() const { return _lot; }

    // [SECTION] Fields
    std::optional<BuildingSpec> spec; // of the last build
    std::vector<BuildingPiece> pieces;
    Vec2 tilt;                           // drawn lean: plan direction, length in degrees
    int aimed = -1;                      // the target under aim, set before each draw; below 0 marks nothing
    double open = 0.0;                   // how far the wall cut-away is open, 0..1
    std::vector<glm::dvec3> live_points; // origins of the drawn pieces in the last draw of a fallen building
    // Makes the lot's dressing and the houses next door under "Lot" at every build (after spec is set).
    std::function<void(Node3D& lot, const BuildingSpec& spec)> dress_lot;

  private:
    struct FallCopy
    {
        FallRecord record;
        glm::dvec3 pivot{0.0}; // a topple's turning point on the ground
        double depth = 0.0;    // a topple's extent along the fall
        double pile = 0.0;
        double drop_rate = 0.0;
        double height = 0.0;   // the spec's height the fall was begun with
        std::int64_t kind = 0; // the kind drawn: a topple without a direction comes down as a pancake
        Vec2 dir;              // a topple's unit plan direction
        Vec2 centre;           // of the plate
        PlanRect foot;         // the footprint's rectangle, inset
    };

    // The first unhidden part of b with this box (plan centre, bottom, top, width, depth), or -1.
    [[nodiscard]] static int _part_of(const Building& b, Vec2 at, double bottom, double top, double width,
                                      double depth);
    // The rotation by angle (rad) about a unit axis.
    [[nodiscard]] static glm::dmat3 _rotation(glm::dvec3 axis, double angle);
    void _build_lot();
    void _add(std::vector<BuildingPiece>& out, SimRng& rng, int mat, Vec2 at, double bottom, double top,
              double width, double depth, int target, int stub, const Building& b);
    void _draw_shadow(const Building& b);
    void _ease_open(const SwingYard& yard, double dt);
    void _ease_tilt(const Building& b, double dt);
    [[nodiscard]] bool _is_drawn(const BuildingPiece& piece, const SwingYard& yard) const;
    [[nodiscard]] glm::dvec4 _colour(const BuildingPiece& piece, const SwingYard& yard) const;

    std::array<MultiMeshInstance3D*, LAYER_COUNT> _layers{};
    std::array<std::shared_ptr<ShaderMaterial>, LAYER_COUNT> _materials{};
    MeshInstance3D* _shadow = nullptr;
    std::shared_ptr<StandardMaterial> _shadow_material;
    Node3D* _lot = nullptr;
    glm::dvec3 _open_at{0.0};
    glm::dvec3 _open_n{0.0, 0.0, 1.0};
    std::vector<BreakRecord> _breaks;
    std::vector<glm::dvec3> _landings;
    std::optional<FallCopy> _fall;
    bool _shadow_danger = false;
    glm::dvec3 _wall_tint{1.0};
    glm::dvec3 _glass_tint{1.0};
};

} // namespace razebrook
