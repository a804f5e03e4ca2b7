// The crane parts' rung tables and the shop's words for them.
#include "sim/tuning_parts.h"

#include "sim/tuning.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace razebrook::tuning_parts
{

namespace
{
// Looks up what each rung of a crane part sets, and words it for the shop. Accessors returning a
// double go through at_rung, which clamps the rung into its table, so an out-of-range rung reads
// as the nearest end. rung_words clamps against part_max_level and then calls those same
// accessors, so the text follows the tables. Array sizes come from the top-level constants:
// raising a top level without adding a value still compiles and leaves 0.0 as the last entry.
constexpr std::int64_t BALL_MAX_LEVEL = Tuning::BALL_MAX_LEVEL;
constexpr std::int64_t PEAR_MAX_LEVEL = 2;
constexpr std::int64_t JIB_MAX_LEVEL = 2;
constexpr std::int64_t LAMP_MAX_LEVEL = 2;

constexpr std::array<double, CABLE_MAX_LEVEL + 1> CABLE_BY_RUNG = {4.0, 4.4, 4.8, 5.1};
constexpr std::array<double, BALL_MAX_LEVEL + 1> BALL_MASS_BY_RUNG = {1000.0, 1100.0, 1200.0, 1300.0};
constexpr std::array<double, COUNTERWEIGHT_MAX_LEVEL + 1> COUNTERWEIGHT_BY_RUNG = {13.5, 15.5, 18.0};
constexpr std::array<double, WINCH_MAX_LEVEL + 1> WINCH_BY_RUNG = {3.5, 3.75, 3.95};
constexpr std::array<double, WINCH_MAX_LEVEL + 1> WINCH_RETURN_BY_RUNG = {1.0, 1.25, 1.5};
// Works as a trade with PEAR_HARD_LOSS: at rung 2 soft targets cost 0.55 of the base loss, while
// hard ones cost 1.3 times theirs.
constexpr std::array<double, PEAR_MAX_LEVEL + 1> PEAR_SOFT_LOSS = {1.0, 0.75, 0.55};
constexpr std::array<double, PEAR_MAX_LEVEL + 1> PEAR_HARD_LOSS = {1.0, 1.15, 1.3};
// Each jib rung adds one luffing position to the ones before it.
constexpr std::array<double, JIB_MAX_LEVEL + 1> JIB_LUFF = {0.0, 0.7, 1.4};
constexpr std::array<double, NET_MAX_LEVEL + 1> NET_SALVAGE_BY_RUNG = {1.0, 1.1, 1.3};
constexpr std::array<double, CAB_MAX_LEVEL + 1> CAB_PAY_BY_RUNG = {0.0, 0.5, 0.75};

// part_max_level searches by name, so the order here is free, but each id must match its spelling
// in PART_IDS.
constexpr std::array<PartRung, 9> MAX_LEVELS = {{{"cable", CABLE_MAX_LEVEL},
                                                 {"ball", BALL_MAX_LEVEL},
                                                 {"counterweight", COUNTERWEIGHT_MAX_LEVEL},
                                                 {"winch", WINCH_MAX_LEVEL},
                                                 {"pear", PEAR_MAX_LEVEL},
                                                 {"jib", JIB_MAX_LEVEL},
                                                 {"lamp", LAMP_MAX_LEVEL},
                                                 {"net", NET_MAX_LEVEL},
                                                 {"cab", CAB_MAX_LEVEL}}};

// With the four cable values, rung -1 gives 4.0 and rung 9 gives 5.1. The table needs at least one
// entry, or the clamp bounds would cross.
template <std::size_t N> double at_rung(const std::array<double, N>& table, std::int64_t rung)
{
    const auto top = static_cast<std::int64_t>(N) - 1;
    return table[static_cast<std::size_t>(std::clamp<std::int64_t>(rung, 0, top))];
}

// The format must hold exactly one conversion, for a double. Text past 63 characters is cut off.
std::string printed(const char* format, double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// A real printed as a whole number, rounded halves away from zero.
std::string printed_whole(const char* format, double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, static_cast<long long>(std::llround(value)));
    return buffer;
}
} // namespace

// Stops the build when a part is added to one list only. It compares counts, not names.
static_assert(PART_IDS.size() == MAX_LEVELS.size());

std::int64_t part_max_level(std::string_view id)
{
    for (const PartRung& entry : MAX_LEVELS)
    {
        if (entry.part == id)
        {
            return entry.rung;
        }
    }
    // For an unknown id, this 0 makes rung_words clamp to rung 0 and fall through to its empty
    // string.
    return 0;
}

double cable_at(std::int64_t rung) { return at_rung(CABLE_BY_RUNG, rung); }

double ball_mass_at(std::int64_t rung) { return at_rung(BALL_MASS_BY_RUNG, rung); }

double counterweight_at(std::int64_t rung) { return at_rung(COUNTERWEIGHT_BY_RUNG, rung); }

double winch_at(std::int64_t rung) { return at_rung(WINCH_BY_RUNG, rung); }

double winch_return_at(std::int64_t rung) { return at_rung(WINCH_RETURN_BY_RUNG, rung); }

double pear_soft_loss(std::int64_t rung) { return at_rung(PEAR_SOFT_LOSS, rung); }

double pear_hard_loss(std::int64_t rung) { return at_rung(PEAR_HARD_LOSS, rung); }

std::vector<double> jib_positions(std::int64_t rung)
{
    // Rung 0 gives one position and rung 2 gives three. The list is never empty, which rung_words
    // relies on when it calls back().
    const auto count = static_cast<std::size_t>(std::clamp<std::int64_t>(rung, 0, JIB_MAX_LEVEL)) + 1;
    return {JIB_LUFF.begin(), JIB_LUFF.begin() + static_cast<std::ptrdiff_t>(count)};
}

// The lamp needs no clamp: rung 2 or more passes both lamp tests, and a negative rung passes
// neither.
bool lamp_shows_paths(std::int64_t rung) { return rung >= 1; }

bool lamp_shows_strength(std::int64_t rung) { return rung >= 2; }

double net_salvage_gain(std::int64_t level) { return at_rung(NET_SALVAGE_BY_RUNG, level); }

double cab_pay_share(std::int64_t rung) { return at_rung(CAB_PAY_BY_RUNG, rung); }

std::string rung_words(std::string_view id, std::int64_t rung)
{
    const std::int64_t r = std::clamp<std::int64_t>(rung, 0, part_max_level(id));
    if (id == "cable")
    {
        return printed("reach %.1f m", cable_at(r));
    }
    if (id == "ball")
    {
        return printed_whole("ball %lld kg", ball_mass_at(r));
    }
    if (id == "counterweight")
    {
        return printed("tracks lift at %.1f", counterweight_at(r));
    }
    if (id == "winch")
    {
        // A higher gain shortens the time: 1.8 s at rung 0, 1.44 printed as 1.4 at rung 1, and 1.2
        // at rung 2.
        return printed("ball home in %.1f s", 1.8 / winch_return_at(r));
    }
    if (id == "pear")
    {
        return printed_whole("blockwork takes %lld%%", pear_soft_loss(r) * 100.0);
    }
    if (id == "jib")
    {
        // The positions ascend, so the last one is the highest.
        return printed("tip up to %.1f m", jib_positions(r).back());
    }
    if (id == "lamp")
    {
        // Strength is tested first because a rung that shows strength also passes the paths test.
        if (lamp_shows_strength(r))
        {
            return "shows paths and strength";
        }
        return lamp_shows_paths(r) ? "shows load paths" : "lamp off";
    }
    if (id == "net")
    {
        return printed_whole("salvage %lld%%", net_salvage_gain(r) * 100.0);
    }
    if (id == "cab")
    {
        return printed_whole("pays %lld%% if buried", cab_pay_share(r) * 100.0);
    }
    return "";
}

} // namespace razebrook::tuning_parts
