// The crane model maker as a program: it writes the three models, and a fresh run in an empty folder gives
// the committed files byte for byte.
#include "tools/tool_run.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace razebrook
{
namespace
{

namespace fs = std::filesystem;

std::vector<char> bytes_of(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(MakeCraneModels, AFreshRunWritesTheCommittedModelsByteForByte)
{
    const fs::path dir = fs::temp_directory_path() / ("razebrook_crane_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const test::ToolRun r = test::run("make_crane_models", "", dir);
    EXPECT_EQ(r.code, 0);
    for (const char* name : {"crawler_lower", "crawler_upper", "crawler_jib"})
    {
        SCOPED_TRACE(name);
        const std::string file = std::string("assets/generated/") + name + ".glb";
        const std::vector<char> fresh = bytes_of(dir / file);
        ASSERT_FALSE(fresh.empty());
        EXPECT_EQ(fresh, bytes_of(fs::path(RAZEBROOK_SOURCE_DIR) / file));
        EXPECT_NE(r.out.find(file), std::string::npos);
    }
    fs::remove_all(dir);
}

TEST(MakeCraneModels, AnUnwritableFolderOrAStrayArgumentExitsWithOne)
{
    const fs::path dir = fs::temp_directory_path() / ("razebrook_crane_bad_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // A file where the assets folder should be.
    std::ofstream(dir / "assets") << "not a folder";
    EXPECT_EQ(test::run("make_crane_models", "", dir).code, 1);
    EXPECT_EQ(test::run("make_crane_models", "one two", dir).code, 1);
    fs::remove_all(dir);
}

} // namespace
} // namespace razebrook
