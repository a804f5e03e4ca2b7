// Job cards and the scoring of a landed building: verdict, stars, pay, docking, salvage, rival and events.
#include "sim/job.h"

#include "sim/lap_pick.h"
#include "sim/tuning.h"
#include "sim/tuning_jobs.h"

#include <algorithm>
#include <cmath>

namespace razebrook
{

namespace
{
// A part that is missing from the map counts as rung 0, so callers need no check for parts the
// player lacks.
int rung_of(const std::map<std::string, int>& parts, const std::string& id)
{
    const auto it = parts.find(id);
    return it == parts.end() ? 0 : it->second;
}

bool contains(const std::vector<std::string>& list, const std::string& item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

// A fee share made whole, halves away from zero (the amounts are never negative).
std::int64_t whole(double amount) { return static_cast<std::int64_t>(std::llround(amount)); }

std::int64_t broken_columns(const Building& b)
{
    return std::count_if(b.columns.begin(), b.columns.end(), [](const auto& c) { return c.broken; });
}
} // namespace

std::int64_t Job::_pick(std::int64_t n, std::int64_t salt, std::int64_t size, std::int64_t stride)
{
    return lap_pick(n, salt, size, stride);
}

JobCard Job::describe(std::int64_t job)
{
    JobCard card;
    card.job = job;
    // The pick is used as an unchecked index, so it must lie in 0 to size - 1; a negative one
    // would become a huge index in the cast.
    card.client = std::string(
        CLIENTS[static_cast<std::size_t>(_pick(job, CLIENT_SALT, CLIENTS.size(), CLIENT_STRIDE))]);
    card.line =
        std::string(LINES[static_cast<std::size_t>(_pick(job, LINE_SALT, LINES.size(), LINE_STRIDE))]);
    card.mark = TuningJobs::swing_mark_for(job);
    card.fee = TuningJobs::job_fee_for(job);
    return card;
}

// The struck neighbours come in as a separate list, so score() can ask for a board before any hits
// are counted.
RivalBoard Job::rival_result(std::int64_t job, const Building& b, std::int64_t swings,
                             const std::vector<std::string>& hit)
{
    RivalBoard board;
    board.side = TuningJobs::rival_side_for(job);
    board.on = !board.side.empty();
    board.finish = TuningJobs::rival_finish_for(job);
    board.pieces = b.rival_pieces;
    if (!board.on)
    {
        return board;
    }
    const bool rival_hit = contains(hit, board.side);
    if (rival_hit)
    {
        const std::int64_t fee = TuningJobs::job_fee_for(job);
        // Shown on the board only: score() never subtracts it, as the rival's side is already one
        // of the houses in its docking.
        board.fine = std::min(fee, whole(static_cast<double>(fee) * TuningJobs::NEIGHBOUR_DOCK));
    }
    const bool clean = b.fallen && b.rival_pieces == 0 && !rival_hit && !b.fall.buried;
    // The finish itself still wins: with a finish of 5, 5 swings win and 6 lose.
    board.win = clean && swings <= board.finish;
    board.bonus = board.win ? TuningJobs::rival_bonus_for(job) : 0;
    return board;
}

// Reads stars, swings, mark, lot and neighbours from the record, so score() must fill those in
// first.
std::vector<std::string> Job::_events_of(std::int64_t job, const ScoreRecord& s)
{
    std::vector<std::string> out;
    if (job == 2)
    {
        out.emplace_back("job_2");
    }
    if (s.stars == 3 && TuningJobs::district_of(job) == 1)
    {
        out.emplace_back("rail_stars");
    }
    out.emplace_back(s.swings <= s.mark ? "within_count" : "over_mark");
    if (s.in_lot && s.neighbours.empty())
    {
        out.emplace_back("clean_lot");
    }
    return out;
}

ScoreRecord Job::score(std::int64_t job, const Building& b, std::int64_t swings,
                       const std::map<std::string, int>& parts)
{
    const std::int64_t fee = TuningJobs::job_fee_for(job);
    const std::int64_t mark = TuningJobs::swing_mark_for(job);
    const int net = rung_of(parts, "net");

    ScoreRecord s;
    s.verdict = std::string(STANDING);
    s.fee = fee;
    s.mark = mark;
    s.swings = swings;
    // Provisional board with no hits, kept when the building stands or buries the cab; a normal
    // fall replaces it below, once the neighbours are known.
    s.rival = rival_result(job, b, swings, {});
    if (!b.fallen)
    {
        return s;
    }
    s.pillars = broken_columns(b);
    s.in_lot = b.fall.in_lot;
    s.neighbours = b.fall.neighbours;

    if (b.fall.buried)
    {
        s.events = {"buried"};
        const double share = Tuning::cab_pay_share(rung_of(parts, "cab"));
        // Without a paying cab rung the record keeps its default pay and stars and is not signed
        // off.
        if (share <= 0.0)
        {
            s.verdict = std::string(BURIED);
            return s;
        }
        s.verdict = std::string(BRACED);
        s.signed_off = true;
        s.stars = 1;
        s.pay = whole(static_cast<double>(fee) * share);
        // Taken as the remainder so that pay and docking add up to the fee: a fee of 1001 at a
        // share of 0.5 pays 501 and docks 500.
        s.docked = fee - s.pay;
        s.salvage = Tuning::salvage_from_job(s.pay, net);
        return s;
    }

    s.verdict = std::string(DOWN);
    s.signed_off = true;
    const bool clean = s.in_lot && s.neighbours.empty();
    // With a mark of 4, a clean fall earns 3 stars at 4 swings and 2 at 5; a fall that isn't clean
    // earns 1 at any count.
    s.stars = clean ? (swings <= mark ? 3 : 2) : 1;
    const auto houses = static_cast<double>(s.neighbours.size());
    // Docking grows per house but stops at the fee, so pay can't go negative.
    s.docked = std::min(fee, whole(static_cast<double>(fee) * TuningJobs::NEIGHBOUR_DOCK * houses));
    s.pay = fee - s.docked;
    s.rival = rival_result(job, b, swings, s.neighbours);
    if (s.rival.win)
    {
        // Added after docking, so pay can exceed the fee, and the salvage below is worked out from
        // the raised pay.
        s.pay += s.rival.bonus;
    }
    s.salvage = Tuning::salvage_from_job(s.pay, net) + Tuning::cascade_salvage(s.pay, b.best_chain);
    s.cascade = b.best_chain;
    s.events = _events_of(job, s);
    return s;
}

} // namespace razebrook
