// Mesh surfaces and the primitive shapes.
#include "engine/draw/mesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace razebrook
{

namespace
{

// Builds triangle meshes on the CPU and bakes placed meshes into one. The primitive builders fill
// a single MeshSurface through the quad, triangle and grid helpers or by hand, and
// one_surface_mesh hands it to Mesh::add_surface. That method evens out the vertex lists and grows
// the bounds, and merged sends its combined surfaces through it too, so later code can index
// normals and UVs by position. Triangles are wound counter-clockwise seen from outside, and
// vertices are repeated wherever normals or UVs must differ.
constexpr float TAU = 2.0F * std::numbers::pi_v<float>;

std::uint32_t u32(std::size_t v) { return static_cast<std::uint32_t>(v); }

// Adds a quad with corners a, b, c, d counter-clockwise seen from the front.
void add_quad(MeshSurface& s, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 normal)
{
    // Taken before the corners are appended, so the six indices point at this quad's own vertices
    // and several quads can share a surface. The second quad of a box starts at 4 and gets 4, 5,
    // 6, 4, 6, 7.
    const std::uint32_t base = u32(s.positions.size());
    s.positions.insert(s.positions.end(), {a, b, c, d});
    s.normals.insert(s.normals.end(), 4, normal);
    // V grows downward, so corner a is the lower left of the texture and d the upper left. Callers
    // choose the first corner accordingly.
    s.uvs.insert(s.uvs.end(), {glm::vec2(0, 1), glm::vec2(1, 1), glm::vec2(1, 0), glm::vec2(0, 0)});
    s.indices.insert(s.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void add_triangle(MeshSurface& s, glm::vec3 a, glm::vec3 b, glm::vec3 c)
{
    // The normal follows from the winding, so the corners must run counter-clockwise seen from the
    // front and must not lie on one line.
    const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
    const std::uint32_t base = u32(s.positions.size());
    s.positions.insert(s.positions.end(), {a, b, c});
    s.normals.insert(s.normals.end(), 3, n);
    s.uvs.insert(s.uvs.end(), {glm::vec2(0, 1), glm::vec2(1, 1), glm::vec2(0.5F, 0)});
    s.indices.insert(s.indices.end(), {base, base + 1, base + 2});
}

// Adds the triangles of a grid of `rows` x `columns` cells whose (rows + 1) x (columns + 1) vertices were
// just added row by row, starting at index 0.
void add_grid_indices(MeshSurface& s, int rows, int columns)
{
    // A row holds one vertex more than it has cells. With 24 columns the stride is 25, so the
    // first cell of the second row has a = 25 and b = 50 and gives the triangles 25, 50, 26 and
    // 26, 50, 51.
    const auto row = static_cast<std::uint32_t>(columns + 1);
    for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(rows); ++j)
    {
        for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(columns); ++i)
        {
            const std::uint32_t a = j * row + i;
            const std::uint32_t b = a + row;
            s.indices.insert(s.indices.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    }
}

std::shared_ptr<Mesh> one_surface_mesh(MeshSurface s)
{
    auto mesh = std::make_shared<Mesh>();
    mesh->add_surface(std::move(s));
    return mesh;
}

} // namespace

void Mesh::add_surface(MeshSurface surface)
{
    const std::size_t n = surface.positions.size();
    // Resizing pads a short list with the default and also cuts a long one, leaving exactly one
    // normal and one UV per position. Indices are taken as they are.
    surface.normals.resize(n, glm::vec3(0, 1, 0));
    surface.uvs.resize(n, glm::vec2(0.0F));
    // An empty list means no vertex colours and must stay empty; a partly filled one is completed
    // with white.
    if (!surface.colors.empty())
    {
        surface.colors.resize(n, glm::vec4(1.0F));
    }
    if (n > 0)
    {
        glm::vec3 lo = surface.positions.front();
        glm::vec3 hi = lo;
        for (const glm::vec3& p : surface.positions)
        {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        const Aabb box{lo, hi - lo};
        // The first box replaces the default _bounds instead of merging with it, so the default
        // value never widens the result. A surface without positions leaves the bounds alone but
        // is still stored and takes up an index.
        _bounds = _has_bounds ? _bounds.merged(box) : box;
        _has_bounds = true;
    }
    _surfaces.push_back(std::move(surface));
    mark_changed();
}

void Mesh::set_surface_material(std::size_t index, std::shared_ptr<Material> material)
{
    // An index past the end is ignored.
    if (index < _surfaces.size())
    {
        _surfaces[index].material = std::move(material);
    }
}

std::int64_t Mesh::triangle_count() const
{
    std::int64_t n = 0;
    for (const MeshSurface& s : _surfaces)
    {
        // Whole triples only: 7 indices count as 2 triangles.
        n += static_cast<std::int64_t>(s.indices.size() / 3U);
    }
    return n;
}

std::shared_ptr<Mesh> Mesh::box(glm::vec3 size)
{
    // The six faces share no vertices, which lets each keep its own flat normal and full texture:
    // 24 vertices and 36 indices.
    const glm::vec3 h = size * 0.5F;
    MeshSurface s;
    add_quad(s, {-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {0, 0, 1});
    add_quad(s, {h.x, -h.y, -h.z}, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {0, 0, -1});
    add_quad(s, {h.x, -h.y, h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {1, 0, 0});
    add_quad(s, {-h.x, -h.y, -h.z}, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, h.y, -h.z}, {-1, 0, 0});
    add_quad(s, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z}, {0, 1, 0});
    add_quad(s, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z}, {0, -1, 0});
    return one_surface_mesh(std::move(s));
}

std::shared_ptr<Mesh> Mesh::plane(glm::vec2 size)
{
    const glm::vec2 h = size * 0.5F;
    MeshSurface s;
    // The second component of size runs along z, and the lower edge of the texture lies at +z.
    add_quad(s, {-h.x, 0, h.y}, {h.x, 0, h.y}, {h.x, 0, -h.y}, {-h.x, 0, -h.y}, {0, 1, 0});
    return one_surface_mesh(std::move(s));
}

std::shared_ptr<Mesh> Mesh::quad(glm::vec2 size)
{
    const glm::vec2 h = size * 0.5F;
    MeshSurface s;
    add_quad(s, {-h.x, -h.y, 0}, {h.x, -h.y, 0}, {h.x, h.y, 0}, {-h.x, h.y, 0}, {0, 0, 1});
    return one_surface_mesh(std::move(s));
}

std::shared_ptr<Mesh> Mesh::sphere(float radius, float height, int radial_segments, int rings)
{
    // Fewer than 3 segments or 2 rings would enclose no volume, so smaller counts are raised.
    radial_segments = std::max(radial_segments, 3);
    rings = std::max(rings, 2);
    const float half_h = height * 0.5F;
    MeshSurface s;
    for (int j = 0; j <= rings; ++j)
    {
        const float v = static_cast<float>(j) / static_cast<float>(rings);
        const float polar = v * std::numbers::pi_v<float>;
        const float y = std::cos(polar);
        const float r = std::sin(polar);
        // The inclusive bound repeats the first column at u = 1. Sharing those vertices instead
        // would squeeze the whole texture backwards into the last segment.
        for (int i = 0; i <= radial_segments; ++i)
        {
            const float u = static_cast<float>(i) / static_cast<float>(radial_segments);
            const float a = u * TAU;
            const glm::vec3 dir(r * std::sin(a), y, r * std::cos(a));
            s.positions.emplace_back(dir.x * radius, dir.y * half_h, dir.z * radius);
            // The normal of a squashed sphere leans by the inverse of the squash.
            const glm::vec3 n(dir.x / std::max(radius, 1e-6F), dir.y / std::max(half_h, 1e-6F),
                              dir.z / std::max(radius, 1e-6F));
            // With radius 1 and height 1, half_h is 0.5, so a direction of (0.707, 0.707, 0)
            // becomes (0.707, 1.414, 0) and, normalized, (0.447, 0.894, 0): the flattened sphere
            // faces more upward there.
            s.normals.push_back(glm::length(n) > 0.0F ? glm::normalize(n) : glm::vec3(0, 1, 0));
            s.uvs.emplace_back(u, v);
        }
    }
    add_grid_indices(s, rings, radial_segments);
    return one_surface_mesh(std::move(s));
}

std::shared_ptr<Mesh> Mesh::torus(float inner_radius, float outer_radius, int rings, int ring_segments)
{
    rings = std::max(rings, 3);
    ring_segments = std::max(ring_segments, 3);
    // Radii 0.5 and 1 give a tube radius of 0.25 around a circle of radius 0.75.
    const float tube = (outer_radius - inner_radius) * 0.5F;
    const float centre = inner_radius + tube;
    MeshSurface s;
    for (int i = 0; i <= rings; ++i)
    {
        const float u = static_cast<float>(i) / static_cast<float>(rings);
        const float a = u * TAU;
        const glm::vec3 out(std::sin(a), 0.0F, std::cos(a));
        // The outer loop goes around the y axis and the inner one around the tube. Swapping them
        // would reverse the winding of add_grid_indices and turn the faces inward.
        for (int j = 0; j <= ring_segments; ++j)
        {
            const float v = static_cast<float>(j) / static_cast<float>(ring_segments);
            const float b = v * TAU;
            const glm::vec3 n = out * std::cos(b) + glm::vec3(0, std::sin(b), 0);
            s.positions.push_back(out * centre + n * tube);
            s.normals.push_back(n);
            s.uvs.emplace_back(u, v);
        }
    }
    add_grid_indices(s, rings, ring_segments);
    return one_surface_mesh(std::move(s));
}

std::shared_ptr<Mesh> Mesh::cylinder(float top_radius, float bottom_radius, float height, int radial_segments)
{
    radial_segments = std::max(radial_segments, 3);
    const float h = height * 0.5F;
    MeshSurface s;
    // The side normal tilts up by the change of radius per unit of height. A cone with bottom
    // radius 0.5, top radius 0 and height 1 has slope 0.5, so its normal is (0.894, 0.447) outward
    // and up.
    const float slope = (bottom_radius - top_radius) / std::max(height, 1e-6F);
    for (int i = 0; i <= radial_segments; ++i)
    {
        const float u = static_cast<float>(i) / static_cast<float>(radial_segments);
        const float a = u * TAU;
        const glm::vec3 out(std::sin(a), 0.0F, std::cos(a));
        const glm::vec3 n = glm::normalize(out + glm::vec3(0, slope, 0));
        s.positions.push_back(out * top_radius + glm::vec3(0, h, 0));
        s.positions.push_back(out * bottom_radius - glm::vec3(0, h, 0));
        s.normals.insert(s.normals.end(), 2, n);
        s.uvs.emplace_back(u, 0.0F);
        s.uvs.emplace_back(u, 1.0F);
    }
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(radial_segments); ++i)
    {
        // Vertices were pushed in top and bottom pairs, so column i has its top at 2i and its
        // bottom at 2i + 1. The repeated last column keeps a + 3 in range.
        const std::uint32_t a = i * 2;
        s.indices.insert(s.indices.end(), {a, a + 1, a + 2, a + 2, a + 1, a + 3});
    }
    for (int cap = 0; cap < 2; ++cap)
    {
        const float y = cap == 0 ? h : -h;
        const float r = cap == 0 ? top_radius : bottom_radius;
        // A cone's tip has no cap to close.
        if (r <= 0.0F)
        {
            continue;
        }
        const glm::vec3 n(0, cap == 0 ? 1.0F : -1.0F, 0);
        // Caps get vertices of their own because their normals point along y, unlike those of the
        // side at the same rim.
        const std::uint32_t centre = u32(s.positions.size());
        s.positions.emplace_back(0, y, 0);
        s.normals.push_back(n);
        s.uvs.emplace_back(0.5F, 0.5F);
        for (int i = 0; i <= radial_segments; ++i)
        {
            const float a = static_cast<float>(i) / static_cast<float>(radial_segments) * TAU;
            s.positions.emplace_back(std::sin(a) * r, y, std::cos(a) * r);
            s.normals.push_back(n);
            s.uvs.emplace_back(0.5F + 0.5F * std::sin(a), 0.5F + 0.5F * std::cos(a));
        }
        for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(radial_segments); ++i)
        {
            // The rim starts right after the centre vertex and repeats its first point at the end,
            // so a + 1 needs no wrap-around.
            const std::uint32_t a = centre + 1 + i;
            if (cap == 0)
            {
                s.indices.insert(s.indices.end(), {centre, a, a + 1});
            }
            else
            {
                // The bottom is seen from below, where the same rim order runs clockwise, hence
                // the swapped pair.
                s.indices.insert(s.indices.end(), {centre, a + 1, a});
            }
        }
    }
    return one_surface_mesh(std::move(s));
}

std::shared_ptr<Mesh> Mesh::prism(glm::vec3 size)
{
    const glm::vec3 h = size * 0.5F;
    const glm::vec3 fl(-h.x, -h.y, h.z);
    const glm::vec3 fr(h.x, -h.y, h.z);
    const glm::vec3 ft(0, h.y, h.z);
    const glm::vec3 bl(-h.x, -h.y, -h.z);
    const glm::vec3 br(h.x, -h.y, -h.z);
    const glm::vec3 bt(0, h.y, -h.z);
    MeshSurface s;
    add_triangle(s, fl, fr, ft);
    add_triangle(s, br, bl, bt);
    // The slanted sides take their normals from two edges, in an order that makes them point
    // outward. For size 1 the right one is (1, 0.5, 0) before normalizing, about (0.894, 0.447, 0)
    // after.
    const glm::vec3 right_n = glm::normalize(glm::cross(br - fr, ft - fr));
    add_quad(s, fr, br, bt, ft, right_n);
    const glm::vec3 left_n = glm::normalize(glm::cross(ft - fl, bl - fl));
    add_quad(s, bl, fl, ft, bt, left_n);
    add_quad(s, bl, br, fr, fl, {0, -1, 0});
    return one_surface_mesh(std::move(s));
}

std::shared_ptr<Mesh> Mesh::merged(const std::vector<Placed>& pieces)
{
    std::vector<MeshSurface> surfaces;
    auto surface_for = [&surfaces](const std::shared_ptr<Material>& material, bool colors) -> MeshSurface&
    {
        for (MeshSurface& s : surfaces)
        {
            // Surfaces are grouped by material pointer and by whether they carry colours. Mixing
            // the two kinds would leave fewer colours than vertices and shift them onto the wrong
            // ones, so one material can yield two surfaces. An empty material forms a group as
            // well.
            if (s.material == material && s.colors.empty() != colors)
            {
                return s;
            }
        }
        surfaces.emplace_back();
        surfaces.back().material = material;
        return surfaces.back();
    };
    for (const Placed& piece : pieces)
    {
        if (!piece.mesh)
        {
            continue;
        }
        const glm::mat3 basis(piece.transform);
        // The inverse transpose keeps normals perpendicular under uneven scaling. Stretching x by
        // 2 turns (0.707, 0.707, 0) into (0.354, 0.707, 0), which is normalized further down. The
        // mat3 has already dropped the translation, which must not affect directions.
        const glm::mat3 normal_basis = glm::transpose(glm::inverse(basis));
        for (const MeshSurface& from : piece.mesh->surfaces())
        {
            const std::shared_ptr<Material>& material = piece.material ? piece.material : from.material;
            // This reference points into the surfaces vector and holds only until the next
            // surface_for call, which may grow the vector and move its elements.
            MeshSurface& to = surface_for(material, !from.colors.empty());
            const auto base = u32(to.positions.size());
            for (std::size_t i = 0; i < from.positions.size(); ++i)
            {
                to.positions.push_back(glm::vec3(piece.transform * glm::vec4(from.positions[i], 1.0F)));
                // Indexing by position is in range because add_surface gave the source list the
                // same length.
                const glm::vec3 n = normal_basis * from.normals[i];
                to.normals.push_back(glm::length(n) > 0.0F ? glm::normalize(n) : glm::vec3(0, 1, 0));
                to.uvs.push_back(from.uvs[i]);
                if (!from.colors.empty())
                {
                    to.colors.push_back(from.colors[i]);
                }
            }
            for (const std::uint32_t index : from.indices)
            {
                // Indices of the source count from its own first vertex, so they are shifted by
                // what the target held before. A second box merged into the same surface has base
                // 24.
                to.indices.push_back(base + index);
            }
        }
    }
    auto mesh = std::make_shared<Mesh>();
    for (MeshSurface& s : surfaces)
    {
        // Surfaces keep the order in which their groups first appeared, and add_surface computes
        // the bounds from the transformed positions. Without usable pieces the result is a mesh
        // with no surfaces, not a null pointer.
        mesh->add_surface(std::move(s));
    }
    return mesh;
}

} // namespace razebrook
