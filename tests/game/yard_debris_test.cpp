// The debris and dust pools: throws, crumbles, heaps and puffs, their caps, lives and fades, the layers
// they write and the building view's feed.
#include "dev/yard_bot.h"
#include "game/building_view.h"
#include "game/operator_camera.h"
#include "game/yard_debris.h"
#include "sim/swing_yard.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace razebrook
{
namespace
{

// Tests turn seconds into frames by dividing by this: 2.4 s is 144. A cast to int can lose one, so
// waits for a life to end add a frame or two.
constexpr double DT = 1.0 / 60.0;
constexpr double DEG = std::numbers::pi / 180.0;

void step(YardDebris& fx, int frames)
{
    for (int i = 0; i < frames; ++i)
    {
        fx._advance_debris(DT);
        fx._advance_dust(DT);
    }
}

// The view's feed, as the yard view runs it each frame.
void frame(SwingYard& yard, BuildingView& view, YardDebris& fx)
{
    // The feed is taken after the draw and handed over before the pools advance, so what it makes
    // is already one step old when the frame ends.
    yard.advance(DT);
    view.draw(yard, DT);
    fx._land(view.take_landings());
    fx._crumble(view.take_breaks());
    fx._advance_debris(DT);
    fx._advance_dust(DT);
}

TEST(YardDebris, ABurstAndARingOfDustSpreadToBothSidesOfTheirBearing)
{
    for (const double bearing : {0.0, 30.0, -38.0})
    {
        SCOPED_TRACE(bearing);
        YardDebris fx;
        // A bearing is measured from the plan's y axis: 30 degrees gives dir (0.5, 0.866), so at
        // lies near (3.75, 6.5).
        const Vec2 dir{std::sin(bearing * DEG), std::cos(bearing * DEG)};
        const glm::dvec3 toward = OperatorCamera::world(dir, 0.0);
        const Vec2 at{dir.x * 7.5, dir.y * 7.5};
        const glm::dvec3 from = OperatorCamera::world(at, 1.4);
        fx.burst(from, toward, 34, 3.0, YardDebris::CONCRETE);
        fx.dust(OperatorCamera::world(at, 0.3), 10, 0.9);
        step(fx, 30);
        ASSERT_GT(fx.debris_count(), 4);
        ASSERT_GT(fx.puffs.size(), 4U);
        const glm::dvec3 side = YardDebris::_across(toward);
        for (const auto& points : {fx.debris_positions(), fx.dust_positions()})
        {
            // Both ends start at zero, so a throw that went to one side only would leave the other
            // end at 0 and fail its bound.
            double lo = 0.0;
            double hi = 0.0;
            for (const glm::dvec3& p : points)
            {
                const double d = glm::dot(p - from, side);
                lo = std::min(lo, d);
                hi = std::max(hi, d);
            }
            EXPECT_LT(lo, -0.75);
            EXPECT_GT(hi, 0.75);
        }
    }
}

// A vertical throw has no level part to take a side from, so _across falls back to minus z. The
// chunks spread along z alone, hence the exact check on x.
TEST(YardDebris, AStraightUpBurstSpreadsAcrossTheScenesZ)
{
    YardDebris fx;
    const glm::dvec3 at{1.0, 2.0, -9.0};
    EXPECT_EQ(YardDebris::_across({0.0, 1.0, 0.0}), glm::dvec3(0.0, 0.0, -1.0));
    fx.burst(at, {0.0, 1.0, 0.0}, 30, 2.0, YardDebris::SHARDS);
    step(fx, 20);
    double lo = 0.0;
    double hi = 0.0;
    for (const glm::dvec3& p : fx.debris_positions())
    {
        EXPECT_EQ(p.x, at.x);
        lo = std::min(lo, p.z - at.z);
        hi = std::max(hi, p.z - at.z);
    }
    EXPECT_LT(lo, -0.5);
    EXPECT_GT(hi, 0.5);
}

TEST(YardDebris, FullPoolsEndTheirCallsEarly)
{
    YardDebris fx;
    fx.burst({0, 1, -8}, {0, 0, -1}, 200, 1.0, YardDebris::CONCRETE);
    fx.burst({0, 1, -8}, {0, 0, -1}, 34, 1.0, YardDebris::CONCRETE);
    EXPECT_EQ(fx.debris_count(), YardDebris::DEBRIS_POOL);
    fx.burst({0, 1, -8}, {0, 0, -1}, 34, 1.0, YardDebris::CONCRETE);
    EXPECT_EQ(fx.debris_count(), YardDebris::DEBRIS_POOL);

    // Fifteen calls of ten make 150 puffs, ten short of the 160 the pool stops at. The cloud that
    // follows is therefore cut after its tenth puff, and later calls add none.
    for (int i = 0; i < 15; ++i)
    {
        fx.dust({0, 0.3, -8}, 10, 0.9);
    }
    ASSERT_EQ(fx.puffs.size(), 150U);
    FallRecord fall;
    fall.footprint = {{{-4, 8}, {4, 8}, {4, 16}, {-4, 16}}};
    fx.dust_cloud(fall);
    EXPECT_EQ(fx.puffs.size(), 160U);
    fx.dust_cloud(fall);
    fx.dust({0, 0.3, -8}, 10, 0.9);
    EXPECT_EQ(fx.puffs.size(), 160U);
    step(fx, 1);
    EXPECT_EQ(fx.debris_multimesh()->visible_count(), YardDebris::DEBRIS_POOL);
    EXPECT_EQ(fx.dust_multimesh()->visible_count(), YardDebris::DUST_POOL);
}

TEST(YardDebris, NonFiniteOrEmptyInputsMakeNothing)
{
    YardDebris fx;
    const double nan = std::nan("");
    const double inf = INFINITY;
    fx.burst({nan, 1, 1}, {0, 0, -1}, 10, 1.0, YardDebris::CONCRETE);
    fx.burst({0, 1, 1}, {0, inf, -1}, 10, 1.0, YardDebris::CONCRETE);
    fx.burst({0, 1, 1}, {0, 0, -1}, 10, nan, YardDebris::CONCRETE);
    // 1e308 is itself finite, so a test of the arguments alone would let it through. It is the
    // arithmetic on them that can overflow: 1e308 * 2.0 is past the largest double, about 1.8e308,
    // and becomes infinite.
    fx.burst({0, 1, 1}, {0, 0, -1}, 10, 1e308, YardDebris::CONCRETE);
    fx.burst({0, 1, 1}, {1e308, 0, -1}, 10, 2.0, YardDebris::CONCRETE);
    fx.burst({0, 1, 1}, {0, 0, -1}, 10, 1.0, {nan, 0, 0, 1});
    fx.burst({0, 1, 1}, {0, 0, -1}, -5, 1.0, YardDebris::CONCRETE);
    fx.dust({0, inf, 1}, 10, 1.0);
    fx.dust({0, 0, 1}, 10, nan);
    fx.dust({0, 0, 1}, 10, 1e308);
    fx.dust({0, 0, 1}, 0, 1.0);
    fx.dust({0, 0, 1}, -3, 1.0);
    fx.dust_cloud(FallRecord{});
    FallRecord wild;
    wild.footprint = {{{nan, 8}, {4, 8}, {4, 16}, {-4, 16}}};
    fx.dust_cloud(wild);
    wild.footprint = {{{-4, 8}, {inf, 8}, {4, 16}, {-4, 16}}};
    fx.dust_cloud(wild);
    fx._land({{nan, 0.3, 0.0}});
    fx._crumble({BreakRecord{{0, inf, 0}, {1, 1, 1}, 0}});
    EXPECT_EQ(fx.debris_count(), 0);
    EXPECT_TRUE(fx.puffs.empty());
    step(fx, 3);
    EXPECT_EQ(fx.debris_multimesh()->visible_count(), 0);
}

TEST(YardDebris, HeapsStayUntilResetAndEverythingElseRunsOut)
{
    YardDebris fx;
    fx._heap({0.0, 0.3, -9.0});
    fx.burst({0, 1.4, -8}, {0, 0, -1}, 10, 4.5, YardDebris::BLOCKWORK);
    fx.dust({0, 0.3, -8}, 10, 0.9);
    step(fx, static_cast<int>(2.4 / DT) + 1);
    EXPECT_TRUE(fx.puffs.empty()); // a puff of dust lives at most 2.4 s
    step(fx, static_cast<int>(0.2 / DT) + 1);
    ASSERT_EQ(fx.debris_count(), 1); // the flying chunks at most 2.6 s; the heap chunk stays
    // keep tells the two kinds of chunk apart: it is empty for a flying chunk and holds a value
    // for one in the heap, where false means it has come to rest.
    EXPECT_TRUE(fx.chunks[0].keep.has_value());
    FallRecord fall;
    fall.footprint = {{{-4, 8}, {4, 8}, {4, 16}, {-4, 16}}};
    fx.dust_cloud(fall);
    // About 294 frames bring the cloud to 4.9 s, and the next eight or so take it past 5 s, where
    // its last puff must be gone.
    step(fx, static_cast<int>(4.9 / DT));
    EXPECT_FALSE(fx.puffs.empty()); // some of the landing cloud is still up near 5 s
    step(fx, static_cast<int>(0.1 / DT) + 2);
    EXPECT_TRUE(fx.puffs.empty());
    step(fx, 600);
    ASSERT_EQ(fx.debris_count(), 1);
    const DebrisChunk heap = fx.chunks[0];
    EXPECT_EQ(heap.keep, false); // it has settled
    step(fx, 60);
    EXPECT_EQ(fx.chunks[0], heap); // and lies still
    // The rest height scales with the chunk: one of size 1.5 lies with its pos.y at 0.12.
    EXPECT_NEAR(heap.pos.y, 0.08 * heap.size, 1e-12);
    fx.reset();
    EXPECT_EQ(fx.debris_count(), 0);
    EXPECT_EQ(fx.heaped(), 0);
    EXPECT_EQ(fx.landings(), 0);
}

TEST(YardDebris, FlyingChunksBounceOnTheGroundAndShrinkAwayInTheirLastHalfSecond)
{
    YardDebris fx;
    fx.burst({0, 1.4, -8}, {0, 0, -1}, 20, 4.5, YardDebris::CONCRETE);
    bool shrunk = false;
    for (int f = 0; f < 200; ++f)
    {
        step(fx, 1);
        for (std::size_t k = 0; k < fx.chunks.size(); ++k)
        {
            const DebrisChunk& c = fx.chunks[k];
            EXPECT_GE(c.pos.y, 0.08 * c.size - 1e-12);
            const glm::mat4 m = fx.debris_multimesh()->instance_transform(static_cast<int>(k));
            const double scale = glm::length(glm::vec3(m[0]));
            // life is in seconds left: a chunk of size 2.0 with 0.25 s to go is drawn at 2.0 * 0.5
            // = 1.0, and one with more than 0.5 s at full size.
            EXPECT_NEAR(scale, c.size * std::clamp(c.life / 0.5, 0.0, 1.0), 1e-5);
            shrunk = shrunk || c.life < 0.5;
        }
    }
    // Without this the loop could pass on a throw that never reached its shrinking part.
    EXPECT_TRUE(shrunk);
}

TEST(YardDebris, DustAlphaIsTheSumOfThePuffsOpacities)
{
    YardDebris fx;
    EXPECT_EQ(fx.dust_alpha(), 0.0);
    EXPECT_EQ(YardDebris::_puff_alpha(0.0), 0.0);
    // The argument is the share of the life used up, 0 at birth and 1 at the end. At 0.08 the
    // value is 0.5 * 0.92^1.5, about 0.441, and the bound of 0.442 in the loop below takes that as
    // the peak.
    EXPECT_NEAR(YardDebris::_puff_alpha(0.08), 0.5 * std::pow(0.92, 1.5), 1e-12);
    EXPECT_EQ(YardDebris::_puff_alpha(1.0), 0.0);
    fx.dust({0, 0.3, -8}, 12, 1.0);
    for (int f = 0; f < 100; ++f)
    {
        step(fx, 1);
        double sum = 0.0;
        for (std::size_t k = 0; k < fx.puffs.size(); ++k)
        {
            const DustPuff& p = fx.puffs[k];
            const double a = YardDebris::_puff_alpha(1.0 - p.life / p.span);
            EXPECT_LE(a, 0.442);
            EXPECT_NEAR(fx.dust_multimesh()->instance_color(static_cast<int>(k)).a, a, 1e-6);
            sum += a;
        }
        EXPECT_NEAR(fx.dust_alpha(), sum, 1e-12);
    }
}

TEST(YardDebris, BreaksCrumbleByLayerAtMostEightChunksAFrame)
{
    YardDebris fx;
    const std::vector<BreakRecord> small = {{{0, 1, -8}, {0.2, 0.2, 0.2}, BuildingView::BRICK}};
    fx._crumble(small);
    ASSERT_EQ(fx.debris_count(), 1);
    EXPECT_EQ(glm::dvec3(fx.chunks[0].colour), YardDebris::CRUMBLE_COLOURS[BuildingView::BRICK]);
    EXPECT_EQ(fx.chunks[0].size, 0.8);
    fx.reset();
    std::vector<BreakRecord> many;
    // Each of these wide boxes is worth two chunks, so ten of them ask for 20 and the cap of eight
    // is spent on the first four.
    for (int i = 0; i < 10; ++i)
    {
        many.push_back(
            {{static_cast<double>(i), 1.5, -8.0}, {3.0, 3.0, 0.25}, i % BuildingView::LAYER_COUNT});
    }
    fx._crumble(many);
    EXPECT_EQ(fx.debris_count(), YardDebris::CRUMBLE_PER_FRAME);
    for (int k = 0; k < 8; ++k)
    {
        const DebrisChunk& c = fx.chunks[static_cast<std::size_t>(k)];
        // k / 2 is integer division and gives the break a chunk came from: chunks 6 and 7 belong
        // to break 3, which has layer 3.
        EXPECT_EQ(glm::dvec3(c.colour), YardDebris::CRUMBLE_COLOURS[static_cast<std::size_t>((k / 2) % 6)]);
        EXPECT_EQ(c.size, 2.2);
        EXPECT_LE(std::abs(c.pos.x - k / 2), 1.5);
    }
    fx._crumble({});
    EXPECT_EQ(fx.debris_count(), 8); // what the cap dropped is not kept for later
}

TEST(YardDebris, EveryThirdLandingAlsoThrowsAChunkAndAPuffAndTheHeapIsCapped)
{
    YardDebris fx;
    std::vector<glm::dvec3> points(3, glm::dvec3(0.0, 0.3, -9.0));
    // Three landings make three heap chunks, and the third also throws one flying chunk and one
    // puff, hence four chunks in all.
    fx._land(points);
    EXPECT_EQ(fx.landings(), 3);
    EXPECT_EQ(fx.heaped(), 3);
    EXPECT_EQ(fx.debris_count(), 4);
    EXPECT_EQ(fx.puffs.size(), 1U);
    // These go far past the cap. Counting the chunks that have keep set then checks heaped against
    // the pool itself, so a heap chunk lost to a full pool would show.
    fx._land(std::vector<glm::dvec3>(200, glm::dvec3(0.0, 0.3, -9.0)));
    EXPECT_EQ(fx.heaped(), YardDebris::HEAP_MAX);
    int heap = 0;
    for (const DebrisChunk& c : fx.chunks)
    {
        heap += c.keep.has_value() ? 1 : 0;
        if (c.keep.has_value())
        {
            EXPECT_EQ(c.life, 1.0);
            EXPECT_GE(c.size, 1.0);
            EXPECT_LT(c.size, 2.2);
        }
    }
    EXPECT_EQ(heap, YardDebris::HEAP_MAX);
    EXPECT_LE(fx.debris_count(), YardDebris::DEBRIS_POOL);
}

TEST(YardDebris, TheSameCallsThrowTheSameChunksAndResetKeepsTheStream)
{
    YardDebris a;
    YardDebris b;
    // Both pools get the same calls in the same order, so equal results mean that each new object
    // starts its random numbers from the same place.
    for (YardDebris* fx : {&a, &b})
    {
        fx->burst({0, 1.4, -8}, {0, 0, -1}, 34, 3.0, YardDebris::CONCRETE);
        fx->dust({0, 0.3, -8}, 20, 0.9);
        step(*fx, 10);
    }
    EXPECT_EQ(a.chunks, b.chunks);
    EXPECT_EQ(a.puffs, b.puffs);
    // reset empties the pools but does not rewind the random stream: a goes on from where its
    // first burst and dust left it, while fresh starts at the beginning, so their single chunks
    // differ.
    a.reset();
    YardDebris fresh;
    a.burst({0, 1.4, -8}, {0, 0, -1}, 1, 3.0, YardDebris::CONCRETE);
    fresh.burst({0, 1.4, -8}, {0, 0, -1}, 1, 3.0, YardDebris::CONCRETE);
    EXPECT_NE(a.chunks, fresh.chunks);
}

TEST(YardDebris, TheFirstFourWarmUpsGiveEmptyLayersOneClearSpeck)
{
    YardDebris fx;
    MultiMesh arc(nullptr, 18, false);
    arc.set_visible_count(0);
    fx.burst({0, 1.4, -8}, {0, 0, -1}, 3, 1.0, YardDebris::CONCRETE);
    // The step has to come before _warm, because advancing rewrites the layers' visible counts and
    // would take the speck away again. The loop below keeps this order too.
    step(fx, 1);
    const glm::dvec3 ball{1.0, 2.0, -6.0};
    fx._warm(ball, &arc);
    EXPECT_EQ(arc.visible_count(), 1);
    EXPECT_NEAR(arc.instance_transform(0)[0].x, 0.001F, 1e-7);
    EXPECT_EQ(glm::vec3(arc.instance_transform(0)[3]), glm::vec3(ball));
    EXPECT_EQ(fx.dust_multimesh()->visible_count(), 1);
    EXPECT_EQ(fx.dust_multimesh()->instance_color(0).a, 0.0F);
    EXPECT_EQ(fx.debris_multimesh()->visible_count(), 3); // it had something to show
    for (int i = 0; i < 3; ++i)
    {
        step(fx, 1);
        fx._warm(ball, &arc);
    }
    EXPECT_EQ(fx.warm_left(), 0);
    // reset does not give warm-ups back, so the empty dust layer is left empty from here on.
    fx.reset();
    step(fx, 1);
    fx._warm(ball, &arc);
    EXPECT_EQ(fx.dust_multimesh()->visible_count(), 0);
}

TEST(YardDebris, ItsLayersHoldThePoolsAndTheDustFacesTheCamera)
{
    YardDebris fx;
    const auto debris = fx.make_debris_layer();
    const auto dust = fx.make_dust_layer(nullptr);
    EXPECT_EQ(debris->name(), "Debris");
    EXPECT_EQ(dust->name(), "Dust");
    EXPECT_EQ(debris->multimesh()->instance_count(), YardDebris::DEBRIS_POOL);
    EXPECT_EQ(dust->multimesh()->instance_count(), YardDebris::DUST_POOL);
    EXPECT_TRUE(debris->multimesh()->use_colors());
    EXPECT_TRUE(dust->multimesh()->use_colors());
    EXPECT_TRUE(dust->multimesh()->billboard);
    EXPECT_FALSE(dust->cast_shadow());
    const auto* m = dynamic_cast<const StandardMaterial*>(dust->material_override().get());
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->unshaded && m->alpha_blend);
    EXPECT_EQ(debris->multimesh()->visible_count(), 0);
}

TEST(YardDebris, AStandingBuildingMakesNoDebrisAndABrokenBayCrumblesOnce)
{
    SwingYard yard(1);
    BuildingView view;
    YardDebris fx;
    view.build(yard);
    for (int i = 0; i < 5; ++i)
    {
        frame(yard, view, fx);
        EXPECT_EQ(fx.debris_count(), 0);
    }
    yard.strike(yard.target_of(SwingYard::INFILL, 0));
    // This is frame without its two advances, so the chunks are still where they were thrown when
    // they are held against the building's box, with a margin of 1.0.
    yard.advance(DT);
    view.draw(yard, DT);
    fx._land(view.take_landings());
    fx._crumble(view.take_breaks());
    EXPECT_GE(fx.debris_count(), 1);
    EXPECT_LE(fx.debris_count(), 16);
    const SceneBox box = BuildingView::box(*view.spec);
    for (const glm::dvec3& p : fx.debris_positions())
    {
        EXPECT_TRUE(box.contains(p, 1.0));
    }
    // This makes up the debris advance left out above. The frame after it must not get the same
    // break again from take_breaks, or the count would grow.
    fx._advance_debris(DT);
    const int after = fx.debris_count();
    frame(yard, view, fx);
    EXPECT_EQ(fx.debris_count(), after); // none adds, none has run out yet
}

TEST(YardDebris, AWholeJobDrivenToItsClearNeverShowsMoreThanThePool)
{
    SwingYard yard(3);
    BuildingView view;
    YardDebris fx;
    view.build(yard);
    // The feedback's own throws, at their largest.
    const Connection a = yard.struck.connect(
        [&](int, int, double, bool)
        {
            const glm::dvec3 ball = OperatorCamera::world(yard.ball(), yard.swing->ball_height());
            fx.burst(ball, OperatorCamera::world(yard.jib_dir(), 0.0), 34, 4.5, YardDebris::CONCRETE);
            fx.dust(ball, 20, 1.0);
        });
    const Connection b = yard.cascaded.connect(
        [&](std::int64_t, std::int64_t) {
            fx.burst({0.0, 3.0, -10.0}, {0, 1, 0}, 34, 4.5, YardDebris::BLOCKWORK);
        });
    const Connection c = yard.landed.connect([&](const FallRecord& fall) { fx.dust_cloud(fall); });
    BotMemory mem;
    int most = 0;
    // 240 s of yard time is the limit, so a job that the bot cannot finish ends the loop and fails
    // at is_cleared instead of running on.
    for (int i = 0; i < 60 * 240 && !yard.is_cleared; ++i)
    {
        YardBot::step(YardBot::OPERATOR, yard, mem);
        frame(yard, view, fx);
        most = std::max(most, fx.debris_count());
        ASSERT_LE(fx.debris_count(), YardDebris::DEBRIS_POOL);
        ASSERT_LE(fx.puffs.size(), static_cast<std::size_t>(YardDebris::DUST_POOL));
    }
    EXPECT_TRUE(yard.is_cleared);
    // One burst asks for at most 34 chunks, so a larger peak shows that chunks did pile up and the
    // cap was tried with more than a single call's worth.
    EXPECT_GT(most, 34);
    EXPECT_GT(fx.heaped(), 0);
}

} // namespace
} // namespace razebrook
