// The building's scripted collapse (rest poses, the pancake's drop, the topple's turn, landings) and the fall
// shadow, over the campaign's falls of every kind each job can come down in.
#include "dev/yard_bot.h"
#include "game/building_view.h"
#include "game/operator_camera.h"
#include "sim/swing_yard.h"
#include "sim/tuning.h"

#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <numbers>

namespace razebrook
{
namespace
{

// Brings campaign buildings down in a simulated yard and checks what the view draws from it: poses
// during the fall, rest poses, landings and the shadow shown beforehand. A test builds the view
// from the yard, strikes columns, then alternates advance and draw, since draw is where the view
// takes up the yard's state and gives pieces their fall. placed can then be asked for a pose at
// any age without moving time on. Plan coordinates are x and y on the ground, and plan y runs
// along negative world z, hence the sign changes below.
constexpr double DT = 1.0 / 60.0;

// One NaN or infinity in any axis or in the origin fails the pose, so a bad division shows up here
// and not as a failed comparison later.
bool finite(const PiecePose& p)
{
    for (int i = 0; i < 3; ++i)
    {
        if (!std::isfinite(p.basis[i].x) || !std::isfinite(p.basis[i].y) || !std::isfinite(p.basis[i].z) ||
            !std::isfinite(p.origin[i]))
        {
            return false;
        }
    }
    return true;
}

// The vertical extent of a piece drawn at the pose.
double tall(const PiecePose& p, glm::dvec3 size)
{
    // Each basis column is where a local axis points, so its y part is that axis's share of the
    // height. A box of 2 by 3 by 1 is 3 tall upright and 2 tall after a quarter turn about z.
    return std::abs(p.basis[0].y) * size.x + std::abs(p.basis[1].y) * size.y +
           std::abs(p.basis[2].y) * size.z;
}

// Works out the expected rest pose apart from placed. The squash multiplies from the left, so it
// flattens along world up after the piece has turned, whichever of its own axes points up then.
// The piece must already have a fall, because the optional is dereferenced unchecked.
PiecePose rest_of(const BuildingPiece& piece)
{
    const PieceFall& f = *piece.fall;
    const glm::dmat3 squash(glm::dvec3(1, 0, 0), glm::dvec3(0, f.squash, 0), glm::dvec3(0, 0, 1));
    return PiecePose{squash * f.rest.basis, f.rest.origin};
}

// Strikes the columns that bring the yard's building down with the kind; false when no order does.
bool bring_down(SwingYard& yard, BuildingView& view, int kind)
{
    const std::vector<int> order = YardBot::order_to(*yard.building, kind);
    if (order.empty())
    {
        return false;
    }
    for (const int column : order)
    {
        // The building may go before the order is used up, and further strikes would then hit one
        // already falling.
        if (yard.building->fallen)
        {
            break;
        }
        yard.strike(yard.target_of(SwingYard::COLUMN, column));
        yard.advance(DT);
        // Drawing after each step lets the view see the fall in the same frame it begins, so
        // callers get pieces that already have their fall.
        view.draw(yard, DT);
    }
    // Falling is not enough: coming down in the other kind is a failure too.
    return yard.building->fallen && yard.building->fall.kind == kind;
}

struct FallRun
{
    std::int64_t job;
    int kind;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of FallRun;
// otherwise a failure prints the parameter as raw bytes.
void PrintTo(const FallRun& run, std::ostream* os)
{
    *os << "job " << run.job << (run.kind == Building::PANCAKE ? " pancake" : " topple");
}

// Test names must be unique and made of letters, digits and underscores, so the text from PrintTo,
// with its spaces, would not do. Job 3 toppling becomes Job3Topple.
std::string name_of(const testing::TestParamInfo<FallRun>& info)
{
    return "Job" + std::to_string(info.param.job) +
           (info.param.kind == Building::PANCAKE ? "Pancake" : "Topple");
}

// Tries 35 jobs with two kinds each, so the list holds at most 70 runs, each pair once. It runs
// while tests are being registered, before any test body.
std::vector<FallRun> every_fall()
{
    std::vector<FallRun> out;
    for (std::int64_t job = 1; job <= 35; ++job)
    {
        const Building b = Building::for_job(job);
        for (const int kind : {static_cast<int>(Building::PANCAKE), static_cast<int>(Building::TOPPLE)})
        {
            // Only the kinds some break order brings the job down in.
            if (!YardBot::order_to(b, kind).empty())
            {
                out.push_back({job, kind});
            }
        }
    }
    return out;
}

class BuildingFall : public testing::TestWithParam<FallRun>
{
};

TEST_P(BuildingFall, EveryPieceComesToRestLowInsideTheFootprintByTheFallsEnd)
{
    const FallRun run = GetParam();
    SwingYard yard(run.job);
    BuildingView view;
    view.build(yard);
    ASSERT_TRUE(bring_down(yard, view, run.kind));
    const Building& b = *yard.building;
    const FallRecord fall = b.fall;
    EXPECT_GE(fall.seconds, 2.0);
    EXPECT_LE(fall.seconds, 3.0);
    // Hidden pieces have a rest point too, so this compares with the full piece count, not with
    // the drawn ones.
    EXPECT_EQ(view.rest_points().size(), static_cast<std::size_t>(view.piece_count()));

    const PlanRect r = BuildingView::_rect(fall.footprint);
    const double storey = view.spec->storey;
    // Uses the standing position, not the current one, so a piece keeps its storey number however
    // far it has dropped.
    const auto storey_of = [&](const BuildingPiece& p)
    { return static_cast<int>(std::floor(p.pos.y / storey)); };
    // Gives the mean height of the drawn pieces for each storey at one age. Storeys with no drawn
    // piece have no entry, and the map keeps the rest in order from the ground up.
    const auto storey_means = [&](double age)
    {
        std::map<int, std::pair<double, int>> sums;
        for (const BuildingPiece& p : view.pieces)
        {
            if (p.gone == false)
            {
                auto& s = sums[storey_of(p)];
                s.first += view.placed(p, age).origin.y;
                ++s.second;
            }
        }
        std::map<int, double> means;
        for (const auto& [k, s] : sums)
        {
            means[k] = s.first / s.second;
        }
        return means;
    };
    // A negative age gives the standing pose even though the fall has begun, which makes this the
    // baseline for the gaps checked at the end.
    const std::map<int, double> standing = storey_means(-1.0);

    // Collected from here on through the extra step after the loop, so a landing reported in the
    // very first frame is counted too.
    std::size_t landings = view.take_landings().size();
    double last_lean = std::hypot(view.tilt.x, view.tilt.y);
    int frames = 0;
    // The cap stops the loop if fall_time never moves. A fall of 2 to 3 seconds needs about 120 to
    // 180 frames, far below 600.
    while (b.fall_time < fall.seconds && frames < 600)
    {
        yard.advance(DT);
        view.draw(yard, DT);
        landings += view.take_landings().size();
        ++frames;
        const double lean = std::hypot(view.tilt.x, view.tilt.y);
        if (run.kind == Building::PANCAKE)
        {
            // A pancake must straighten up as it drops: the lean left by the strikes may shrink or
            // hold, but not grow, and is all but gone after half a second.
            EXPECT_LE(lean, last_lean + 1e-12);
            if (b.fall_time >= 0.5)
            {
                EXPECT_LT(lean, 0.001);
            }
        }
        last_lean = lean;
    }
    // One step beyond the end, so that a piece whose landing falls on the last instant is still
    // reported.
    yard.advance(DT);
    view.draw(yard, DT);
    landings += view.take_landings().size();

    std::size_t drawn = 0;
    for (const BuildingPiece& piece : view.pieces)
    {
        // Must be an ASSERT, since rest_of and the checks below dereference the fall.
        ASSERT_TRUE(piece.fall.has_value());
        const PiecePose end = view.placed(piece, fall.seconds);
        ASSERT_TRUE(finite(end));
        // Exact equality, without a tolerance: the motion has to finish on the rest pose itself,
        // so there is no visible jump at the end.
        EXPECT_EQ(end, rest_of(piece));
        EXPECT_EQ(view.placed(piece, fall.seconds + 5.0), end); // the rubble lies still
        EXPECT_GE(end.origin.x, r.position.x - 0.01);
        EXPECT_LE(end.origin.x, r.position.x + r.size.x + 0.01);
        // Plan y is negative z, so a footprint reaching from y 8 to 14 holds origins with z from
        // -14 to -8.
        EXPECT_GE(-end.origin.z, r.position.y - 0.01);
        EXPECT_LE(-end.origin.z, r.position.y + r.size.y + 0.01);
        EXPECT_LT(tall(end, piece.size), BuildingView::CHUNK_MAX + 0.01);
        EXPECT_LE(piece.fall->reach_at, fall.seconds);
        if (piece.gone == false)
        {
            ++drawn;
            EXPECT_TRUE(piece.fall->down);
        }
        else
        {
            EXPECT_FALSE(piece.fall->down); // hidden pieces never land
        }
    }
    // Equality catches both a piece that never reports its landing and one that reports it twice.
    EXPECT_EQ(landings, drawn);
    EXPECT_EQ(view.live_points.size(), drawn);

    if (run.kind == Building::PANCAKE)
    {
        // No storey hangs above the one under it as they come down.
        for (double age = 0.0; age <= fall.seconds + 1e-9; age += 1.0 / 30.0)
        {
            const std::map<int, double> now = storey_means(age);
            // Starts at the second entry so that each storey has one below it to compare with.
            for (auto it = std::next(now.begin()); it != now.end(); ++it)
            {
                const auto below = std::prev(it);
                const double was = standing.at(it->first) - standing.at(below->first);
                // The gap may exceed the standing one by half a storey at most. With storeys of 3
                // and a standing gap of 3, a gap of 4.5 still passes, while an upper storey left
                // hanging as the lower one drops goes past that.
                EXPECT_LE(it->second - below->second, was + storey / 2.0)
                    << "storey " << it->first << " at " << age << " s";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Campaign, BuildingFall, testing::ValuesIn(every_fall()), name_of);

TEST(BuildingCollapse, EveryCampaignJobComesDownSomeWay)
{
    const std::vector<FallRun> falls = every_fall();
    for (std::int64_t job = 1; job <= 35; ++job)
    {
        EXPECT_TRUE(std::any_of(falls.begin(), falls.end(), [&](const FallRun& f) { return f.job == job; }))
            << job;
    }
    // With at least one fall for each of the 35 jobs, 60 falls mean that 25 jobs or more come down
    // both ways.
    EXPECT_GE(falls.size(), 60U);
}

TEST(BuildingCollapse, TheNamedFallsOfJobsOneThreeAndTenComeDown)
{
    const FallRun named[] = {{1, Building::PANCAKE},
                             {3, Building::PANCAKE},
                             {3, Building::TOPPLE},
                             {10, Building::TOPPLE},
                             {5, Building::PANCAKE}};
    for (const FallRun& run : named)
    {
        SwingYard yard(run.job);
        BuildingView view;
        view.build(yard);
        EXPECT_TRUE(bring_down(yard, view, run.kind)) << run.job << " " << run.kind;
    }
}

// The wait before a piece starts to drop grows with its standing height, so the lowest and highest
// pieces are picked by pos.y and compared.
TEST(BuildingCollapse, APancakesGroundFloorGoesFirstAndItsRoofAQuarterSecondLater)
{
    SwingYard yard(1);
    BuildingView view;
    view.build(yard);
    ASSERT_TRUE(bring_down(yard, view, Building::PANCAKE));
    const auto [low, high] =
        std::minmax_element(view.pieces.begin(), view.pieces.end(),
                            [](const BuildingPiece& a, const BuildingPiece& b) { return a.pos.y < b.pos.y; });
    EXPECT_LT(view._wait(*low), view._wait(*high));
    EXPECT_NEAR(view._wait(*high), BuildingView::PANCAKE_STAGGER, 0.01);
    // An age of 0.125 s lies between the two waits: the top piece has not moved yet, while the
    // bottom one has.
    EXPECT_EQ(view.placed(*high, 0.125), view.standing(*high));
    EXPECT_NE(view.placed(*low, 0.125), view.standing(*low));
}

TEST(BuildingCollapse, BeforeAFallOrAtANegativeAgeAPieceStands)
{
    SwingYard yard(2);
    BuildingView view;
    view.build(yard);
    for (const BuildingPiece& piece : view.pieces)
    {
        // Age 1.0 would be well into a fall, but with none begun the age must have no effect.
        EXPECT_EQ(view.placed(piece, 1.0), view.standing(piece));
    }
    EXPECT_TRUE(view.rest_points().empty());
    ASSERT_TRUE(bring_down(yard, view, Building::PANCAKE));
    for (const BuildingPiece& piece : view.pieces)
    {
        EXPECT_EQ(view.placed(piece, -0.5), view.standing(piece));
        // NaN has to count as not started, or it would spread into the drawn pose.
        EXPECT_EQ(view.placed(piece, std::nan("")), view.standing(piece));
    }
}

TEST(BuildingCollapse, ARebuildForgetsTheFall)
{
    SwingYard yard(1);
    BuildingView view;
    view.build(yard);
    ASSERT_TRUE(bring_down(yard, view, Building::PANCAKE));
    // Shows there was something to forget; without it the empty checks below could pass on a view
    // that never recorded the fall.
    EXPECT_FALSE(view.live_points.empty());
    // The yard restarts first, because build reads the yard's new building.
    yard.restart(1);
    view.build(yard);
    EXPECT_TRUE(view.rest_points().empty());
    EXPECT_TRUE(view.live_points.empty());
    EXPECT_TRUE(view.take_landings().empty());
    EXPECT_FALSE(view.fall_shadow()->is_visible());
}

// Falls the simulation does not make, given straight to the view's fallen building.
TEST(BuildingCollapse, ShortOrDegenerateFallsStillEndAtRest)
{
    struct Case
    {
        const char* name;
        int kind;
        double seconds;
        Vec2 dir;
        double height; // 0 keeps the spec's
    };
    const Case cases[] = {
        {"pancake of a quarter second", Building::PANCAKE, 0.25, {}, 0.0},
        {"pancake of a tenth", Building::PANCAKE, 0.1, {}, 0.0},
        {"pancake of no time", Building::PANCAKE, 0.0, {}, 0.0},
        {"building no taller than its pile", Building::PANCAKE, 2.2, {}, 0.9},
        {"topple of no time", Building::TOPPLE, 0.0, {1.0, 0.0}, 0.0},
        {"topple without a direction", Building::TOPPLE, 2.6, {}, 0.0},
        {"topple with a NaN direction", Building::TOPPLE, 2.6, {std::nan(""), 1.0}, 0.0},
        {"pancake of NaN seconds", Building::PANCAKE, std::nan(""), {}, 0.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SwingYard yard(3);
        BuildingView view;
        view.build(yard);
        if (c.height > 0.0)
        {
            // Changed after build but before the first draw, which is when the pieces get their
            // rest poses, so the pile is worked out from this height.
            view.spec->height = c.height;
        }
        Building& b = *yard.building;
        // Starts from the forecast for the standing building, so the footprint is a real one, and
        // then replaces kind, direction and duration.
        FallRecord fall = b.shadow();
        fall.kind = c.kind;
        fall.dir = c.dir;
        fall.seconds = c.seconds;
        b.fallen = true;
        b.fall = fall;
        // The record keeps its NaN duration while the test treats it as a fall that ends at once,
        // so the sampling and the final draw have a usable time.
        const double end = std::isfinite(c.seconds) ? c.seconds : 0.0;
        b.fall_time = 0.0;
        view.draw(yard, DT);
        // Samples 0.05 s beyond the end as well, so a fall of no time still gets several ages,
        // where a division by its duration would show.
        for (double age = 0.0; age <= end + 0.05; age += 0.01)
        {
            for (const BuildingPiece& piece : view.pieces)
            {
                ASSERT_TRUE(finite(view.placed(piece, age))) << age;
            }
        }
        // Jumps from the start to the end in one draw, so landings must not depend on frames in
        // between. They are taken once, after both draws, since a fall of no time may land in the
        // first.
        b.fall_time = end;
        view.draw(yard, DT);
        const std::size_t landed = view.take_landings().size();
        std::size_t drawn = 0;
        for (const BuildingPiece& piece : view.pieces)
        {
            EXPECT_EQ(view.placed(piece, end), rest_of(piece));
            EXPECT_LT(tall(rest_of(piece), piece.size), BuildingView::CHUNK_MAX + 0.01);
            EXPECT_EQ(piece.fall->down, piece.gone == false);
            drawn += piece.gone == false ? 1U : 0U;
        }
        EXPECT_EQ(landed, drawn);
        EXPECT_GT(drawn, 0U);
        // Written as a negation so that NaN is caught as well: a comparison with NaN is false. It
        // picks out the directions {0, 0} and {NaN, 1} but not {1, 0}.
        if (c.kind == Building::TOPPLE && !(std::abs(c.dir.x) > 0.0 && std::isfinite(c.dir.x)))
        {
            // Without a direction it comes down as a pancake: straight down, no piece turned over.
            const double pile = BuildingView::PILE_BASE + BuildingView::PILE_SHARE * view.spec->height;
            for (const BuildingPiece& piece : view.pieces)
            {
                EXPECT_LE(piece.fall->rest.origin.y, 0.2 + pile + 1e-9);
                // The piece's own up axis keeps a y part above 0.5, which means it ends less than
                // 60 degrees from upright.
                EXPECT_GT((piece.fall->rest.basis * glm::dvec3(0, 1, 0)).y, 0.5);
            }
        }
    }
}

TEST(BuildingCollapse, AFootprintWithNoAreaHasTheEmptyFallBox)
{
    EXPECT_EQ(BuildingView::fall_box(FallRecord{}), SceneBox{});
    EXPECT_TRUE(BuildingView::fall_box(FallRecord{}).is_empty());
    FallRecord line;
    // All four corners have y 5, so the footprint has width but no depth.
    line.footprint = {{{0, 5}, {4, 5}, {4, 5}, {0, 5}}};
    EXPECT_EQ(BuildingView::fall_box(line), SceneBox{});
    FallRecord wild;
    wild.footprint = {{{0, 5}, {INFINITY, 5}, {4, 9}, {0, 9}}};
    EXPECT_EQ(BuildingView::fall_box(wild), SceneBox{});
    FallRecord fine;
    fine.footprint = {{{-2, 8}, {3, 8}, {3, 14}, {-2, 14}}};
    // Plan x from -2 to 3 gives width 5, and plan y from 8 to 14 gives depth 6. The far edge at 14
    // becomes the lowest z, so the box starts at -14.
    EXPECT_EQ(BuildingView::fall_box(fine), (SceneBox{{-2.0, 0.0, -14.0}, {5.0, 1.6, 6.0}}));
}

TEST(BuildingCollapse, RectAndClampHoldPointsInThePlan)
{
    const std::array<Vec2, 4> poly = {{{1, 2}, {-3, 5}, {4, -1}, {0, 0}}};
    const PlanRect r = BuildingView::_rect(poly);
    // Lowest x and y are -3 and -1, highest are 4 and 5, so the rectangle starts at {-3, -1} with
    // size {7, 6}. Corner order does not matter.
    EXPECT_EQ(r, (PlanRect{{-3, -1}, {7, 6}}));
    // Each axis is clamped on its own: 10 comes down to 4, and -10 up to -1.
    EXPECT_EQ(BuildingView::_clamp_in({10, -10}, r), (Vec2{4, -1}));
    EXPECT_EQ(BuildingView::_clamp_in({0, 1}, r), (Vec2{0, 1}));
}

TEST(FallShadow, WarnsExactlyWhenTheFallWouldBuryTheCraneOrReachAHouse)
{
    int warned = 0;
    int clear = 0;
    for (std::int64_t job = 1; job <= 7; ++job)
    {
        const std::size_t columns = Tuning::building_for(job).columns.size();
        std::vector<std::vector<int>> sets;
        for (std::size_t i = 0; i < columns; ++i)
        {
            sets.push_back({static_cast<int>(i)});
            // Starting at i + 1 takes each pair once: four columns would give 4 single strikes and
            // 6 pairs.
            for (std::size_t j = i + 1; j < columns; ++j)
            {
                sets.push_back({static_cast<int>(i), static_cast<int>(j)});
            }
        }
        SwingYard yard(job);
        BuildingView view;
        for (const std::vector<int>& set : sets)
        {
            // A fresh yard and view for each set, so damage from one set does not carry into the
            // next.
            yard.restart(job);
            view.build(yard);
            EXPECT_FALSE(view.fall_shadow()->is_visible());
            for (const int c : set)
            {
                yard.strike(yard.target_of(SwingYard::COLUMN, c));
            }
            view.draw(yard, DT);
            const Building& b = *yard.building;
            if (b.fallen)
            {
                // Once the building is falling the forecast is over, so both the shadow and its
                // warning must go.
                EXPECT_FALSE(view.fall_shadow()->is_visible());
                EXPECT_FALSE(view.shadow_warns());
                continue;
            }
            // Strikes that cost no support leave nothing to forecast, so such a set is passed
            // over.
            if (!(b.support_share() < 1.0))
            {
                continue;
            }
            ASSERT_TRUE(view.fall_shadow()->is_visible());
            // The same forecast the shadow should be drawn from, so the warning and the shape are
            // checked against the simulation and not against fixed numbers.
            const FallRecord would = b.shadow();
            const bool danger = would.buried || !would.neighbours.empty();
            EXPECT_EQ(view.shadow_warns(), danger) << "job " << job;
            (danger ? warned : clear) += 1;
            const PlanRect r = BuildingView::_rect(would.footprint);
            EXPECT_NEAR(view.fall_shadow()->scale().x, r.size.x, 1e-5);
            EXPECT_NEAR(view.fall_shadow()->scale().z, r.size.y, 1e-5);
            EXPECT_NEAR(view.fall_shadow()->position().y, BuildingView::SHADOW_LIFT, 1e-6);
            // The shadow sits at the middle of the footprint: plan y from 8 to 14 puts it at z
            // -11.
            EXPECT_NEAR(-view.fall_shadow()->position().z, r.position.y + r.size.y / 2.0, 1e-5);
        }
    }
    // Both outcomes must have come up, or the comparison with danger would have been tested one
    // way only.
    EXPECT_GT(warned, 0);
    EXPECT_GT(clear, 0);
}

TEST(FallShadow, AWholeBuildingShowsNone)
{
    SwingYard yard(4);
    BuildingView view;
    view.build(yard);
    // Time passes but nothing is struck, so neither the stepping nor the drawing may bring up a
    // shadow by itself.
    for (int i = 0; i < 10; ++i)
    {
        yard.advance(DT);
        view.draw(yard, DT);
        EXPECT_FALSE(view.fall_shadow()->is_visible());
        EXPECT_FALSE(view.shadow_warns());
    }
}

} // namespace
} // namespace razebrook
