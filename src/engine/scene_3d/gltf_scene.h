// Turns a loaded glTF model into nodes: one Node3D per glTF node with its local transform, and a mesh
// node under it for each mesh, so a material can be put on every mesh below the model's root.
#pragma once

#include "engine/draw/gltf_loader.h"
#include "engine/scene_3d/node_3d.h"

#include <memory>
#include <string>

namespace razebrook
{

[[nodiscard]] std::unique_ptr<Node3D> instantiate_gltf(const GltfModel& model, std::string name);

} // namespace razebrook
