// make_crane_models: builds the crawler crane's three models from boxes and cylinders painted with vertex
// colours, one mesh of one surface each, and writes them to "assets/generated/%s.glb" under the project
// folder (the working folder, or the one given). The same program always writes the same bytes.
//
//   make_crane_models [PROJECT_DIR]
#include "engine/draw/gltf_writer.h"

#include <cstdio>
#include <filesystem>
#include <glm/gtc/matrix_transform.hpp>
#include <numbers>
#include <string>
#include <vector>

namespace razebrook
{
namespace
{

constexpr glm::vec4 PAINT{0.93F, 0.68F, 0.12F, 1.0F}; // the crane's yellow
constexpr glm::vec4 TRACK{0.16F, 0.16F, 0.17F, 1.0F};
constexpr glm::vec4 STEEL{0.34F, 0.34F, 0.36F, 1.0F};
constexpr glm::vec4 GLASS{0.28F, 0.38F, 0.46F, 1.0F};
constexpr glm::vec4 DARK{0.1F, 0.1F, 0.11F, 1.0F};
constexpr int CYLINDER_SEGMENTS = 16;

// Pieces baked into one surface: each shape moved into the model's frame and painted one colour.
class Model
{
  public:
    void add(const std::shared_ptr<Mesh>& shape, const glm::mat4& place, glm::vec4 colour)
    {
        const MeshSurface& s = shape->surfaces()[0];
        const auto base = static_cast<std::uint32_t>(_s.positions.size());
        const glm::mat3 turn = glm::mat3(glm::transpose(glm::inverse(place)));
        for (std::size_t i = 0; i < s.positions.size(); ++i)
        {
            _s.positions.push_back(glm::vec3(place * glm::vec4(s.positions[i], 1.0F)));
            _s.normals.push_back(glm::normalize(turn * s.normals[i]));
            _s.uvs.push_back(s.uvs[i]);
            _s.colors.push_back(colour);
        }
        for (const std::uint32_t i : s.indices)
        {
            _s.indices.push_back(base + i);
        }
    }
    // A box between two corners.
    void box(glm::vec3 lo, glm::vec3 hi, glm::vec4 colour)
    {
        add(Mesh::box(hi - lo), glm::translate(glm::mat4(1.0F), (lo + hi) * 0.5F), colour);
    }
    // A box of a cross-section running straight from one point to another.
    void beam(glm::vec3 from, glm::vec3 to, glm::vec2 section, glm::vec4 colour)
    {
        const glm::vec3 d = to - from;
        const float length = glm::length(d);
        const glm::vec3 z = d / length;
        const glm::vec3 up = std::abs(z.y) > 0.99F ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        const glm::vec3 x = glm::normalize(glm::cross(up, z));
        const glm::vec3 y = glm::cross(z, x);
        glm::mat4 m(glm::vec4(x, 0.0F), glm::vec4(y, 0.0F), glm::vec4(z, 0.0F),
                    glm::vec4((from + to) * 0.5F, 1.0F));
        add(Mesh::box(glm::vec3(section, length)), m, colour);
    }
    // A cylinder of a radius with its axis along x, centred on a point.
    void drum(glm::vec3 centre, float radius, float width, glm::vec4 colour)
    {
        glm::mat4 m = glm::translate(glm::mat4(1.0F), centre);
        m = glm::rotate(m, static_cast<float>(std::numbers::pi / 2.0), glm::vec3(0, 0, 1));
        add(Mesh::cylinder(radius, radius, width, CYLINDER_SEGMENTS), m, colour);
    }
    // An upright cylinder standing on a height.
    void post(glm::vec3 foot, float radius, float height, glm::vec4 colour)
    {
        add(Mesh::cylinder(radius, radius, height, CYLINDER_SEGMENTS * 2),
            glm::translate(glm::mat4(1.0F), foot + glm::vec3(0.0F, height * 0.5F, 0.0F)), colour);
    }

    [[nodiscard]] std::shared_ptr<Mesh> mesh() const
    {
        auto m = std::make_shared<Mesh>();
        m->add_surface(_s);
        return m;
    }

  private:
    MeshSurface _s;
};

// The tracks, in the crane's frame: the plan origin at ground level on the front edge, the crawlers running
// back toward the street over x -1.3 .. 1.3 and z 0 .. 3.6 (the crane's footprint).
std::shared_ptr<Mesh> crawler_lower()
{
    Model m;
    for (const float side : {-1.0F, 1.0F})
    {
        const float x0 = side < 0.0F ? -1.3F : 0.62F;
        const float x1 = x0 + 0.68F;
        const float xc = (x0 + x1) * 0.5F;
        m.box({x0, 0.12F, 0.3F}, {x1, 0.74F, 3.3F}, TRACK);
        // Idler and sprocket: the track wraps them, so together they close the crawler's ends.
        m.drum({xc, 0.43F, 0.31F}, 0.31F, 0.68F, TRACK);
        m.drum({xc, 0.43F, 3.29F}, 0.31F, 0.68F, TRACK);
        m.box({x0 + 0.04F, 0.0F, 0.45F}, {x1 - 0.04F, 0.12F, 3.15F}, DARK);
        m.box({x0 + 0.1F, 0.3F, 0.5F}, {x1 - 0.1F, 0.56F, 3.1F}, PAINT);
    }
    // The car body between the crawlers, and the slewing ring's base at the ring's place (1.5 back).
    m.box({-0.62F, 0.3F, 0.7F}, {0.62F, 0.66F, 2.9F}, PAINT);
    m.post({0.0F, 0.66F, 1.5F}, 0.78F, 0.12F, STEEL);
    return m.mesh();
}

// The upper works, with the origin on the slewing ring and the front toward -z: the deck, cab, engine
// house, gantry and the counterweight's bracket on the tail.
std::shared_ptr<Mesh> crawler_upper()
{
    Model m;
    m.post({0.0F, 0.0F, 0.0F}, 0.8F, 0.16F, DARK);
    m.box({-1.1F, 0.16F, -0.75F}, {1.1F, 0.42F, 1.25F}, PAINT);
    // The cab on the operator's side, glazed to the front.
    m.box({-1.1F, 0.42F, -0.75F}, {-0.25F, 1.55F, 0.35F}, PAINT);
    m.box({-1.05F, 0.75F, -0.77F}, {-0.3F, 1.45F, -0.72F}, GLASS);
    m.box({-1.12F, 0.75F, -0.55F}, {-1.08F, 1.45F, 0.2F}, GLASS);
    // The engine house behind, on the right.
    m.box({-0.1F, 0.42F, -0.2F}, {1.1F, 1.3F, 1.25F}, PAINT);
    m.box({0.3F, 1.3F, 0.6F}, {0.5F, 1.6F, 0.8F}, DARK);
    // The jib's foot lugs and the drag line's fairlead on the front.
    for (const float x : {-0.3F, 0.3F})
    {
        m.box({x - 0.07F, 0.42F, -1.0F}, {x + 0.07F, 1.35F, -0.6F}, STEEL);
    }
    m.drum({0.0F, 1.2F, -0.9F}, 0.08F, 0.75F, STEEL);
    m.drum({0.0F, 1.0F, -0.75F}, 0.12F, 0.3F, DARK);
    // The gantry: two legs from the deck up to the apex, braced back to the tail, and the apex's cross pin.
    for (const float x : {-0.4F, 0.4F})
    {
        m.beam({x, 0.42F, 0.1F}, {x, 2.55F, 0.9F}, {0.12F, 0.12F}, PAINT);
        m.beam({x, 0.42F, 1.2F}, {x, 2.55F, 0.9F}, {0.1F, 0.1F}, PAINT);
    }
    m.drum({0.0F, 2.55F, 0.9F}, 0.09F, 1.0F, STEEL);
    // The tail's bracket under the counterweight slabs.
    m.box({-0.7F, 0.16F, 1.25F}, {0.7F, 0.5F, 1.8F}, STEEL);
    return m.mesh();
}

// The jib, with its origin at the foot pin and the head at (0, 0, -7.9): four chords, their lacing, and
// the head's sheave.
std::shared_ptr<Mesh> crawler_jib()
{
    constexpr float LENGTH = 7.9F;
    constexpr float HALF_FOOT = 0.3F;
    constexpr float HALF_HEAD = 0.16F;
    Model m;
    auto corner = [](float t, float sx, float sy)
    {
        const float half = HALF_FOOT + (HALF_HEAD - HALF_FOOT) * t;
        return glm::vec3(sx * half, sy * half, -LENGTH * t);
    };
    for (const float sx : {-1.0F, 1.0F})
    {
        for (const float sy : {-1.0F, 1.0F})
        {
            m.beam(corner(0.0F, sx, sy), corner(1.0F, sx, sy), {0.07F, 0.07F}, PAINT);
        }
    }
    constexpr int BAYS = 8;
    for (int i = 0; i < BAYS; ++i)
    {
        const float t0 = static_cast<float>(i) / BAYS;
        const float t1 = static_cast<float>(i + 1) / BAYS;
        for (const float s : {-1.0F, 1.0F})
        {
            m.beam(corner(t0, s, -1.0F), corner(t1, s, 1.0F), {0.035F, 0.035F}, PAINT);
            m.beam(corner(t0, -1.0F, s), corner(t1, 1.0F, s), {0.035F, 0.035F}, PAINT);
        }
    }
    m.drum({0.0F, 0.0F, 0.0F}, 0.1F, 2.0F * HALF_FOOT + 0.1F, STEEL);
    m.drum({0.0F, 0.0F, -LENGTH}, 0.22F, 0.2F, DARK);
    return m.mesh();
}

} // namespace
} // namespace razebrook

int main(int argc, char** argv)
{
    using namespace razebrook;
    if (argc > 2)
    {
        std::fprintf(stderr, "make_crane_models: give at most one argument, the project folder.\n");
        return 1;
    }
    const std::filesystem::path root =
        argc == 2 ? std::filesystem::path(argv[1]) : std::filesystem::path(".");
    const std::filesystem::path out = root / "assets" / "generated";
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    if (ec)
    {
        std::fprintf(stderr, "make_crane_models: cannot make %s (%s); run it from the project folder.\n",
                     out.string().c_str(), ec.message().c_str());
        return 1;
    }
    const struct
    {
        const char* name;
        std::shared_ptr<Mesh> mesh;
    } models[] = {{"crawler_lower", crawler_lower()},
                  {"crawler_upper", crawler_upper()},
                  {"crawler_jib", crawler_jib()}};
    for (const auto& model : models)
    {
        const std::string path = (out / (std::string(model.name) + ".glb")).string();
        if (save_glb(path, {{model.name, model.mesh}}) != GltfWriteStatus::OK)
        {
            std::fprintf(stderr, "make_crane_models: cannot write %s; check the folder is writable.\n",
                         path.c_str());
            return 1;
        }
        std::printf("make_crane_models: wrote %s (%lld triangles)\n", path.c_str(),
                    static_cast<long long>(model.mesh->triangle_count()));
    }
    return 0;
}
