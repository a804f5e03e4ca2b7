// The lot's dressing and the houses next door: spray-paint lines along the lot's edges with ticks past each
// corner, a surveyor's stake and flag outside each corner, and a two-storey house with porch, windows, door,
// chimney and fence in each neighbour's yard. Made anew under the building view's "Lot" at every build.
#pragma once

#include "engine/draw/material.h"
#include "engine/scene_3d/mesh_instance_3d.h"
#include "engine/scene_3d/node_3d.h"
#include "sim/building_spec.h"
#include "sim/mechanics/vec.h"

#include <glm/glm.hpp>
#include <memory>
#include <string>

namespace razebrook
{

class LotDressing
{
  public:
    static constexpr glm::dvec3 PAINT_TINT{1.0, 0.45, 0.08};
    static constexpr glm::dvec3 STAKE_TINT{0.62, 0.48, 0.3};
    static constexpr glm::dvec3 FLAG_TINT{1.0, 0.35, 0.05};
    static constexpr glm::dvec3 HOUSE_TINT{0.7, 0.5, 0.4};
    static constexpr glm::dvec3 ROOF_TINT{0.42, 0.24, 0.2};
    static constexpr glm::dvec3 TRIM_TINT{0.88, 0.85, 0.78};
    static constexpr glm::dvec3 CHIMNEY_TINT{0.52, 0.3, 0.24};
    static constexpr glm::dvec3 DOOR_TINT{0.3, 0.12, 0.1};
    static constexpr glm::dvec3 WINDOW_TINT{0.3, 0.42, 0.52};
    static constexpr glm::dvec2 BRICK_TILE{0.9, 0.6};
    // Metres unless stated.
    static constexpr double PAINT_W = 0.22;
    static constexpr double PAINT_LIFT = 0.012;
    static constexpr int PAINT_TEX = 64; // pixels
    static constexpr double PAINT_TILE = 0.9;
    static constexpr double PAINT_THICK = 0.01;
    static constexpr double TICK_LEN = 1.1;
    static constexpr double STAKE_H = 0.9;
    static constexpr double STAKE_W = 0.07;
    static constexpr double HOUSE_GARDEN = 1.2;
    static constexpr double HOUSE_SET_BACK = 2.0;
    static constexpr double HOUSE_DEPTH = 7.5;
    static constexpr double HOUSE_EAVES = 5.4;
    static constexpr double HOUSE_RIDGE = 3.2;
    static constexpr double HOUSE_EAVES_OUT = 0.3;
    static constexpr std::int64_t SPECKLE_SEED = 5703;

    // Makes the materials, which every build reuses.
    LotDressing();

    // Replaces the dressing under `lot` for the spec's lot: old children go at once, not at the frame's end.
    void build(Node3D& lot, const BuildingSpec& spec);

    // [SECTION] Steps open to the tests
    // One paint tick: a flat box size.x across by size.y deep, centred on a plan point.
    void _tick(Node3D& lot, Vec2 at, Vec2 size) const;
    // One house in a neighbour's yard rectangle.
    void _house(Node3D& lot, const PlanRect& yard) const;
    // One box of a size (across x, height, deep along the plan's y) centred at world(at, height), tagged.
    MeshInstance3D* _part(Node3D& lot, const std::string& kind, glm::dvec3 size, Vec2 at, double height,
                          const std::shared_ptr<Material>& material) const;
    [[nodiscard]] static std::shared_ptr<StandardMaterial> _spray_mat();
    [[nodiscard]] static std::shared_ptr<StandardMaterial> _plain(glm::dvec3 colour, double roughness);
    // A material of the building shader with a "tint" and the kit's texture, tile and surface values.
    [[nodiscard]] static std::shared_ptr<ShaderMaterial> _kit_tinted(const std::string& texture,
                                                                     glm::dvec2 tile, double roughness,
                                                                     double specular, glm::dvec3 tint);

    [[nodiscard]] const std::shared_ptr<StandardMaterial>& paint_material() const { return _paint; }

  private:
    MeshInstance3D* _box(Node3D& lot, const std::string& name, glm::dvec3 size, glm::dvec3 centre,
                         const std::shared_ptr<Material>& material) const;

    std::shared_ptr<StandardMaterial> _paint;
    std::shared_ptr<StandardMaterial> _tick_paint;
    std::shared_ptr<StandardMaterial> _stake;
    std::shared_ptr<StandardMaterial> _flag;
    std::shared_ptr<ShaderMaterial> _walls;
    std::shared_ptr<ShaderMaterial> _roof;
    std::shared_ptr<StandardMaterial> _trim;
    std::shared_ptr<StandardMaterial> _chimney;
    std::shared_ptr<StandardMaterial> _door;
    std::shared_ptr<StandardMaterial> _window;
};

} // namespace razebrook
