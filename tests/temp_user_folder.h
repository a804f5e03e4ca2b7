// A fresh per-user folder (and project folder) under the build tree for one test, removed afterwards, with
// the log's lines captured: tests never touch a player's files.
#pragma once

#include "engine/platform/files.h"
#include "engine/platform/log.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace razebrook
{

// Gives a test its own folder on disk and points the engine's file and log services at it for the
// object's lifetime. The constructor must run inside a running test, since it names the folder
// after that test; the destructor detaches the log and deletes the folder. In between, put and get
// work on files under the user folder, and logged searches the captured lines.
class TempUserFolder
{
  public:
    explicit TempUserFolder(std::string_view kind)
    {
        // The process id keeps runs of the same test in parallel processes apart.
        base = std::filesystem::path(RAZEBROOK_BUILD_DIR) / std::string(kind) /
               (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                std::to_string(::getpid()));
        // Clears what an interrupted run with the same process id may have left.
        std::filesystem::remove_all(base);
        std::filesystem::create_directories(base / "user");
        std::filesystem::create_directories(base / "project");
        Files::set_project_root(base / "project");
        EXPECT_TRUE(Files::set_user_dir(base / "user"));
        // The sink holds this object's address, so the object must stay where it is; copying is
        // deleted below, which rules out moving too.
        Log::set_sink([this](Log::Stream, std::string_view line) { lines.emplace_back(line); });
    }
    ~TempUserFolder()
    {
        // Detached first, so that no later log line is written into a destroyed vector.
        Log::set_sink({});
        std::filesystem::remove_all(base);
    }
    TempUserFolder(const TempUserFolder&) = delete;
    TempUserFolder& operator=(const TempUserFolder&) = delete;

    // Writes a file under the user folder, making its folders.
    void put(const std::string& relative, const std::string& text) const
    {
        std::filesystem::create_directories((base / "user" / relative).parent_path());
        std::ofstream(base / "user" / relative, std::ios::binary) << text;
    }
    [[nodiscard]] std::string get(const std::string& relative) const
    {
        // A missing file reads as empty text; use there to tell the two apart.
        std::ifstream in(base / "user" / relative, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    [[nodiscard]] bool there(const std::string& relative) const
    {
        // symlink_status does not follow links, so a link whose target is gone still counts as
        // there.
        return std::filesystem::exists(std::filesystem::symlink_status(base / "user" / relative));
    }
    [[nodiscard]] bool logged(std::string_view part) const
    {
        for (const std::string& line : lines)
        {
            if (line.find(part) != std::string::npos)
            {
                return true;
            }
        }
        return false;
    }

    std::filesystem::path base;
    std::vector<std::string> lines;
};

} // namespace razebrook
