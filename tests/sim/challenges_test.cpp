// The four challenges: their table, measures of a job's score and the progress lines.
#include "sim/challenges.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace razebrook
{
namespace
{

// ids() is compared as a whole ordered vector, so adding, dropping or reordering a challenge fails
// here. The other tests in this file dereference get_challenge for known ids, which this one
// proves not to be null.
TEST(Challenges, ListsFourChallengesInOrder)
{
    EXPECT_EQ(Challenges::ids(), (std::vector<std::string>{"pillars", "chain", "hardest", "stars"}));
    const Challenge* pillars = Challenges::get_challenge("pillars");
    ASSERT_NE(pillars, nullptr);
    EXPECT_EQ(*pillars, (Challenge{"pillars", "Break 25 pillars", 25, "counterweight", "add"}));
    // An unknown id and an empty id both give null, not a default entry, so a caller must check
    // before it dereferences.
    EXPECT_EQ(Challenges::get_challenge("boom"), nullptr);
    EXPECT_EQ(Challenges::get_challenge(""), nullptr);
}

TEST(Challenges, ForPartFindsThePayingChallengeOrNone)
{
    struct Case
    {
        const char* part;
        const char* id; // nullptr: no challenge pays it
    };
    const Case CASES[] = {{"counterweight", "pillars"},
                          {"net", "chain"},
                          {"lamp", "hardest"},
                          {"winch", "stars"},
                          {"cable", nullptr},
                          {"ball", nullptr},
                          {"pear", nullptr},
                          {"jib", nullptr},
                          {"cab", nullptr}};
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.part);
        const Challenge* found = Challenges::for_part(c.part);
        // A null id in the table means the part is paid by no challenge. For the rest, ASSERT_NE
        // stops the test before a null result could be dereferenced.
        if (c.id == nullptr)
        {
            EXPECT_EQ(found, nullptr);
        }
        else
        {
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->id, c.id);
        }
    }
}

TEST(Challenges, LineShowsCountBelowTheGoalAndDoneFromIt)
{
    const Challenge& pillars = *Challenges::get_challenge("pillars");
    // The text and the count are joined by two spaces, and the goal itself already counts as done:
    // 20 gives 20/25, while 25 and 40 both give DONE without a number.
    EXPECT_EQ(Challenges::line(pillars, 20), "Break 25 pillars  20/25");
    EXPECT_EQ(Challenges::line(pillars, 0), "Break 25 pillars  0/25");
    EXPECT_EQ(Challenges::line(pillars, 25), "Break 25 pillars  DONE");
    EXPECT_EQ(Challenges::line(pillars, 40), "Break 25 pillars  DONE");
    EXPECT_EQ(Challenges::line(*Challenges::get_challenge("chain"), 3),
              "One break drops a chain of 5 parts above it  3/5");
}

// Builds a career of one-star jobs and raises the listed ones to three stars. Jobs are numbered
// from one, so job 7 lands at index 6; the numbers must lie between 1 and jobs, as the index is
// not checked.
std::vector<std::int64_t> stars_with_threes(std::size_t jobs, std::vector<std::size_t> three_star_jobs)
{
    std::vector<std::int64_t> stars(jobs, 1);
    for (std::size_t job : three_star_jobs)
    {
        stars[job - 1] = 3;
    }
    return stars;
}

TEST(Challenges, MeasuresAJobsScoreAndTheCareersStars)
{
    ScoreRecord score;
    score.pillars = 4;
    score.cascade = 6;
    struct Case
    {
        const char* name;
        const char* id;
        std::vector<std::int64_t> stars;
        std::int64_t want;
    };
    // The hardest challenge counts three-star results at each seventh job: with 14 jobs, 7 and 14
    // give 2, while 6, 8 and 13 give 0. The stars challenge counts three or more at any job, so
    // {3, 2, 3, 0, 4, 3} gives 4.
    const Case CASES[] = {
        {"pillars from the score", "pillars", {}, 4},
        {"chain from the cascade", "chain", {}, 6},
        {"hardest over two districts", "hardest", stars_with_threes(14, {7, 14}), 2},
        {"hardest needs the seventh job", "hardest", stars_with_threes(6, {1, 2, 3, 4, 5, 6}), 0},
        {"hardest ignores other jobs", "hardest", stars_with_threes(14, {6, 8, 13}), 0},
        {"hardest over the campaign", "hardest", stars_with_threes(40, {7, 14, 21, 28, 35}), 5},
        {"hardest counts more than three", "hardest", {1, 1, 1, 1, 1, 1, 4}, 1},
        {"stars counts three or more", "stars", {3, 2, 3, 0, 4, 3}, 4},
        {"stars include endless jobs", "stars", stars_with_threes(40, {36, 40}), 2},
        {"no challenge", "boom", {3, 3, 3}, 0},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Challenges::measure(c.id, score, c.stars), c.want);
    }
    // A fresh score record and an empty career measure zero.
    EXPECT_EQ(Challenges::measure("pillars", ScoreRecord{}, {}), 0);
    EXPECT_EQ(Challenges::measure("chain", ScoreRecord{}, {}), 0);
}

} // namespace
} // namespace razebrook
