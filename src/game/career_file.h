// The career's save file: read whole, written whole, and a save that cannot be used is moved aside with its
// bytes intact rather than overwritten. The newest three of each kind kept aside stay; older ones go.
#pragma once

#include "engine/platform/file_status.h"
#include "sim/save_state.h"

#include <array>
#include <string>
#include <string_view>

namespace razebrook
{

enum class CareerStatus
{
    MISSING,    // no save: a fresh career
    READ,       // the save was read, each field falling back alone
    KEPT_ASIDE, // the save did not parse or is newer: moved aside, a fresh career
    HELD, // the save could neither be read nor moved: a fresh career, and the file is never written over
};

struct CareerRead
{
    CareerStatus status = CareerStatus::MISSING;
    SaveState state;
    std::string kept_as; // where a save kept aside now lies
};

struct KeptAside
{
    FileStatus status = FileStatus::MISSING;
    std::string path; // the new path, when moved
};

class CareerFile
{
  public:
    // Why a save is kept aside; each is the middle word of the name it is kept under.
    static constexpr std::array<std::string_view, 3> WHYS = {"unreadable", "newer", "bootloop"};
    static constexpr int KEEP_ASIDE_MAX = 3;
    // Names tried when saves were kept aside for the same reason within one second.
    static constexpr int NAME_TRIES = 100;

    [[nodiscard]] static CareerRead read(std::string_view path);
    // The save's JSON text, written whole; UNWRITABLE for a save held for this run.
    static FileStatus write(std::string_view path, const SaveState& state);
    // Renames the file to "<name>.<why>.<UTC YYYYMMDDTHHMMSS>" (with ".2", ".3" ... rather than replace
    // one), keeps the newest KEEP_ASIDE_MAX of that why, and writes a crash report naming it.
    static KeptAside keep_aside(std::string_view path, std::string_view why);
    // Forgets the saves held for the run (tests).
    static void reset_class_state();
};

} // namespace razebrook
