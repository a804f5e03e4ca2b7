// Base of the CPU-side descriptions (meshes, materials, textures, environments) that the renderer uploads
// lazily: a process-unique id, and a version that moves whenever the description changes so that a GPU
// copy knows it is stale. Scenes build and test these with no graphics context at all.
#pragma once

#include <cstdint>

namespace razebrook
{

class Resource
{
  public:
    Resource();
    virtual ~Resource() = default;
    // A copy is a new resource with a fresh id.
    Resource(const Resource& other);
    Resource& operator=(const Resource& other);

    [[nodiscard]] std::uint64_t resource_id() const { return _id; }
    [[nodiscard]] std::uint64_t version() const { return _version; }
    // Call after changing the description; the renderer uploads it again before its next use.
    void mark_changed() { ++_version; }

  private:
    std::uint64_t _id;
    std::uint64_t _version = 1;
};

} // namespace razebrook
