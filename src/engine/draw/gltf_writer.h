// Writes meshes as glTF 2.0 binary models (.glb) through tinygltf's writer: one node per mesh, each surface a
// primitive with positions, normals, UVs, vertex colours and indices, and one white standard material so
// the vertex colours are the paint. The same meshes always give the same bytes.
#pragma once

#include "engine/draw/gltf_loader.h"
#include "engine/draw/mesh.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace razebrook
{

struct GltfMeshEntry
{
    std::string name; // the node's name
    std::shared_ptr<Mesh> mesh;
};

enum class [[nodiscard]] GltfWriteStatus{
    OK,
    EMPTY,      // no mesh, or a mesh with no surface
    UNWRITABLE, // the file could not be written whole; an old file is left as it was
};

// The .glb bytes of the meshes, placed at the model's origin as top nodes in order; empty for EMPTY input.
[[nodiscard]] std::vector<std::uint8_t> glb_bytes(const std::vector<GltfMeshEntry>& meshes);
// Writes the meshes to a host path, whole (temporary file, flush, sync, rename).
GltfWriteStatus save_glb(const std::string& path, const std::vector<GltfMeshEntry>& meshes);

} // namespace razebrook
