// Unit shapes shared by every node that scales one: boxes of any size are one unit box under their node's
// scale, so nodes of one material draw as one instanced batch.
#pragma once

#include "engine/draw/mesh.h"

#include <memory>

namespace razebrook
{

class SceneShapes
{
  public:
    SceneShapes() = delete;

    // A box 1 m along each axis, centred on its origin.
    [[nodiscard]] static const std::shared_ptr<Mesh>& unit_box();
    // A prism 1 m along each axis: its triangle in the XY plane with the apex at the top, extruded along z.
    [[nodiscard]] static const std::shared_ptr<Mesh>& unit_prism();
};

} // namespace razebrook
