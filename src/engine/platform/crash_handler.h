// Crash capture in two phases. In the signal handler only async-signal-safe calls run: a header formatted
// beforehand, the context the game refreshes each frame (a fixed-size buffer) and the raw return addresses
// go to a side file, then the process exits. The next start folds that file in through ordinary code and
// turns the addresses into functions and source lines (debug builds).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace razebrook
{

struct CrashFrame
{
    std::uint64_t address = 0;
    std::string module;       // the executable or library it lies in, "" when unknown
    std::uint64_t offset = 0; // the address inside that module
    std::string function;     // "" when not symbolised
    std::string source;
    int line = 0;

    bool operator==(const CrashFrame&) const = default;
};

struct CrashRecord
{
    int signal = 0;      // the signal that killed the run; 0 for std::terminate
    std::string reason;  // "SIGSEGV", "std::terminate: ...", ...
    std::string header;  // what the game formatted beforehand (build line, device)
    std::string context; // the game's context text at the crash
    std::vector<CrashFrame> frames;

    bool operator==(const CrashRecord&) const = default;
};

class CrashHandler
{
  public:
    static constexpr std::size_t HEADER_BYTES = 2048;
    static constexpr std::size_t CONTEXT_BYTES = 2048;
    static constexpr std::size_t MODULE_BYTES = 32768;
    // Frames the handler writes, and the most the next start reads back from a side file.
    static constexpr std::size_t MAX_FRAMES = 64;
    static constexpr int EXIT_CODE_BASE = 128; // the process exits with 128 + the signal's number

    // Installs the handlers for SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT and std::terminate;
    // false when the side file's path is too long.
    static bool install(const std::filesystem::path& side_file);
    static void uninstall();
    [[nodiscard]] static bool installed();
    // Text written at the top of the side file (truncated to HEADER_BYTES).
    static void set_header(std::string_view text);
    // What the game is doing now (truncated to CONTEXT_BYTES); safe to call every frame.
    static void set_context(std::string_view text);
    // Notes the libraries loaded since install, so their addresses can be told apart.
    static void refresh_modules();
    // Writes the side file from ordinary code (std::terminate takes this path).
    static void write_side_file(int signal, std::string_view reason);

    // The call stack of the caller from ordinary code, innermost first, leaving out this function and
    // `skip` more frames; symbolised when asked (functions and source lines need a debug build's data).
    [[nodiscard]] static std::vector<CrashFrame> current_stack(int skip, bool symbolise);

    // Reads and deletes a side file left by a crashed run, keeping its first MAX_FRAMES frames; nullopt when
    // there is none, it is unreadable or it is no regular file.
    // With `symbolise`, each frame gets its function and source line from the module's debug data.
    [[nodiscard]] static std::optional<CrashRecord> collect(const std::filesystem::path& side_file,
                                                            bool symbolise);
};

} // namespace razebrook
