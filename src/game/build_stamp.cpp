// The stamp's values come from the header the build writes; only this file and the changelog include it, so
// a new commit recompiles two small files.
#include "game/build_stamp.h"

#include "engine/platform/os.h"
#include "game/changelog.h"
#include "razebrook_stamp.h"

namespace razebrook
{

const std::string_view BuildStamp::HEAD = RAZEBROOK_STAMP_HEAD;
const std::string_view BuildStamp::VERSION = RAZEBROOK_STAMP_VERSION;

std::string BuildStamp::built() { return Os::build_kind(); }

std::string BuildStamp::line()
{
    return "v" + std::string(Changelog::VERSION) + " | " + std::string(HEAD) + " | " + built();
}

nlohmann::ordered_json BuildStamp::constants()
{
    return nlohmann::ordered_json{{"HEAD", std::string(HEAD)}, {"VERSION", std::string(VERSION)}};
}

} // namespace razebrook
