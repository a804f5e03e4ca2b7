// Base of everything that draws in 3D. The renderer walks these; the null renderer only counts them.
#pragma once

#include "engine/scene_3d/node_3d.h"

#include <cstdint>

namespace razebrook
{

class VisualInstance3D : public Node3D
{
  public:
    VisualInstance3D() : Node3D("VisualInstance3D") {}
    explicit VisualInstance3D(std::string name) : Node3D(std::move(name)) {}

    // How many draw calls and primitives (triangles) this node costs a frame, for the counters.
    [[nodiscard]] virtual std::int64_t draw_calls() const { return 1; }
    [[nodiscard]] virtual std::int64_t primitive_count() const { return 0; }
};

} // namespace razebrook
