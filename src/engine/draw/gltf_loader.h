// Loads glTF 2.0 binary models (.glb) into meshes and a node hierarchy: positions, normals, UVs, vertex
// colours, indices, base colours as standard materials, and the bounds of the whole model.
#pragma once

#include "engine/draw/aabb.h"
#include "engine/draw/mesh.h"

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace razebrook
{

enum class [[nodiscard]] GltfStatus{
    OK, MISSING,
    MALFORMED, // not glTF, or broken accessors
};

struct GltfNode
{
    std::string name;
    glm::mat4 local{1.0F};
    int mesh = -1; // index into the model's meshes, or -1
    std::vector<int> children;
};

struct GltfModel
{
    std::vector<std::shared_ptr<Mesh>> meshes;
    std::vector<GltfNode> nodes;
    std::vector<int> roots; // the default scene's top nodes
    Aabb bounds;            // of every mesh placed by its node chain, in the model's frame

    // The transform of node `index` in the model's frame.
    [[nodiscard]] glm::mat4 global_transform(int index) const;
};

GltfStatus load_glb(const std::string& path, GltfModel& out);
GltfStatus load_glb_memory(const std::vector<std::uint8_t>& bytes, GltfModel& out);

} // namespace razebrook
