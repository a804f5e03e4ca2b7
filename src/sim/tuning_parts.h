// The crane parts' tables: ids, top rungs, what each rung sets, the shop's words for a rung, and which
// events find a part or earn its top rung. Reached through the Tuning facade.
#pragma once

#include "sim/district_constants.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace razebrook
{

// An event or condition id and the part it names.
struct IdToPart
{
    std::string_view id;
    std::string_view part;
    bool operator==(const IdToPart&) const = default;
};

// A part id and a rung of it.
struct PartRung
{
    std::string_view part;
    std::int64_t rung = 0;
    bool operator==(const PartRung&) const = default;
};

namespace tuning_parts
{

// The parts in catalogue order.
inline constexpr std::array<std::string_view, 9> PART_IDS = {
    "cable", "ball", "counterweight", "winch", "pear", "jib", "lamp", "net", "cab"};

inline constexpr std::int64_t CABLE_MAX_LEVEL = 3;
inline constexpr std::int64_t COUNTERWEIGHT_MAX_LEVEL = 2;
inline constexpr std::int64_t WINCH_MAX_LEVEL = 2;
inline constexpr std::int64_t NET_MAX_LEVEL = 2;
inline constexpr std::int64_t CAB_MAX_LEVEL = 2;

// Factor on how far the crane rocks under the swing's load, by counterweight rung.
inline constexpr std::array<double, COUNTERWEIGHT_MAX_LEVEL + 1> ROCK_BY_RUNG = {1.0, 0.8, 0.6};

// The cable rung each district is laid out for.
inline constexpr std::array<std::int64_t, DistrictConstants::DISTRICTS> DISTRICT_RUNG =
    DistrictConstants::DISTRICT_RUNG;

// Events of play that find a part.
inline constexpr std::array<IdToPart, 9> EVENT_FINDS = {{{"job_2", "cable"},
                                                         {"one_strike", "ball"},
                                                         {"tracks_lift", "counterweight"},
                                                         {"buried", "cab"},
                                                         {"rail_stars", "jib"},
                                                         {"within_count", "winch"},
                                                         {"over_mark", "pear"},
                                                         {"clean_lot", "lamp"},
                                                         {"pancake", "net"}}};

// Conditions that gift a part; each gifts a different one.
inline constexpr std::array<IdToPart, 4> GIFT_FOR_CONDITION = {
    {{"within_count", "winch"}, {"over_mark", "pear"}, {"clean_lot", "lamp"}, {"pancake", "net"}}};

// Top rungs that are earned and never sold.
inline constexpr std::array<PartRung, 6> FEAT_RUNG = {
    {{"cable", 3}, {"ball", 3}, {"counterweight", 2}, {"winch", 2}, {"lamp", 2}, {"net", 2}}};

// Events that earn a part's feat rung.
inline constexpr std::array<IdToPart, 2> EVENT_FEATS = {{{"back_first", "cable"}, {"pancake", "ball"}}};

// Top rung of a part; 0 for an id that is not a part's.
std::int64_t part_max_level(std::string_view id);

// Each accessor clamps the rung to 0 .. the part's top rung.
double cable_at(std::int64_t rung);         // m of cable
double ball_mass_at(std::int64_t rung);     // kg
double counterweight_at(std::int64_t rung); // metres of the bare ball's weight the tracks hold
double winch_at(std::int64_t rung);         // m/s at which the drum's pull fades out
double winch_return_at(std::int64_t rung);  // gain of the ball's return to rest
double pear_soft_loss(std::int64_t rung);   // factor on the energy lost in soft targets
double pear_hard_loss(std::int64_t rung);   // factor on the energy lost on hard targets
// Luffing positions, metres added to the base tip height.
std::vector<double> jib_positions(std::int64_t rung);
bool lamp_shows_paths(std::int64_t rung);
bool lamp_shows_strength(std::int64_t rung);
double net_salvage_gain(std::int64_t level); // factor on a job's salvage
double cab_pay_share(std::int64_t rung);     // share of the fee paid when the crane is buried

// The shop's words for a rung ("reach 4.4 m"); empty for an id that is not a part's.
std::string rung_words(std::string_view id, std::int64_t rung);

} // namespace tuning_parts

} // namespace razebrook
