// Runs a tool of this build as a process in a chosen folder and keeps its standard output or error and its
// exit code; reads back what it printed and the files it wrote.
#pragma once

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace razebrook::test
{

struct ToolRun
{
    int code = -1;
    std::string out;
};

enum class Stream
{
    OUT,
    ERR
};

// Runs a tool of this build in folder dir and reads its standard output (its errors dropped) or its
// standard error (its output dropped).
inline ToolRun run(const std::string& tool, const std::string& args,
                   const std::filesystem::path& dir = std::filesystem::path(RAZEBROOK_BUILD_DIR),
                   Stream read = Stream::OUT)
{
    std::string command = "cd '";
    command += dir.string();
    command += "' && '";
    command += RAZEBROOK_BUILD_DIR;
    command += "/tools/";
    command += tool;
    command += "' ";
    command += args;
    command += read == Stream::OUT ? " 2>/dev/null" : " 2>&1 >/dev/null";
    ToolRun r;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
    {
        return r;
    }
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
    {
        r.out.append(buffer.data(), n);
    }
    const int status = pclose(pipe);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

inline std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
    {
        out.push_back(line);
    }
    return out;
}

// A file's whole bytes; empty when it cannot be read.
inline std::string read_file(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace razebrook::test
