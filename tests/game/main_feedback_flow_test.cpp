// The run's changes at the fall and the clear, played through the root: the orbit's side, the score signed
// off, the next job and the result's words.
#include "game/main_feedback.h"
#include "main_run_fixture.h"
#include "sim/job.h"

#include <gtest/gtest.h>

namespace razebrook
{
namespace
{

// Fixture for changes that need a whole root: on_fell is called directly for the orbit, while the
// clear is reached by striking columns and stepping the root.
class FeedbackFlow : public test::RunRoot
{
  protected:
    FeedbackFlow() : RunRoot("main_feedback_flow_tests") {}
};

TEST_F(FeedbackFlow, TheResultsWordsFollowTheScore)
{
    start();
    root->freeze();
    // A braced job still reads as down and keeps its pay. Only the buried row is lost, and its 900
    // becomes 0.
    struct Case
    {
        std::string verdict;
        std::int64_t pay;
        std::string want_verdict;
        bool lost;
        std::int64_t want_pay;
    };
    const Case cases[] = {
        {"DOWN", 1200, "JOB 7 DOWN", false, 1200},
        {"BRACED", 300, "JOB 7 DOWN", false, 300},
        {"BURIED", 900, "BURIED", true, 0},
    };
    for (const Case& c : cases)
    {
        ScoreRecord score;
        score.verdict = c.verdict;
        score.pay = c.pay;
        score.stars = 2;
        score.swings = 5;
        const ResultWords words = root->_result_words(7, score);
        EXPECT_EQ(words.verdict, c.want_verdict) << c.verdict;
        EXPECT_EQ(words.lost, c.lost) << c.verdict;
        EXPECT_EQ(words.pay, c.want_pay) << c.verdict;
        EXPECT_EQ(words.stars, 2) << c.verdict;
        EXPECT_EQ(words.swings, 5) << c.verdict;
    }
}

TEST_F(FeedbackFlow, TheFallStartsTheOrbitOnTheSideAwayFromATopple)
{
    start();
    root->freeze();
    struct Case
    {
        double dir_x;
        double side;
    };
    // The side is 1 only when dir.x is below -0.5; -0.5 itself gives -1, as do a straight drop and
    // a topple toward +x.
    const Case cases[] = {{-1.0, 1.0}, {-0.6, 1.0}, {-0.5, -1.0}, {0.0, -1.0}, {1.0, -1.0}};
    for (const Case& c : cases)
    {
        root->_reset_yard();
        // The thumb goes down first, so the check that the fall lifts it has something to show.
        root->yard->touch(true);
        FallRecord fall;
        fall.dir = Vec2{c.dir_x, 0.0};
        root->feedback().on_fell(fall);
        EXPECT_TRUE(root->in_orbit()) << c.dir_x;
        EXPECT_EQ(root->orbit_side(), c.side) << c.dir_x;
        EXPECT_FALSE(root->camera_home()) << c.dir_x;
        EXPECT_FALSE(root->yard->thumb_down) << c.dir_x;
    }
}

TEST_F(FeedbackFlow, TheClearSignsTheJobOffHoldsItsWordsAndSetsTheNextJobWithoutSaving)
{
    start();
    root->freeze();
    strike_columns();
    // The root is frozen, so time moves only through these calls. The limit makes a building that
    // does not clear fail the assertion below instead of looping on.
    for (int frame = 0; frame < 1200 && !root->in_closing_beat(); ++frame)
    {
        root->advance(test::TICK);
    }
    ASSERT_TRUE(root->in_closing_beat());
    EXPECT_TRUE(root->result_held());
    EXPECT_FALSE(root->in_orbit());
    EXPECT_EQ(root->result_info().verdict, "JOB 1 DOWN");
    EXPECT_EQ(root->result_info().swings, root->last_score().swings);
    // Signing job 1 off moves the career to job 2 in memory, while the save counter stays at 0.
    EXPECT_EQ(root->state.job, 2);
    EXPECT_EQ(root->state.stars_on(1), root->last_score().stars);
    EXPECT_EQ(root->saves_written, 0);
}

} // namespace
} // namespace razebrook
