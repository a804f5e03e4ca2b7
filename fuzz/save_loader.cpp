// libFuzzer target for the save loader: any bytes must load into a sound career without a crash, a sanitizer
// report or an exception, and the loaded career's dictionary form must settle from the second write on.
#include "sim/challenges.h"
#include "sim/save_json.h"
#include "sim/save_state.h"
#include "sim/sim_log.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace
{

using razebrook::SaveState;

void require(bool holds, const char* what)
{
    if (!holds)
    {
        std::fprintf(stderr, "save loader broke an invariant: %s\n", what);
        std::abort();
    }
}

void require_sound(const SaveState& s)
{
    require(s.job >= 1 && s.job <= SaveState::JOB_MAX && s.job_open(s.job),
            "the career stands on an open job");
    for (std::int64_t stars : s.job_stars)
    {
        require(stars >= 0 && stars <= 3, "stars are 0 to 3");
    }
    require(s.salvage >= 0, "the purse is not negative");
    for (double v : {s.volume, s.music_volume, s.sfx_volume, s.ui_volume})
    {
        require(v >= 0.0 && v <= 1.0, "volumes are within 0 to 1");
    }
    for (const auto& [id, count] : s.challenge_counts)
    {
        const razebrook::Challenge* challenge = razebrook::Challenges::get_challenge(id);
        require(challenge && count >= 0 && count <= challenge->goal,
                "challenge counts are within their goals");
    }
    require(s.ledger.size() <= SaveState::LEDGER_MAX, "the book holds at most 500 rows");
    require(s.progress->entries().size() == 9, "the catalogue holds the nine parts");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Declined newer saves warn once per input; the run's output stays readable without them.
    razebrook::SimLog::set_sink([](razebrook::SimLog::Level, std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const nlohmann::json document = razebrook::SaveJson::parse(text);
    const razebrook::SaveStateRead read = SaveState::from_dict(document);
    require_sound(read.state);
    const nlohmann::json first = read.state.to_dict();
    const SaveState again =
        SaveState::from_dict(razebrook::SaveJson::parse(razebrook::SaveJson::dump(first))).state;
    require_sound(again);
    const nlohmann::json second = again.to_dict();
    require(SaveState::from_dict(second).state.to_dict() == second, "the second write is a fixed point");
    return 0;
}
