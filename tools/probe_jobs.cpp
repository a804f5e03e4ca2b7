// Plays every job with the bot policies and prints one table per policy, or traces one job's blows.
// Arguments: cable=METRES|district, bots=POLICY, jobs=A-B|A, trace=JOB[:POLICY] (read in order; a trace
// comes last).
#include "dev/bot_run.h"
#include "dev/probe_text.h"
#include "dev/yard_bot.h"
#include "sim/job.h"
#include "sim/mechanics/angles.h"
#include "sim/swing_yard.h"
#include "sim/tuning_jobs.h"

#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace
{

using namespace razebrook;

// Both limits come from BotRun, so a trace gives up at the same game time that print_table hands
// to BotRun::play.
constexpr double STEP = BotRun::STEP;
constexpr double MOST_SECONDS = BotRun::MOST_SECONDS;
// run_trace checks this at the top of its loop, so after the twelfth let-go it advances one more
// STEP and stops; the rest of that swing is not traced.
constexpr int MOST_LET_GOS = 12;

// by_district wins over a fixed length: s.cable is read only when that flag is off.
double cable_of(const ProbeArgs& s, std::int64_t job)
{
    return s.by_district ? TuningJobs::cable_for(job) : s.cable;
}

// The yard and the bot's memory are built anew for each job, so no damage or aim carries into the
// next row. The score is worked out from the building and swing count as play left them.
void print_table(std::string_view policy, const ProbeArgs& s)
{
    std::printf("%s\n", std::string(policy).c_str());
    std::printf("job floors grid   swings   secs  fall     lot  next-door  buried  stars  pay\n");
    // Both ends are included, so a range whose first and last job are equal plays that one job.
    for (std::int64_t job = s.jobs.first; job <= s.jobs.last; ++job)
    {
        SwingYard yard(job, cable_of(s, job));
        BotMemory mem;
        BotRun::play(policy, yard, mem, MOST_SECONDS);
        const Building& b = *yard.building;
        const ScoreRecord score = Job::score(job, b, yard.swing->swings);
        std::printf("%3" PRId64 " %5d   %dx%d   %6d  %5.0f  %-7s  %-4s %-10s %-6s  %5d  %" PRId64 "\n", job,
                    static_cast<int>(b.spec.floors), static_cast<int>(b.spec.cols),
                    static_cast<int>(b.spec.rows), yard.swing->swings, yard.time,
                    ProbeText::fall_kind(b).c_str(), ProbeText::lot(b).c_str(),
                    ProbeText::next_door(b).c_str(), ProbeText::buried(b).c_str(),
                    static_cast<int>(score.stars), score.pay);
    }
    std::printf("\n");
}

std::string faces_of(const SwingYard& yard)
{
    std::string out;
    for (const HaulPendulum::Face& face : yard.swing->faces)
    {
        // The id is used as an index into targets, so one outside the list, negative ones
        // included, is skipped before it can be read.
        if (face.id < 0 || static_cast<std::size_t>(face.id) >= yard.targets.size())
        {
            continue;
        }
        const YardTarget& t = *yard.targets[static_cast<std::size_t>(face.id)];
        if (!out.empty())
        {
            out += " ";
        }
        out += ProbeText::format("%s%d@%.2f", t.kind == SwingYard::COLUMN ? "c" : "i", t.index, face.x);
    }
    return out;
}

// Plays one job a STEP at a time, with the bot choosing the thumb and two signal handlers printing
// what happens during advance. It returns 0 whichever limit ends the loop.
int run_trace(std::int64_t job, std::string_view policy, const ProbeArgs& s)
{
    SwingYard yard(job, cable_of(s, job));
    BotMemory mem;
    // The handlers hold yard and mem by reference. Both connections are declared after those two,
    // so they are destroyed first on return.
    Connection on_struck = yard.struck.connect(
        [&](int kind, int index, double speed, bool broke)
        {
            const Building& b = *yard.building;
            // The target is the bot's aim at the moment of the blow, which can differ from the
            // index struck; "-" means it had none.
            const std::string aiming =
                mem.target ? ProbeText::format("%d", mem.target->index) : std::string("-");
            const Vec2 lean = b.lean();
            std::printf("%5.1fs swing %d aiming col %s: %s %d at %.1f m/s %s, lean %.2f %s\n", yard.time,
                        yard.swing->swings, aiming.c_str(), kind == SwingYard::COLUMN ? "column" : "infill",
                        index, speed, broke ? "BROKE" : "held", b.lean_share(),
                        ProbeText::format("(%.2f, %.2f)", lean.x, lean.y).c_str());
        });
    Connection on_fell = yard.fell.connect(
        [&](const FallRecord& fall)
        {
            std::printf("fell: %s in_lot=%s neighbours=%s buried=%s\n",
                        fall.kind == Building::PANCAKE ? "pancake" : "topple", fall.in_lot ? "true" : "false",
                        ProbeText::joined(fall.neighbours).c_str(), fall.buried ? "true" : "false");
        });
    // Printed before the first step, so the strengths are those of the untouched building.
    for (const ColumnRecord& c : yard.building->columns)
    {
        std::printf("col row %d col %d at (%.2f, %.2f) kind %d strength %.0f\n", static_cast<int>(c.row),
                    static_cast<int>(c.col), c.x, c.y, static_cast<int>(c.kind), c.strength);
    }
    int let_gos = 0;
    while (!yard.is_cleared && yard.time < MOST_SECONDS && let_gos < MOST_LET_GOS)
    {
        // Read before the bot or the fall can move the thumb, so the comparison below sees a
        // change made by either.
        const bool was_down = yard.thumb_down;
        // After the fall the bot is no longer asked and the thumb is kept up, while the yard goes
        // on advancing until it is cleared or a limit is met. A thumb lifted here counts as a
        // let-go too.
        if (yard.building->fallen)
        {
            yard.touch(false);
        }
        else
        {
            YardBot::step(policy, yard, mem);
        }
        if (was_down && !yard.thumb_down)
        {
            ++let_gos;
            // Without a target both bearings print as 0.00, which is then a filler and not a
            // direction.
            const double wanted = mem.target ? YardBot::aim_bearing(yard, *mem.target) : 0.0;
            const double centre = mem.target ? YardBot::bearing(*mem.target) : 0.0;
            std::printf("%5.1fs let go: slew %.2f deg, wanted %.2f, centre %.2f; faces %s\n", yard.time,
                        Angles::deg(yard.slew), Angles::deg(wanted), Angles::deg(centre),
                        faces_of(yard).c_str());
        }
        // Advancing comes last, so a let-go line shows the time, slew and faces from before the
        // released ball has moved.
        yard.advance(STEP);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const ProbeArgsRead read = ProbeText::read_args(
        "probe_jobs", ProbeText::CABLE_KEY | ProbeText::BOTS_KEY | ProbeText::JOBS_KEY | ProbeText::TRACE_KEY,
        ProbeText::args_of(argc, argv));
    if (!read.ok)
    {
        return ProbeText::refuse(read);
    }
    const ProbeArgs& args = read.args;
    // Zero stands for no trace asked for. A trace returns here, so no table follows it.
    if (args.trace != 0)
    {
        return run_trace(args.trace, args.trace_policy, args);
    }
    // An empty bots value matches every policy in the list; otherwise only the table of the named
    // one is printed.
    for (std::string_view policy : ProbeText::TABLE_POLICIES)
    {
        if (args.bots.empty() || args.bots == policy)
        {
            print_table(policy, args);
        }
    }
    return 0;
}
