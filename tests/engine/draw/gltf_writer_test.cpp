// glTF writing: what is written loads back the same, the bytes depend on the meshes alone, and a file that
// cannot be written whole reports so and leaves the old one.
#include "engine/draw/gltf_writer.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <unistd.h>

namespace razebrook
{
namespace
{

// Writes small coloured boxes as binary glTF, in memory and to disk, and reads them back to
// compare. painted_box() copies the surface of a plain box and gives every vertex one colour, so
// the optional colour data makes the round trip too. The tests that touch the disk work in the
// folder from temp_dir() and remove it as their last step.
std::shared_ptr<Mesh> painted_box(glm::vec3 size, glm::vec4 colour)
{
    MeshSurface s = Mesh::box(size)->surfaces()[0];
    s.colors.assign(s.positions.size(), colour);
    auto mesh = std::make_shared<Mesh>();
    mesh->add_surface(std::move(s));
    return mesh;
}

// The process id keeps test processes that run at the same time out of each other's files. The
// folder is created on every call, and one that already exists is accepted, so tests can call this
// repeatedly, even after removing it.
std::filesystem::path temp_dir()
{
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("razebrook_glb_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

TEST(GltfWriter, WrittenMeshesLoadBackWithTheirVerticesColoursAndNames)
{
    const auto a = painted_box({1.0F, 2.0F, 3.0F}, {0.9F, 0.6F, 0.1F, 1.0F});
    const auto b = painted_box({0.5F, 0.5F, 0.5F}, {0.2F, 0.2F, 0.2F, 1.0F});
    const std::vector<std::uint8_t> bytes = glb_bytes({{"first", a}, {"second", b}});
    ASSERT_FALSE(bytes.empty());
    GltfModel model;
    ASSERT_EQ(load_glb_memory(bytes, model), GltfStatus::OK);
    ASSERT_EQ(model.meshes.size(), 2U);
    ASSERT_EQ(model.nodes.size(), 2U);
    EXPECT_EQ(model.nodes[0].name, "first");
    EXPECT_EQ(model.nodes[1].name, "second");
    // Each named mesh becomes a root node of its own, in the order given.
    EXPECT_EQ(model.roots, (std::vector<int>{0, 1}));
    const MeshSurface& in = a->surfaces()[0];
    ASSERT_EQ(model.meshes[0]->surfaces().size(), 1U);
    const MeshSurface& out = model.meshes[0]->surfaces()[0];
    // Exact comparison is fair here because the buffers hold binary floats; any rounding or
    // reordering of vertices would show.
    EXPECT_EQ(out.positions, in.positions);
    EXPECT_EQ(out.normals, in.normals);
    EXPECT_EQ(out.uvs, in.uvs);
    EXPECT_EQ(out.colors, in.colors);
    EXPECT_EQ(out.indices, in.indices);
    // The bounds cover both boxes about the origin. The 1 x 2 x 3 box decides them, giving a depth
    // of 3 and a lowest y of -1, since the small one reaches only 0.25 from the centre.
    EXPECT_NEAR(model.bounds.size.z, 3.0F, 1e-6F);
    EXPECT_NEAR(model.bounds.position.y, -1.0F, 1e-6F);
}

TEST(GltfWriter, TheSameMeshesGiveTheSameBytesAndAFileOfThem)
{
    const auto a = painted_box({1.0F, 1.0F, 1.0F}, {1.0F, 0.0F, 0.0F, 1.0F});
    const std::vector<std::uint8_t> once = glb_bytes({{"box", a}});
    EXPECT_EQ(glb_bytes({{"box", a}}), once);
    const std::string path = (temp_dir() / "box.glb").string();
    ASSERT_EQ(save_glb(path, {{"box", a}}), GltfWriteStatus::OK);
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as the
    // declaration of a function.
    const std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
    EXPECT_EQ(file, once);
    GltfModel model;
    EXPECT_EQ(load_glb(path, model), GltfStatus::OK);
    std::filesystem::remove_all(temp_dir());
}

TEST(GltfWriter, NothingToWriteOrNowhereToWriteItIsReported)
{
    EXPECT_TRUE(glb_bytes({}).empty());
    EXPECT_EQ(save_glb((temp_dir() / "none.glb").string(), {}), GltfWriteStatus::EMPTY);
    // A mesh without surfaces counts as nothing to write, just like an empty list.
    EXPECT_EQ(save_glb((temp_dir() / "empty.glb").string(), {{"empty", std::make_shared<Mesh>()}}),
              GltfWriteStatus::EMPTY);
    // A save that reports EMPTY must not leave a file behind either.
    EXPECT_FALSE(std::filesystem::exists(temp_dir() / "none.glb"));
    const auto a = painted_box({1.0F, 1.0F, 1.0F}, {1.0F, 1.0F, 1.0F, 1.0F});
    // The missing parent folder is not created on the caller's behalf; the save reports it
    // instead.
    EXPECT_EQ(save_glb((temp_dir() / "no_such_folder" / "box.glb").string(), {{"box", a}}),
              GltfWriteStatus::UNWRITABLE);
    // A folder where the file should be: the folder stays.
    std::filesystem::create_directories(temp_dir() / "taken.glb");
    EXPECT_EQ(save_glb((temp_dir() / "taken.glb").string(), {{"box", a}}), GltfWriteStatus::UNWRITABLE);
    EXPECT_TRUE(std::filesystem::is_directory(temp_dir() / "taken.glb"));
    std::filesystem::remove_all(temp_dir());
}

} // namespace
} // namespace razebrook
