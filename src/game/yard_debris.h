// The yard's two fixed pools of short-lived effects: debris chunks that fly, bounce and fade (and a rubble
// heap that stays until the next job) and dust puffs that drift, swell and fade. Fed by the building
// view's breaks and landings and by the game's feedback; drawn only, never read by the simulation. The
// yard view owns one, adds its "Debris" and "Dust" layers in its own order and steps it every frame.
#pragma once

#include "engine/draw/material.h"
#include "engine/draw/multimesh.h"
#include "engine/draw/texture.h"
#include "engine/scene_3d/multi_mesh_instance_3d.h"
#include "game/building_view.h"
#include "sim/building.h"
#include "sim/rng.h"

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <vector>

namespace razebrook
{

// One chunk of debris, in scene metres and seconds.
struct DebrisChunk
{
    glm::dvec3 pos{0.0};
    glm::dvec3 vel{0.0};
    glm::dvec3 ang{0.0}; // Euler angles of its turn, rad; z stays 0
    double spin = 0.0;   // rad/s about x; about y it turns at 0.7 of this
    double life = 0.0;   // s left; a heap chunk keeps 1
    double span = 0.0;   // the life it started with
    double size = 1.0;   // scale of the unit chunk box
    glm::dvec4 colour{1.0};
    // Only on heap chunks: true while it still settles, false once it lies still.
    std::optional<bool> keep;
    bool operator==(const DebrisChunk&) const = default;
};

// One dust puff.
struct DustPuff
{
    glm::dvec3 pos{0.0};
    glm::dvec3 vel{0.0};
    double life = 0.0;
    double span = 0.0;
    double size = 1.0;          // base radius, m
    std::optional<double> drag; // velocity decay, 1/s; DEFAULT_DRAG when unset
    bool operator==(const DustPuff&) const = default;
};

class YardDebris
{
  public:
    static constexpr int DEBRIS_POOL = 220;
    static constexpr int CRUMBLE_PER_FRAME = 8;
    static constexpr int HEAP_MAX = 110;
    static constexpr int LANDING_EVERY = 3;
    static constexpr int DUST_POOL = 160;
    static constexpr int WARM_FRAMES = 4;
    static constexpr std::int64_t SEED = 20261003;
    static constexpr double GRAVITY = 9.81;     // m/s^2
    static constexpr double DEFAULT_DRAG = 1.4; // 1/s
    static constexpr double CLOUD_DRAG = 0.5;   // 1/s, the landing cloud's
    static constexpr glm::dvec3 CHUNK_BOX{0.22, 0.16, 0.2};
    static constexpr glm::dvec4 CONCRETE{0.62, 0.61, 0.58, 1.0};
    static constexpr glm::dvec4 BLOCKWORK{0.7, 0.66, 0.6, 1.0};
    static constexpr glm::dvec4 SHARDS{0.55, 0.62, 0.66, 1.0};
    static constexpr glm::dvec3 DUST{0.74, 0.7, 0.62};
    // Crumble colour by the broken piece's material layer.
    static constexpr std::array<glm::dvec3, BuildingView::LAYER_COUNT> CRUMBLE_COLOURS = {{
        {0.62, 0.61, 0.58},
        {0.62, 0.34, 0.27},
        {0.7, 0.66, 0.6},
        {0.55, 0.62, 0.66},
        {0.8, 0.77, 0.7},
        {0.45, 0.46, 0.48},
    }};

    YardDebris();

    // [SECTION] Layers, for the yard view to add where its scene wants them
    // "Debris": DEBRIS_POOL chunk boxes with colours, lit.
    [[nodiscard]] std::unique_ptr<MultiMeshInstance3D> make_debris_layer() const;
    // "Dust": DUST_POOL camera-facing quads with colours, unshaded and blended, textured with the disc.
    [[nodiscard]] std::unique_ptr<MultiMeshInstance3D> make_dust_layer(std::shared_ptr<Texture> disc) const;
    [[nodiscard]] const std::shared_ptr<MultiMesh>& debris_multimesh() const { return _debris; }
    [[nodiscard]] const std::shared_ptr<MultiMesh>& dust_multimesh() const { return _dust; }

    // [SECTION] Feeding
    // Empties both pools and the landing and heap counts; the stream and the warm-up go on.
    void reset();
    // Throws up to n chunks from a point toward a direction at a force; nothing for non-finite input.
    void burst(glm::dvec3 at, glm::dvec3 toward, int n, double force, glm::dvec4 colour);
    // Puffs up to n dust clouds in a ring around a point; nothing for non-finite input.
    void dust(glm::dvec3 at, int n, double size);
    // Fills the rest of the dust pool around the fall's footprint; nothing for a footprint with no area.
    void dust_cloud(const FallRecord& fall);
    // Heaps rubble where falling pieces reached the ground, with a chunk and a puff every third landing.
    void _land(const std::vector<glm::dvec3>& points);
    // Crumbles the pieces that broke away into chunks, at most CRUMBLE_PER_FRAME this frame.
    void _crumble(const std::vector<BreakRecord>& breaks);
    void _heap(glm::dvec3 at);

    // [SECTION] Stepping and drawing
    // Moves the chunks by dt seconds and writes the debris layer.
    void _advance_debris(double dt);
    // Moves the puffs by dt seconds and writes the dust layer.
    void _advance_dust(double dt);
    // While the warm-up lasts (the first WARM_FRAMES calls), gives every empty layer, the arc's too, one
    // tiny clear instance at the point so its first real draw costs no stall.
    void _warm(glm::dvec3 at, MultiMesh* arc);

    // [SECTION] Readings
    [[nodiscard]] int debris_count() const { return static_cast<int>(chunks.size()); }
    [[nodiscard]] std::vector<glm::dvec3> debris_positions() const;
    [[nodiscard]] std::vector<glm::dvec3> dust_positions() const;
    // The summed opacity of the puffs now.
    [[nodiscard]] double dust_alpha() const;
    // A puff's opacity at an age share 0..1: in over the first 8 %, to a peak of about 0.44, then away.
    [[nodiscard]] static double _puff_alpha(double age);
    // The horizontal unit vector across a throwing direction; (0, 0, -1) for a straight-up throw.
    [[nodiscard]] static glm::dvec3 _across(glm::dvec3 toward);
    [[nodiscard]] int warm_left() const { return _warm_left; }
    [[nodiscard]] int landings() const { return _landings; }
    [[nodiscard]] int heaped() const { return _heaped; }

    std::vector<DebrisChunk> chunks;
    std::vector<DustPuff> puffs;

  private:
    double _u(double lo, double hi) { return _rng.range_f(lo, hi); }
    // Three draws, x then y then z, each over its own range.
    glm::dvec3 _u3(glm::dvec3 lo, glm::dvec3 hi);
    // A chunk's starting turn: two draws over a whole turn, about x then y.
    glm::dvec3 _turn();

    SimRng _rng{SEED};
    int _landings = 0;
    int _heaped = 0;
    int _warm_left = WARM_FRAMES;
    std::shared_ptr<MultiMesh> _debris;
    std::shared_ptr<MultiMesh> _dust;
    std::shared_ptr<StandardMaterial> _debris_material;
};

} // namespace razebrook
