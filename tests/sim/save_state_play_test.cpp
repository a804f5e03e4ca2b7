// A headless run of the game's road for one job: the yard plays job 1 to its clear, the career claims the
// yard's events as they come, then scores, signs off, claims the score's events, tallies challenges, writes
// its dictionary form and reads the same career back.
#include "sim/job.h"
#include "sim/save_json.h"
#include "sim/save_state.h"
#include "sim/swing_yard.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace razebrook
{
namespace
{

constexpr double STEP = 1.0 / 60.0;

TEST(SaveStatePlay, JobOnePlayedToItsClearIsBankedAndReadBackAsTheSameCareer)
{
    SaveState state;
    SwingYard yard(state.job, 0.0, state.loadout());
    std::vector<SaveState::Row> toasts;
    std::vector<SaveState::Row> news;
    std::vector<SaveState::Row> banner;
    std::vector<std::string> reported;
    ScoreRecord score;
    int clears = 0;

    // As the game's feedback does: each reported event is claimed at once, and the clear is scored, signed
    // off, claimed and tallied in that order, from inside the yard's step.
    Connection on_report = yard.reported.connect(
        [&](const std::string& event)
        {
            reported.push_back(event);
            for (SaveState::Row& row : state.claim_events({event}))
            {
                toasts.push_back(std::move(row));
            }
        });
    const std::int64_t played = state.job;
    Connection on_clear = yard.cleared.connect(
        [&]
        {
            ++clears;
            score = Job::score(played, *yard.building, yard.swing->swings, state.loadout());
            ASSERT_TRUE(state.sign_off(played, score));
            news = state.claim_events(score.events);
            banner = state.tally_challenges(score);
            news.insert(news.end(), banner.begin(), banner.end());
        });

    // One real throw into the front bay, then the four columns by strikes, then the yard runs to its clear.
    yard.touch(true);
    yard.lift();
    int steps = 0;
    while (!yard.targets[0]->down && steps < 240)
    {
        yard.advance(STEP);
        ++steps;
    }
    ASSERT_TRUE(yard.targets[0]->down);
    for (int column = 0; column < yard.count(SwingYard::COLUMN) && !yard.building->fallen; ++column)
    {
        yard.strike(yard.target_of(SwingYard::COLUMN, column));
        for (int i = 0; i < 10; ++i)
        {
            yard.advance(STEP);
        }
    }
    ASSERT_TRUE(yard.building->fallen);
    while (!yard.is_cleared && steps < 2000)
    {
        yard.advance(STEP);
        ++steps;
    }
    ASSERT_TRUE(yard.is_cleared);
    ASSERT_EQ(clears, 1);

    // The job was scored and banked.
    EXPECT_EQ(score.verdict, "DOWN");
    ASSERT_TRUE(score.signed_off);
    EXPECT_EQ(score.stars, 3);
    EXPECT_EQ(reported, (std::vector<std::string>{"one_strike", "pancake"}));
    EXPECT_EQ(score.events, (std::vector<std::string>{"within_count", "clean_lot"}));
    EXPECT_EQ(state.job, 2);
    EXPECT_EQ(state.stars_on(1), 3);
    EXPECT_EQ(state.sites_cleared, 1);
    EXPECT_EQ(state.ledger, (std::vector<SaveState::LedgerRow>{{1, score.pay}}));
    EXPECT_EQ(state.best_rubble, score.pay);
    EXPECT_EQ(state.salvage, score.salvage);
    EXPECT_GT(state.salvage, 0);

    // The yard's events found the ball and the net, and the pancake earned the ball's top at once; the
    // score's found the winch and the lamp. Only the earned top is announced.
    EXPECT_EQ(toasts, (std::vector<SaveState::Row>{{"ball", "EARNED: THE TOP OF HEAVIER BALL"}}));
    EXPECT_TRUE(news.empty());
    EXPECT_TRUE(banner.empty());
    EXPECT_EQ(state.progress->level_of("ball"), 3);
    for (const char* found : {"net", "winch", "lamp"})
    {
        EXPECT_EQ(state.progress->state_of(found), MechProgress::STATE_UNLOCKED) << found;
        EXPECT_EQ(state.progress->level_of(found), 0) << found;
    }
    EXPECT_EQ(state.challenge_count("pillars"), score.pillars);
    EXPECT_EQ(state.challenge_count("chain"), score.cascade);
    EXPECT_EQ(state.challenge_count("stars"), 1);

    // Written as the save file's text and read back: the same career, and the next yard gets the same rungs.
    const std::string text = SaveJson::dump(state.to_dict());
    const SaveStateRead read = SaveState::from_dict(SaveJson::parse(text));
    ASSERT_EQ(read.status, SaveStateRead::Status::READ);
    EXPECT_EQ(read.state, state);
    EXPECT_EQ(read.state.to_dict(), state.to_dict());
    EXPECT_EQ(read.state.loadout(), state.loadout());
    SwingYard next(read.state.job, 0.0, read.state.loadout());
    EXPECT_EQ(next.job, 2);
    EXPECT_EQ(next.rung("ball"), 3);
}

} // namespace
} // namespace razebrook
