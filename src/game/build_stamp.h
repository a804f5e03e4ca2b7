// Which build this is: the commit it was made from, the version, and the one-line build stamp that the More
// page shows at its foot and crash reports carry.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace razebrook
{

class BuildStamp
{
  public:
    // The commit of the source the build was made from: seven lower-case hexadecimal digits.
    static const std::string_view HEAD;
    // The version, the same as Changelog::VERSION.
    static const std::string_view VERSION;

    // "debug" or "release", as the engine was built.
    [[nodiscard]] static std::string built();
    // "v%s | %s | %s": the version, the commit and the build kind.
    [[nodiscard]] static std::string line();
    // The stamp's named constants, {"HEAD", "VERSION"}, for the menu kit's build notes; no BUILT_AT, so the
    // notes and the frame counter stay off in every build of the game.
    [[nodiscard]] static nlohmann::ordered_json constants();
};

} // namespace razebrook
