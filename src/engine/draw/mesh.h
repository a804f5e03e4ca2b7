// Meshes as CPU-side vertex lists, one or more surfaces each with an optional material, and the primitive
// shapes the scenes are built from. Sizes are metres; shapes are centred on their origin.
#pragma once

#include "engine/draw/aabb.h"
#include "engine/draw/resource.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace razebrook
{

class Material;

struct MeshSurface
{
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec4> colors; // empty: no vertex colours
    std::vector<std::uint32_t> indices;
    std::shared_ptr<Material> material; // may be empty: the draw's own material is used
};

class Mesh : public Resource
{
  public:
    Mesh() = default;

    [[nodiscard]] const std::vector<MeshSurface>& surfaces() const { return _surfaces; }
    // Adds a surface (normals and UVs are filled with defaults when missing) and grows the bounds.
    void add_surface(MeshSurface surface);
    void set_surface_material(std::size_t index, std::shared_ptr<Material> material);
    [[nodiscard]] const Aabb& bounds() const { return _bounds; }
    [[nodiscard]] std::int64_t triangle_count() const;

    // A box of `size` (x, y, z).
    static std::shared_ptr<Mesh> box(glm::vec3 size = glm::vec3(1.0F));
    // A flat rectangle in the XZ plane facing +Y, `size` along x and z.
    static std::shared_ptr<Mesh> plane(glm::vec2 size = glm::vec2(2.0F));
    // A flat rectangle in the XY plane facing +Z.
    static std::shared_ptr<Mesh> quad(glm::vec2 size = glm::vec2(1.0F));
    // A UV sphere; `height` squashes or stretches it along y (twice the radius for a round one).
    static std::shared_ptr<Mesh> sphere(float radius = 0.5F, float height = 1.0F, int radial_segments = 24,
                                        int rings = 12);
    // A ring around the y axis between the two radii, `rings` segments around and `ring_segments` per tube.
    static std::shared_ptr<Mesh> torus(float inner_radius = 0.5F, float outer_radius = 1.0F, int rings = 24,
                                       int ring_segments = 8);
    // A capped cylinder (or cone) along y.
    static std::shared_ptr<Mesh> cylinder(float top_radius = 0.5F, float bottom_radius = 0.5F,
                                          float height = 1.0F, int radial_segments = 24);
    // A triangular prism: the triangle in the XY plane (apex at the top centre) extruded along z.
    static std::shared_ptr<Mesh> prism(glm::vec3 size = glm::vec3(1.0F));

    struct Placed
    {
        std::shared_ptr<Mesh> mesh;
        glm::mat4 transform{1.0F};
        std::shared_ptr<Material> material; // replaces the mesh's own surface materials when set
    };
    // Static pieces that never move, baked into one mesh with one surface per material, so they cost one
    // draw per material instead of one per piece.
    static std::shared_ptr<Mesh> merged(const std::vector<Placed>& pieces);

  private:
    std::vector<MeshSurface> _surfaces;
    Aabb _bounds;
    bool _has_bounds = false;
};

} // namespace razebrook
