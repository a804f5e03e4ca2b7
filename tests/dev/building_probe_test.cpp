// The building probe's random orders, clean-order search and kind letters.
#include "dev/building_probe.h"
#include "sim/tuning_jobs.h"

#include <gtest/gtest.h>

namespace razebrook
{
namespace
{

TEST(BuildingProbe, RandomOrdersAreSeededByTheJobAloneAndRepeat)
{
    for (const std::int64_t job : {3, 12})
    {
        SCOPED_TRACE(job);
        const OrderTally a = BuildingProbe::random_orders(job, 0.3, 40);
        EXPECT_EQ(a, BuildingProbe::random_orders(job, 0.3, 40));
        EXPECT_EQ(a.orders, 40);
        EXPECT_LE(a.pancake, a.orders);
        EXPECT_LE(a.clean + a.buried, a.orders);
        EXPECT_LE(a.clean + a.next_door, a.orders);
        // A wider band turns no order's draws: the same breaks, and a pancake stays a pancake.
        EXPECT_GE(BuildingProbe::random_orders(job, 0.5, 40).pancake, a.pancake);
    }
}

TEST(BuildingProbe, JobOneAlwaysPancakesCleanAndHasACleanOrder)
{
    const OrderTally t = BuildingProbe::random_orders(1, 0.4, 20);
    EXPECT_EQ(t.pancake, 20);
    EXPECT_EQ(t.clean, 20);
    EXPECT_EQ(t.buried, 0);
    EXPECT_TRUE(BuildingProbe::any_clean(1));
}

TEST(BuildingProbe, KindLettersReadTheGridRowByRow)
{
    EXPECT_EQ(BuildingProbe::kind_letters(TuningJobs::building_for(1)), "cc cc ");
    EXPECT_EQ(BuildingProbe::kind_letters(TuningJobs::building_for(35)), "PPxx cccc cxcP ");
    EXPECT_EQ(BuildingProbe::kind_letters(TuningJobs::building_for(1)).find('x'), std::string::npos);
}

} // namespace
} // namespace razebrook
