// The clear in a frozen root stepped through its play tick: the closing beat's length with and without a
// completed challenge, and the operator's whole job 1 with its debris, hold and result words.
#include "dev/yard_bot.h"
#include "game/challenge_banner.h"
#include "game/yard_debris.h"
#include "game/yard_view.h"
#include "game_root.h"
#include "sim/swing_yard.h"

#include <gtest/gtest.h>

namespace razebrook
{
namespace
{

constexpr double TICK = 1.0 / 60.0;

class Clear : public test::GameRoot
{
  protected:
    // Strikes job 1 down through the play tick; the ticks from the clear until the yard stands again.
    int beat_ticks()
    {
        int guard = 0;
        while (!root->in_closing_beat() && guard++ < 4000)
        {
            for (int i = 0; i < root->yard->count(SwingYard::COLUMN) && !root->yard->building->fallen; ++i)
            {
                root->yard->strike(root->yard->target_of(SwingYard::COLUMN, i));
            }
            root->advance(TICK);
        }
        EXPECT_TRUE(root->in_closing_beat());
        int ticks = 0;
        while (root->in_closing_beat() && ticks < 1000)
        {
            root->advance(TICK);
            ++ticks;
        }
        return ticks;
    }
};

TEST_F(Clear, JobOneStruckDownHoldsItsClosingBeatForOnePointFourSeconds)
{
    start(Run::FROZEN);
    const int ticks = beat_ticks();
    EXPECT_NEAR(ticks * TICK, 1.4, 1.5 * TICK);
    EXPECT_FALSE(root->yard->building->fallen); // the next yard stands
    EXPECT_EQ(root->ui()->find_child("ChallengeBanner"), nullptr);
}

TEST_F(Clear, CompletingPillarsHoldsTheBeatLongerAndASecondTallyRaisesNothing)
{
    start(Run::FROZEN);
    root->state.challenge_counts["pillars"] = 24;
    const int ticks = beat_ticks();
    EXPECT_NEAR(ticks * TICK, 2.59, 1.5 * TICK);
    auto* banner = dynamic_cast<ChallengeBanner*>(root->ui()->find_child("ChallengeBanner"));
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->name_label->text(), "BREAK 25 PILLARS");
    EXPECT_EQ(banner->reward_label->text(), "EARNED: COUNTERWEIGHT");
    // The next clear counts pillars again, but the challenge is done: no banner, the short beat.
    banner->hide_now();
    EXPECT_NEAR(beat_ticks() * TICK, 1.4, 1.5 * TICK);
    EXPECT_FALSE(banner->is_visible());
}

TEST_F(Clear, TheOperatorsJobOneThrowsDebrisWithinThePoolAndLeavesItsWords)
{
    start(Run::FROZEN);
    BotMemory mem;
    std::size_t most_debris = 0;
    bool held_stop = false;
    bool words = false;
    bool down_said = false;
    for (int frame = 0; frame < Main::DEV_GUARD_STEPS * 6 && root->yard->job == 1; ++frame)
    {
        root->_bot_step(YardBot::OPERATOR, mem);
        root->advance(TICK);
        most_debris = std::max(most_debris, root->view()->debris_positions().size());
        held_stop = held_stop || root->hitstop() > 0.0;
        if (root->yard->building->fallen && !down_said)
        {
            down_said = true;
            EXPECT_NE(root->hud()->text().find("JOB 1"), std::string::npos) << root->hud()->text();
            EXPECT_NE(root->hud()->text().find("\nDOWN"), std::string::npos) << root->hud()->text();
        }
        if (root->result_held() && !words)
        {
            words = true;
            EXPECT_FALSE(root->result_info().verdict.empty());
            EXPECT_FALSE(root->result_info().wanted.empty());
        }
    }
    ASSERT_EQ(root->yard->job, 2);
    EXPECT_TRUE(words);
    EXPECT_TRUE(down_said);
    EXPECT_TRUE(held_stop);
    EXPECT_GT(most_debris, 0U);
    EXPECT_LE(most_debris, static_cast<std::size_t>(YardDebris::DEBRIS_POOL));
}

} // namespace
} // namespace razebrook
