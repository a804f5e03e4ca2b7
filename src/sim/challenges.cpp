// Challenge measures and progress lines.
#include "sim/challenges.h"

#include "sim/district_constants.h"

#include <algorithm>

namespace razebrook
{
namespace
{
constexpr std::int64_t THREE_STARS = 3;
} // namespace

std::vector<std::string> Challenges::ids()
{
    std::vector<std::string> out;
    for (const Challenge& c : LIST)
    {
        out.emplace_back(c.id);
    }
    return out;
}

const Challenge* Challenges::get_challenge(std::string_view id)
{
    // Ids are compared exactly, case included. The pointer returned leads into the static LIST, so
    // it stays valid for the whole run and the caller must not free it.
    for (const Challenge& c : LIST)
    {
        if (c.id == id)
        {
            return &c;
        }
    }
    return nullptr;
}

const Challenge* Challenges::for_part(std::string_view part)
{
    for (const Challenge& c : LIST)
    {
        if (c.part == part)
        {
            return &c;
        }
    }
    return nullptr;
}

// "pillars" and "chain" read one job's score, while "hardest" and "stars" recount the whole career
// list, so those two must be kept as a maximum and not added up.
std::int64_t Challenges::measure(std::string_view id, const ScoreRecord& score,
                                 const std::vector<std::int64_t>& stars)
{
    if (id == "pillars")
    {
        return score.pillars;
    }
    if (id == "chain")
    {
        return score.cascade;
    }
    if (id == "hardest")
    {
        std::int64_t districts = 0;
        // A district counts when its last job (7, 14, 21, 28, 35) has three stars.
        for (std::int64_t d = 0; d < DistrictConstants::DISTRICTS; ++d)
        {
            const auto last = static_cast<std::size_t>((d + 1) * DistrictConstants::JOBS_PER_DISTRICT);
            // The length test comes first because the list may be shorter than the campaign: with
            // 10 entries, district 0 reads stars[6], and district 1 would need 14 entries and is
            // passed over.
            if (stars.size() >= last && stars[last - 1] >= THREE_STARS)
            {
                ++districts;
            }
        }
        return districts;
    }
    if (id == "stars")
    {
        return static_cast<std::int64_t>(
            std::count_if(stars.begin(), stars.end(), [](std::int64_t s) { return s >= THREE_STARS; }));
    }
    return 0;
}

std::string Challenges::line(const Challenge& c, std::int64_t count)
{
    std::string out(c.name);
    // A count beyond the goal also reads as done, so 7 against a goal of 5 does not show as "7/5".
    if (count >= c.goal)
    {
        return out + "  DONE";
    }
    return out + "  " + std::to_string(count) + "/" + std::to_string(c.goal);
}

} // namespace razebrook
