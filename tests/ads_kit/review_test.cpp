// The review rules across launches: play, good moments, one try a launch, the spell between requests, an ad
// near.
#include "ads_kit/review.h"

#include <gtest/gtest.h>
#include <vector>

namespace razebrook
{
namespace
{
// Whole seconds of this size are exact in a double, so sums such as T0 + 120.0 can be compared
// with EXPECT_EQ.
constexpr double T0 = 1700000000.0;
constexpr double DAY = AdsKitReview::DAY_S;

// Good moments a minute apart from `from`; the answer of each.
std::vector<bool> moments(AdsKitReview& review, double from, int count, double play_s = 1000.0,
                          bool ad_near = false)
{
    std::vector<bool> asked;
    for (int i = 0; i < count; ++i)
    {
        // The 60 s steps keep the moments outside the 5 s in which two count as one. A true answer
        // is not followed by on_asked or on_failed; the test must report the outcome itself.
        asked.push_back(review.on_good_moment(from + 60.0 * i, play_s, ad_near));
    }
    return asked;
}

// Stands for an app start: a new object that knows only what the record carries over. An empty
// record means no request and no good moments so far.
AdsKitReview launch(const AdsRecord& record, bool first = false)
{
    AdsKitReview review;
    review.start_session(record, first);
    return review;
}

using Answers = std::vector<bool>;

TEST(AdsKitReview, NeverAsksInTheFirstLaunch)
{
    AdsKitReview review = launch({}, true);
    EXPECT_EQ(moments(review, T0, 8, 1e6), Answers(8, false));
}

TEST(AdsKitReview, WaitsFor900SecondsOfPlay)
{
    AdsKitReview review = launch({});
    EXPECT_EQ(moments(review, T0, 3, 899.0), (Answers{false, false, false}));
    EXPECT_FALSE(review.on_good_moment(T0 + 600.0, 600.0, false));
    // The four earlier moments were refused for lack of play but still counted, so no three new
    // ones are needed after 900 s.
    EXPECT_TRUE(review.on_good_moment(T0 + 900.0, 901.0, false)) << "the next good moment past it asks";
}

TEST(AdsKitReview, TheThirdGoodMomentAsksAndMomentsWithinFiveSecondsAreOne)
{
    AdsKitReview review = launch({});
    EXPECT_FALSE(review.on_good_moment(T0, 1000.0, false));
    EXPECT_FALSE(review.on_good_moment(T0 + 60.0, 1000.0, false));
    // 4 s after the moment before, so it merges with it and the count stays at 2.
    EXPECT_FALSE(review.on_good_moment(T0 + 64.0, 1000.0, false));
    EXPECT_EQ(review.good(), 2);
    EXPECT_TRUE(review.on_good_moment(T0 + 70.0, 1000.0, false));
}

TEST(AdsKitReview, OneRequestASpellOf120Days)
{
    AdsKitReview first = launch({});
    ASSERT_EQ(moments(first, T0, 3), (Answers{false, false, true}));
    // on_asked stores the time of the request and sets the count back to 0; save_to then carries
    // both into the next launch.
    first.on_asked(T0 + 120.0);
    AdsRecord record;
    first.save_to(record);
    EXPECT_EQ(record.review_good, 0);
    EXPECT_EQ(record.review_asked_unix, T0 + 120.0);

    AdsKitReview at_90 = launch(record);
    EXPECT_EQ(moments(at_90, T0 + 90.0 * DAY, 5), Answers(5, false));

    // With two moments already saved, the first one in the next launch is the third, so only the
    // 120 day spell is left to decide.
    record.review_good = 2;
    AdsKitReview at_121 = launch(record);
    EXPECT_TRUE(at_121.on_good_moment(T0 + 121.0 * DAY, 1000.0, false));
}

TEST(AdsKitReview, AFailedTryEndsTheLaunchsTriesWithoutCountingAsARequest)
{
    AdsKitReview review = launch({});
    ASSERT_EQ(moments(review, T0, 3), (Answers{false, false, true}));
    review.on_failed();
    // -1 stands for no request made, so a failed try does not start the 120 day spell.
    EXPECT_EQ(review.asked_unix(), -1.0);
    AdsRecord saved_at_failure;
    review.save_to(saved_at_failure);
    EXPECT_EQ(moments(review, T0 + 1000.0, 5), Answers(5, false));

    // Where only the failure was saved, the next launch asks at its third good moment.
    AdsKitReview next = launch(saved_at_failure);
    EXPECT_EQ(moments(next, T0 + DAY, 3), (Answers{false, false, true}));

    // Where the moments after the failure were saved too, it asks at its first.
    AdsRecord saved_later;
    review.save_to(saved_later);
    // 5 and not 8: on_failed cleared the three moments before it, and the five refused ones after
    // it were counted anew.
    EXPECT_EQ(saved_later.review_good, 5);
    AdsKitReview sooner = launch(saved_later);
    EXPECT_TRUE(sooner.on_good_moment(T0 + DAY, 1000.0, false));
}

TEST(AdsKitReview, NeverAsksWhileAnAdIsNear)
{
    AdsRecord record;
    record.review_good = 4;
    AdsKitReview review = launch(record);
    // The ad near only postpones. The moment raises the count from 4 to 5 and the launch's one try
    // is not used up.
    EXPECT_FALSE(review.on_good_moment(T0, 1000.0, true));
    EXPECT_EQ(review.good(), 5);
    EXPECT_TRUE(review.on_good_moment(T0 + 60.0, 1000.0, false));
}

TEST(AdsKitReview, RulesGivenToTheConstructorHoldUnlimited)
{
    // Unlike the pacer's overrides, these rules are not raised to a minimum: one moment with 0 s
    // of play is enough to ask.
    AdsKitReview review(AdsKitReview::Rules{0.0, 1, 0.0, 0.0});
    review.start_session({}, false);
    EXPECT_TRUE(review.on_good_moment(T0, 0.0, false));
}

} // namespace
} // namespace razebrook
