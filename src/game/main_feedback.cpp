// The fall starts the orbit; the clear scores the job, signs it off and holds the result's words.
#include "game/main_feedback.h"

#include "engine/platform/log.h"
#include "game/main.h"
#include "game/stand_in_shell.h"
#include "sim/job.h"
#include "sim/swing_yard.h"

namespace razebrook
{

void MainFeedback::on_fell(const FallRecord& f)
{
    m._release_thumb();
    m._orbit = 0.0;
    m._orbit_side = f.dir.x < -0.5 ? 1.0 : -1.0; // a topple toward -x is watched from the right
    m._home = false;
}

void MainFeedback::on_cleared()
{
    m._run_ended = true;
    m._release_thumb();
    m._interlude = Main::INTERLUDE_SECONDS;
    m._orbit = -1.0;
    m._home = false;
    const std::int64_t played = m.yard->job;
    m._score = Job::score(played, *m.yard->building, m.yard->swing->swings, m.state.loadout());
    (void)m.state.sign_off(played, m._score); // a buried crane is not signed off: the job stays
    m._job = m.state.job;
    m._result = result_words(played, m._score);
    if (m.shell() != nullptr)
    {
        m.shell()->sync();
    }
}

ResultWords MainFeedback::result_words(std::int64_t played, const ScoreRecord& score)
{
    ResultWords words;
    words.lost = score.verdict == Job::BURIED;
    words.verdict =
        words.lost ? std::string(Job::BURIED) : format_text("JOB %lld DOWN", static_cast<long long>(played));
    words.stars = score.stars;
    words.pay = words.lost ? 0 : score.pay;
    words.swings = score.swings;
    return words;
}

} // namespace razebrook
