/*
 * Each unit mesh is built on the first call, and later callers share that same pointer.
 */
#include "game/scene_shapes.h"

namespace razebrook
{

const std::shared_ptr<Mesh>& SceneShapes::unit_box()
{
    static const std::shared_ptr<Mesh> box = Mesh::box(glm::vec3(1.0F));
    return box;
}

const std::shared_ptr<Mesh>& SceneShapes::unit_prism()
{
    static const std::shared_ptr<Mesh> prism = Mesh::prism(glm::vec3(1.0F));
    return prism;
}

} // namespace razebrook
