// The play scene: the street and the job's lot slab, the crawler crane with its slewing upper works and
// jib, the pendants, cable, drag line and ball, the ball's shadow, the aim ring, the swing arc, the survey
// lamp's rings and the fitted machine parts; it owns the building's view and the debris and dust pools.
// It only reads the yard.
#pragma once

#include "engine/draw/material.h"
#include "engine/draw/multimesh.h"
#include "engine/draw/texture.h"
#include "engine/scene_3d/mesh_instance_3d.h"
#include "engine/scene_3d/multi_mesh_instance_3d.h"
#include "engine/scene_3d/node_3d.h"
#include "game/building_view.h"
#include "game/lot_dressing.h"
#include "game/yard_debris.h"
#include "sim/building_spec.h"
#include "sim/mechanics/vec.h"

#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace razebrook
{

class SwingYard;

// The ball's shadow: where it lies, its radius (m) and its opacity.
struct BallShadow
{
    glm::dvec3 pos{0.0};
    double radius = 0.0;
    double alpha = 0.0;
    bool operator==(const BallShadow&) const = default;
};

// The aim ring on the aimed face: its centre, the face's facing (rad) and its opacity.
struct AimMark
{
    glm::dvec3 pos{0.0};
    double facing = 0.0;
    double alpha = 0.0;
    bool operator==(const AimMark&) const = default;
};

// A rectangle on the scene's ground, in (x, z): least corner and size.
struct GroundRect
{
    double x = 0.0;
    double z = 0.0;
    double width = 0.0;
    double depth = 0.0;
    bool operator==(const GroundRect&) const = default;
    [[nodiscard]] bool holds(double px, double pz) const
    {
        return px >= x && px <= x + width && pz >= z && pz <= z + depth;
    }
};

class YardView : public Node3D
{
  public:
    // [SECTION] Ground (m)
    static constexpr double STREET_LENGTH = 400.0;
    static constexpr double STREET_WIDTH = 200.0;
    static constexpr double KERB_Z = -5.85;
    static constexpr double LANE_Z = -3.0;
    static constexpr glm::dvec2 DASH{2.4, 0.14};
    static constexpr double DASH_EVERY = 6.0;
    static constexpr double LOT_TOP = 0.04;
    static constexpr double ASPHALT_TILE = 4.0;
    static constexpr double FLAG_TILE = 4.8;
    static constexpr double CONCRETE_TILE = 1.0;
    static constexpr const char* TEXTURES = "assets/textures/yard/";
    static constexpr const char* CONCRETE_NORMAL = "assets/textures/yard/concrete_normal.png";
    static constexpr double NORMAL_STRENGTH = 0.6;
    static constexpr glm::dvec3 ASPHALT{0.36, 0.36, 0.37};
    static constexpr glm::dvec3 PAVING{0.46, 0.45, 0.43};
    static constexpr glm::dvec3 KERB{0.7, 0.69, 0.66};
    static constexpr glm::dvec3 EDGE_PAINT{0.9, 0.7, 0.2};
    static constexpr glm::dvec3 PAINT{0.88, 0.87, 0.82};
    static constexpr glm::dvec3 LOT_SLAB{0.58, 0.57, 0.53};

    // [SECTION] Crane (m, in the upper works' frame unless stated)
    static constexpr const char* MODELS = "assets/generated/";
    static constexpr double RING_BACK = 1.5; // the slewing ring behind the plan origin, toward +z
    static constexpr double RING_BACK_TAIL = 1.5;
    static constexpr glm::dvec3 JIB_FOOT{0.0, 1.2, -0.9};
    static constexpr glm::dvec3 FAIRLEAD{0.0, 1.0, -0.75};
    static constexpr glm::dvec3 GANTRY_APEX{0.4, 2.55, 0.9};
    static constexpr double JIB_LENGTH = 7.9;
    static constexpr double PENDANT_THICK = 0.028;
    static constexpr double CABLE_THICK = 0.04;
    static constexpr double DRAG_THICK = 0.032;
    static constexpr double LINE_MIN = 0.001; // a line shorter than this is hidden

    // [SECTION] Marks
    static constexpr int ARC_DOTS = 18;
    static constexpr double SHADOW_ALPHA = 0.62;
    static constexpr double SHADOW_SPREAD = 0.35;
    static constexpr double SHADOW_FADE = 0.3;
    static constexpr double SHADOW_LIFT = 0.012;
    static constexpr glm::dvec4 AIM_MARK{1.0, 0.82, 0.25, 0.9};
    static constexpr double AIM_MARK_SETTLED = 0.35;
    static constexpr double AIM_MARK_FADE_DEG = 3.0;
    static constexpr double AIM_MARK_LIFT = 0.06;

    // Builds the whole scene, named "Yard".
    YardView();

    // [SECTION] Per job and per frame
    // Sets the view up for the yard's new job: pools emptied, building rebuilt, parts, ball, lamps and slab.
    void reset(const SwingYard& yard);
    // Poses everything from the yard's state and steps the effects by dt seconds (0 allowed).
    void draw(const SwingYard& yard, double dt);
    [[nodiscard]] BuildingView& building() { return *_building; }
    [[nodiscard]] const BuildingView& building() const { return *_building; }

    // [SECTION] Effects, for the game's feedback and camera
    void burst(glm::dvec3 at, glm::dvec3 toward, int n, double force, glm::dvec4 colour)
    {
        _effects.burst(at, toward, n, force, colour);
    }
    void dust(glm::dvec3 at, int n, double size) { _effects.dust(at, n, size); }
    void dust_cloud(const FallRecord& fall) { _effects.dust_cloud(fall); }
    [[nodiscard]] std::vector<glm::dvec3> debris_positions() const { return _effects.debris_positions(); }
    [[nodiscard]] double dust_alpha() const { return _effects.dust_alpha(); }
    [[nodiscard]] YardDebris& effects() { return _effects; }
    [[nodiscard]] const YardDebris& effects() const { return _effects; }

    // [SECTION] Pure functions of the yard
    // The ball's centre.
    [[nodiscard]] static glm::dvec3 ball_world(const SwingYard& yard);
    // The jib tip.
    [[nodiscard]] static glm::dvec3 ball_tip(const SwingYard& yard);
    // The upper works' bearing (rad) from the slewing ring toward the jib tip.
    [[nodiscard]] static double upper_bearing(const SwingYard& yard);
    // Puts the jib at the foot with its -z toward the tip, stretched so its head lies on the tip.
    static void aim_jib(Node3D& jib, glm::dvec3 foot, glm::dvec3 tip);
    [[nodiscard]] static BallShadow ball_shadow(const SwingYard& yard);
    // The top of the highest surface under plan point p whose top is at or below height `below`.
    [[nodiscard]] static double ground_under(const SwingYard& yard, Vec2 p, double below);
    // The lot slab's extent in (x, z): the lot's width, from its far edge to 0.15 short of the kerb.
    [[nodiscard]] static GroundRect lot_slab(const BuildingSpec& spec);
    // The aim ring's pose, or none while the thumb neither holds nor throws or nothing is aimed at.
    [[nodiscard]] static std::optional<AimMark> aim_mark(const SwingYard& yard);
    // The ball's scale for its rung and the pear's: 4 % larger a ball rung, 14 % taller, 6 % slimmer a pear.
    [[nodiscard]] static glm::dvec3 ball_scale(int ball_rung, int pear_rung);
    // Stretches a unit line box from one point to another; hidden when shorter than LINE_MIN.
    static void _span(MeshInstance3D& node, glm::dvec3 from, glm::dvec3 to, double thick);

    // [SECTION] Fields and nodes open to the tools and the tests
    int aimed = -1; // the target drawn highlighted; copied to the building view before its draw
    GroundRect lot_rect;
    [[nodiscard]] Node3D* body() const { return _body; }
    [[nodiscard]] Node3D* tracks() const { return _tracks; }
    [[nodiscard]] Node3D* upper_works() const { return _upper; }
    [[nodiscard]] Node3D* jib() const { return _jib; }
    [[nodiscard]] Node3D* parts() const { return _parts; }
    [[nodiscard]] Node3D* lamps() const { return _lamps; }
    [[nodiscard]] MeshInstance3D* ball() const { return _ball; }
    [[nodiscard]] MeshInstance3D* slab() const { return _slab; }
    [[nodiscard]] MeshInstance3D* shadow() const { return _shadow; }
    [[nodiscard]] MeshInstance3D* aim_ring() const { return _aim; }
    [[nodiscard]] MeshInstance3D* line(int i) const { return _lines.at(static_cast<std::size_t>(i)); }
    [[nodiscard]] MultiMeshInstance3D* arc() const { return _arc; }
    [[nodiscard]] const std::map<int, MeshInstance3D*>& rings() const { return _rings; }
    [[nodiscard]] const std::shared_ptr<StandardMaterial>& ball_material() const { return _ball_material; }
    [[nodiscard]] const std::shared_ptr<StandardMaterial>& aim_material() const { return _aim_material; }
    [[nodiscard]] const std::shared_ptr<StandardMaterial>& shadow_material() const
    {
        return _shadow_material;
    }
    // The upper works' frame in the view: the body's turn after the upper works' own.
    [[nodiscard]] Transform3D upper_frame() const;

  private:
    void _build_ground();
    void _build_crane();
    // Loads a crane model with the crane paint on every mesh below it; a missing one draws a box of its
    // bounds.
    [[nodiscard]] std::unique_ptr<Node3D> _part(const std::string& asset, const std::string& name) const;
    void _fit(const SwingYard& yard);
    void _draw_arc(const SwingYard& yard);
    void _draw_aim(const SwingYard& yard);
    void _draw_lamps(const SwingYard& yard);
    [[nodiscard]] static std::shared_ptr<Texture> _soft_disc();
    [[nodiscard]] static std::shared_ptr<StandardMaterial> _surface_mat(glm::dvec3 colour,
                                                                        const std::string& texture,
                                                                        glm::dvec3 scale, bool triplanar,
                                                                        bool normal = true);
    [[nodiscard]] static std::shared_ptr<StandardMaterial> _mat(glm::dvec3 colour, double roughness,
                                                                double metallic);

    LotDressing _dressing;
    YardDebris _effects;
    std::shared_ptr<StandardMaterial> _crane_paint;
    std::shared_ptr<StandardMaterial> _ball_material;
    std::shared_ptr<StandardMaterial> _aim_material;
    std::shared_ptr<StandardMaterial> _shadow_material;
    std::shared_ptr<StandardMaterial> _steel;
    std::shared_ptr<StandardMaterial> _hopper;
    std::shared_ptr<StandardMaterial> _brace;
    std::shared_ptr<StandardMaterial> _glow;
    std::shared_ptr<Mesh> _ring_mesh;
    Node3D* _crane = nullptr;
    Node3D* _body = nullptr;
    Node3D* _tracks = nullptr;
    Node3D* _upper = nullptr;
    Node3D* _parts = nullptr;
    Node3D* _jib = nullptr;
    Node3D* _lamps = nullptr;
    std::vector<MeshInstance3D*> _lines; // the two pendants, the cable, the drag line
    MeshInstance3D* _ball = nullptr;
    MeshInstance3D* _slab = nullptr;
    MeshInstance3D* _shadow = nullptr;
    MeshInstance3D* _aim = nullptr;
    MultiMeshInstance3D* _arc = nullptr;
    BuildingView* _building = nullptr;
    std::map<int, MeshInstance3D*> _rings; // column index -> its lamp ring
};

} // namespace razebrook
