// Plays every job with a hand that lets go as soon as the operator would haul, and prints one row a job.
// Argument: jobs=A-B or one job (default 1-35).
#include "dev/bot_run.h"
#include "dev/probe_text.h"
#include "dev/yard_bot.h"
#include "sim/job.h"
#include "sim/swing_yard.h"
#include "sim/tuning_jobs.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace
{

using namespace razebrook;

constexpr double MOST_FLIGHT = 20.0;   // s a released ball may take to come home
constexpr double HOME_AFTER = 1.0;     // s after a release before a locked ball counts as home
constexpr double FORGOTTEN_T = -100.0; // a watch begun long ago, so the policy aims at once

void play(std::int64_t job)
{
    SwingYard yard(job, TuningJobs::cable_for(job));
    BotMemory mem;
    bool flying = false;
    int releases = 0;
    int late = 0;
    double released_at = 0.0;
    while (!yard.is_cleared && yard.time < BotRun::MOST_SECONDS)
    {
        if (yard.building->fallen)
        {
            if (yard.thumb_down)
            {
                yard.touch(false);
            }
        }
        else if (!flying)
        {
            YardBot::step(YardBot::OPERATOR, yard, mem);
            if (mem.phase == "haul")
            {
                yard.lift();
                if (!yard.swing->locked || yard.swing->holding)
                {
                    ++releases;
                    released_at = yard.time;
                    flying = true;
                }
                else
                {
                    mem.phase = "watch";
                    mem.t = FORGOTTEN_T;
                }
            }
        }
        else
        {
            const double out_for = yard.time - released_at;
            const bool home = yard.swing->locked && out_for > HOME_AFTER;
            if (home || out_for >= MOST_FLIGHT)
            {
                if (!home)
                {
                    ++late;
                }
                mem.phase = "watch";
                mem.t = FORGOTTEN_T;
                flying = false;
            }
        }
        yard.advance(BotRun::STEP);
    }
    const Building& b = *yard.building;
    const ScoreRecord score = Job::score(job, b, yard.swing->swings);
    std::printf("%3" PRId64 " %5d %5d   %dx%d   %6d  %5.0f  %-7s  %-7s  %-4s %-10s %-6s  %5d  %" PRId64
                "  %d\n",
                job, static_cast<int>(TuningJobs::district_of(job)), static_cast<int>(b.spec.floors),
                static_cast<int>(b.spec.cols), static_cast<int>(b.spec.rows), releases, yard.time,
                yard.is_cleared ? "yes" : "NO", ProbeText::fall_kind(b).c_str(), ProbeText::lot(b).c_str(),
                ProbeText::next_door(b).c_str(), ProbeText::buried(b).c_str(), static_cast<int>(score.stars),
                score.pay, late);
}

} // namespace

int main(int argc, char** argv)
{
    const ProbeArgsRead read =
        ProbeText::read_args("probe_hand", ProbeText::JOBS_KEY, ProbeText::args_of(argc, argv));
    if (!read.ok)
    {
        return ProbeText::refuse(read);
    }
    std::printf(
        "job district floors grid  releases  secs  cleared  fall     lot  next-door  buried  stars  pay  "
        "home-late\n");
    for (std::int64_t job = read.args.jobs.first; job <= read.args.jobs.last; ++job)
    {
        play(job);
    }
    return 0;
}
