// The building's piece list, its per-frame drawing (wear, aim, breaks, stubs, lean, cut-away) and its boxes.
#include "dev/yard_bot.h"
#include "engine/render/building_kit.h"
#include "game/building_view.h"
#include "game/operator_camera.h"
#include "sim/swing_yard.h"
#include "sim/tuning.h"
#include "sim/util.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace razebrook
{
namespace
{

// Checks the building view by reading back its piece list, the instance transforms and colours of
// its layers, and its shader parameters, with no picture taken. A build turns the yard's job into
// pieces, each with a slot in one layer; after that the yard is advanced, struck or edited, and
// draw brings its state over to the pieces, the lean and the cut-away. Nothing done to the yard
// shows in the view until draw runs, so tests draw before they read. Breaks are found during draw
// and collected with take_breaks.
constexpr double DT = 1.0 / 60.0;
constexpr double DEG = std::numbers::pi / 180.0;

// Keeps a yard together with a view built from it. The build runs once, in the constructor; a test
// that restarts the yard must build again itself if it wants the new job's pieces.
struct Drawn
{
    SwingYard yard;
    BuildingView view;
    explicit Drawn(std::int64_t job) : yard(job) { view.build(yard); }
    // Advances before drawing, so after the last round the view shows the yard's current state and
    // not the one a step earlier.
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
        {
            yard.advance(DT);
            view.draw(yard, DT);
        }
    }
};

// A piece is found by its layer and its slot in that layer; the slot alone is not unique across
// the view.
glm::mat4 instance(const BuildingView& view, const BuildingPiece& piece)
{
    return view.layer(piece.mat)->multimesh()->instance_transform(piece.slot);
}

glm::vec4 colour(const BuildingView& view, const BuildingPiece& piece)
{
    return view.layer(piece.mat)->multimesh()->instance_color(piece.slot);
}

// Gives -1 for a parameter that is missing or not a float. No value expected in these tests is
// negative, so a missing parameter fails the comparison instead of passing as zero.
float param(const ShaderMaterial& m, const char* name)
{
    const ShaderParam* p = m.param(name);
    return p != nullptr && std::holds_alternative<float>(*p) ? std::get<float>(*p) : -1.0F;
}

// The view here has never been built: its children and materials exist from construction, and the
// layers hold no instances yet.
TEST(BuildingView, ItsChildrenAreTheSixLayersThenTheShadowAndTheLot)
{
    BuildingView view;
    EXPECT_EQ(view.name(), "Building");
    const char* names[] = {"Concrete", "Brick", "Block", "Glass", "Plaster", "Steel", "FallShadow", "Lot"};
    ASSERT_EQ(view.child_count(), 8U);
    for (std::size_t i = 0; i < 8; ++i)
    {
        EXPECT_EQ(view.child(i)->name(), names[i]);
    }
    EXPECT_FALSE(view.fall_shadow()->is_visible());
    EXPECT_FALSE(view.fall_shadow()->cast_shadow());
    for (int mat = 0; mat < BuildingView::LAYER_COUNT; ++mat)
    {
        EXPECT_EQ(view.layer_material(mat)->shader(), building_kit_shader());
        EXPECT_EQ(view.layer(mat)->multimesh()->instance_count(), 0);
    }
}

// Falls back to (-1, -1) when missing or of another type, which matches no tile size used here.
glm::vec2 vec2_param(const ShaderMaterial& m, const char* name)
{
    const ShaderParam* p = m.param(name);
    return p != nullptr && std::holds_alternative<glm::vec2>(*p) ? std::get<glm::vec2>(*p) : glm::vec2(-1.0F);
}

// Checks a view before any build against a fixed table, then one built job for each look. The
// brick row of the table holds only before a build, since the job's look then sets the brick's
// tile and roughness.
TEST(BuildingView, LayerMaterialsFollowTheirTableAndTheBrickLayerTheJobsLook)
{
    struct Case
    {
        int mat;
        glm::vec2 tile;
        float rough;
        float metallic;
        float specular;
    };
    const Case cases[] = {{BuildingView::CONCRETE, {1, 1}, 0.92F, 0.0F, 0.5F},
                          {BuildingView::BRICK, {0.9F, 0.6F}, 0.9F, 0.0F, 0.4F},
                          {BuildingView::BLOCK, {0.88F, 0.86F}, 0.92F, 0.0F, 0.4F},
                          {BuildingView::GLASS, {1, 1}, 1.0F, 0.25F, 0.9F},
                          {BuildingView::PLASTER, {2, 2}, 0.95F, 0.0F, 0.3F},
                          {BuildingView::STEEL, {0.3F, 0.3F}, 0.6F, 0.6F, 0.5F}};
    BuildingView fresh;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mat);
        const ShaderMaterial& m = *fresh.layer_material(c.mat);
        EXPECT_EQ(vec2_param(m, "tile"), c.tile);
        EXPECT_EQ(param(m, "roughness_value"), c.rough);
        EXPECT_EQ(param(m, "metallic_value"), c.metallic);
        EXPECT_EQ(param(m, "specular_value"), c.specular);
        // Without the yard's images the layer draws with the shader's plain ones.
        EXPECT_NE(m.param("detail"), nullptr);
        EXPECT_NE(m.param("relief"), nullptr);
    }
    // Only the first job met with each look is built; later jobs with the same look are skipped.
    std::array<bool, 3> seen{};
    for (std::int64_t job = 1; job <= 35; ++job)
    {
        const BuildingSpec spec = Tuning::building_for(job);
        const auto look = static_cast<std::size_t>(spec.look);
        // Stops the test before an unexpected look could index past the three entries of seen.
        ASSERT_LT(look, 3U);
        if (seen[look])
        {
            continue;
        }
        seen[look] = true;
        SCOPED_TRACE(job);
        Drawn d(job);
        const BuildingView::Look& l = BuildingView::looks()[look];
        const ShaderMaterial& brick = *d.view.layer_material(BuildingView::BRICK);
        EXPECT_EQ(vec2_param(brick, "tile"), glm::vec2(l.tile));
        EXPECT_EQ(param(brick, "roughness_value"), static_cast<float>(l.rough));
        const std::size_t n = l.tints.size();
        // The job number alone picks the tint, so all bricks of a job share one base colour. With
        // four tints a hash of 0.6 gives floor(2.4) = 2; the modulo would bring a hash of exactly
        // 1 back from 4 to 0.
        const auto pick =
            static_cast<std::size_t>(std::floor(SimUtil::hash2(job * 7 + 3, 5003) * static_cast<double>(n))) %
            n;
        for (const BuildingPiece& piece : d.view.pieces)
        {
            const glm::dvec3 tint(piece.tint);
            EXPECT_EQ(piece.tint.a, 1.0);
            switch (piece.mat)
            {
            case BuildingView::BRICK:
                // Each piece scales its base tint by a shade from 0.93 up to but not including
                // 1.05, so a base red of 0.5 may become 0.465 to just under 0.525. The 1e-12
                // absorbs rounding in the division.
                EXPECT_GE(tint.r / l.tints[pick].r, 0.93 - 1e-12);
                EXPECT_LT(tint.r / l.tints[pick].r, 1.05);
                // Green must be scaled by the same factor as red, so that a shade changes
                // brightness and not hue.
                EXPECT_NEAR(tint.g / l.tints[pick].g, tint.r / l.tints[pick].r, 1e-12);
                break;
            case BuildingView::GLASS:
                // Glass takes the look's colour exactly, with no shade per piece; plaster and
                // steel below are just as fixed, but do not depend on the look.
                EXPECT_EQ(tint, l.glass);
                break;
            case BuildingView::PLASTER:
                EXPECT_EQ(tint, BuildingView::PLASTER_TINT);
                break;
            case BuildingView::STEEL:
                EXPECT_EQ(tint, BuildingView::STEEL_TINT);
                break;
            case BuildingView::CONCRETE:
                EXPECT_GE(tint.r / BuildingView::CONCRETE_TINT.r, 0.93 - 1e-12);
                EXPECT_LT(tint.r / BuildingView::CONCRETE_TINT.r, 1.05);
                break;
            default:
                EXPECT_GE(tint.b / BuildingView::BLOCK_TINT.b, 0.93 - 1e-12);
                EXPECT_LT(tint.b / BuildingView::BLOCK_TINT.b, 1.05);
                break;
            }
            for (int k = 0; k < 3; ++k)
            {
                EXPECT_GE(piece.key[k], -1.0);
                EXPECT_LT(piece.key[k], 1.0);
            }
        }
    }
    // Without this, a look that no job uses would go unchecked and the loop would still pass.
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

TEST(BuildingView, DrawingBeforeAnyBuildDoesNothing)
{
    SwingYard yard(1);
    BuildingView view;
    view.draw(yard, DT);
    EXPECT_EQ(view.piece_count(), 0);
    EXPECT_FALSE(view.spec.has_value());
    EXPECT_TRUE(view.take_breaks().empty());
}

TEST(BuildingView, EveryCampaignJobFitsTheBudgetOfJobThirtyFive)
{
    // Indexed by job number, so it has 36 entries and entry 0 stays unused.
    std::array<int, 36> counts{};
    for (std::int64_t job = 1; job <= 35; ++job)
    {
        Drawn d(job);
        counts[static_cast<std::size_t>(job)] = d.view.piece_count();
        int per_layer = 0;
        for (int mat = 0; mat < BuildingView::LAYER_COUNT; ++mat)
        {
            per_layer += d.view.layer(mat)->multimesh()->instance_count();
        }
        // Every piece owns an instance, even one that is not showing, so the layers' counts must
        // add up to the length of the list.
        EXPECT_EQ(per_layer, d.view.piece_count()) << job;
    }
    // These exact counts pin the piece list: a change that adds or drops a piece in one of these
    // jobs fails here and needs a new number.
    EXPECT_EQ(counts[1], 65);
    EXPECT_EQ(counts[33], 483);
    EXPECT_EQ(counts[35], 483);
    // A second loop is needed because the count of job 35, the upper bound for the others, is
    // filled in last.
    for (std::int64_t job = 1; job <= 35; ++job)
    {
        EXPECT_LE(counts[static_cast<std::size_t>(job)], BuildingView::PIECE_BUDGET) << job;
        EXPECT_LE(counts[static_cast<std::size_t>(job)], counts[35]) << job;
    }
    EXPECT_GE(counts[35], 1);
}

TEST(BuildingView, EndlessContractsBuildAndDrawFinitePieces)
{
    for (std::int64_t job = 36; job <= 45; ++job)
    {
        Drawn d(job);
        EXPECT_GT(d.view.piece_count(), 0) << job;
        // The huge, NaN and negative steps hit the same view one after another, and the transforms
        // are read only afterwards. A bad value that one step left in the view's state would still
        // show up there.
        d.view.draw(d.yard, 1e308);
        d.view.draw(d.yard, std::nan(""));
        d.view.draw(d.yard, -1.0);
        for (const BuildingPiece& piece : d.view.pieces)
        {
            const glm::mat4 m = instance(d.view, piece);
            for (int c = 0; c < 4; ++c)
            {
                EXPECT_TRUE(std::isfinite(m[c].x) && std::isfinite(m[c].y) && std::isfinite(m[c].z)) << job;
            }
        }
    }
}

TEST(BuildingView, EveryShownPartHasExactlyOnePieceWithItsBox)
{
    for (std::int64_t job = 1; job <= 35; ++job)
    {
        Drawn d(job);
        const Building& b = *d.yard.building;
        std::vector<int> matched(b.parts.size(), 0);
        for (const BuildingPiece& piece : d.view.pieces)
        {
            if (piece.part >= 0)
            {
                // Counts pieces per part, so both a missing piece and a double one are caught. A
                // piece that stands for a part may name neither a target nor a stub.
                ++matched[static_cast<std::size_t>(piece.part)];
                EXPECT_EQ(piece.target, -1);
                EXPECT_EQ(piece.stub, -1);
            }
        }
        for (std::size_t i = 0; i < b.parts.size(); ++i)
        {
            // A hidden part must have no piece at all, not merely an invisible one.
            EXPECT_EQ(matched[i], b.parts[i].hidden ? 0 : 1) << "job " << job << " part " << i;
        }
    }
}

TEST(BuildingView, AJobAlwaysBuildsTheSamePieces)
{
    Drawn a(12);
    Drawn b(12);
    // Compares whole pieces in order, so the same pieces in another order would fail as well.
    EXPECT_EQ(a.view.pieces, b.view.pieces);
    // A rebuild of another job and back gives the same list again.
    a.yard.restart(5);
    a.view.build(a.yard);
    a.yard.restart(12);
    a.view.build(a.yard);
    EXPECT_EQ(a.view.pieces, b.view.pieces);
}

TEST(BuildingView, PiecesStandWhereTheirPlanBoxesAre)
{
    Drawn d(1);
    for (const BuildingPiece& piece : d.view.pieces)
    {
        // A build already settles which pieces are gone, without a call to draw. An empty gone
        // would equal neither true nor false in the checks that follow.
        EXPECT_TRUE(piece.gone.has_value());
        EXPECT_FALSE(piece.fall.has_value());
        const glm::mat4 m = instance(d.view, piece);
        // A gone piece keeps its slot, but its transform is collapsed to zero scale.
        if (piece.gone == true)
        {
            EXPECT_EQ(glm::vec3(m[0]), glm::vec3(0.0F));
            continue;
        }
        // An upright piece has its size on the matrix diagonal and its position in the fourth
        // column. A piece 0.4 wide and 3 high gives m[0].x = 0.4 and m[1].y = 3.
        EXPECT_NEAR(m[0].x, piece.size.x, 1e-5);
        EXPECT_NEAR(m[1].y, piece.size.y, 1e-5);
        EXPECT_NEAR(m[2].z, piece.size.z, 1e-5);
        EXPECT_NEAR(m[3].x, piece.pos.x, 1e-5);
        EXPECT_NEAR(m[3].y, piece.pos.y, 1e-5);
        EXPECT_NEAR(m[3].z, piece.pos.z, 1e-5);
        EXPECT_TRUE(BuildingView::box(*d.view.spec).contains(piece.pos, 0.01));
    }
}

// Stub pieces work opposite to target pieces: they start gone and appear in the draw after the
// strike, the same draw that removes the column's own pieces.
TEST(BuildingView, StubsAndBarsShowOnlyOnceTheirColumnBreaks)
{
    Drawn d(1);
    const int col = d.yard.target_of(SwingYard::COLUMN, 0);
    ASSERT_GE(col, 0);
    int stubs = 0;
    for (const BuildingPiece& piece : d.view.pieces)
    {
        if (piece.stub == col)
        {
            ++stubs;
            EXPECT_EQ(piece.gone, true);
        }
    }
    EXPECT_EQ(stubs, 6); // two stubs and four bars
    d.yard.strike(col);
    d.view.draw(d.yard, DT);
    for (const BuildingPiece& piece : d.view.pieces)
    {
        if (piece.stub == col)
        {
            EXPECT_EQ(piece.gone, false);
        }
        if (piece.target == col)
        {
            EXPECT_EQ(piece.gone, true);
        }
    }
}

TEST(BuildingView, APanelBrokenInTheSimulationBreaksAwayOnceOnTheNextDraw)
{
    Drawn d(1);
    d.frames(10);
    EXPECT_TRUE(d.view.take_breaks().empty()); // nothing breaks while the building stands whole
    const int bay = d.yard.target_of(SwingYard::INFILL, 0);
    ASSERT_GE(bay, 0);
    d.yard.strike(bay);
    d.view.draw(d.yard, DT);
    const std::vector<BreakRecord> breaks = d.view.take_breaks();
    std::vector<BreakRecord> want;
    for (const BuildingPiece& piece : d.view.pieces)
    {
        if (piece.target == bay)
        {
            // A record holds the piece's position and size from the list, not its drawn transform.
            // The vectors are compared in order, so breaks must come out in the order of the
            // pieces.
            want.push_back({piece.pos, piece.size, piece.mat});
        }
    }
    EXPECT_FALSE(want.empty());
    EXPECT_EQ(breaks, want);
    // A broken target stays broken in the yard, so these frames prove that draw reports the moment
    // of breaking and not the broken state.
    d.frames(5);
    EXPECT_TRUE(d.view.take_breaks().empty());

    // A facade part broken on its own breaks away too.
    Building& b = *d.yard.building;
    int part = -1;
    for (const BuildingPiece& piece : d.view.pieces)
    {
        if (piece.part >= 0)
        {
            part = piece.part;
            break;
        }
    }
    ASSERT_GE(part, 0);
    b.strike_part(part, 1e9);
    d.view.draw(d.yard, DT);
    const std::vector<BreakRecord> more = d.view.take_breaks();
    // Only a lower bound, so the check still holds if the blow takes other pieces along.
    EXPECT_GE(more.size(), 1U);
    d.view.draw(d.yard, DT);
    EXPECT_TRUE(d.view.take_breaks().empty());
}

// Wear mixes the tint toward WORN by 0.7 times the health lost, and alpha carries the aim mark:
// 0.5 when aimed at, 1 otherwise. Health is written straight into the target, so the target is
// worn without being struck.
TEST(BuildingView, WornTargetsDarkenTowardWornAndTheAimedOneIsMarked)
{
    Drawn d(1);
    const int col = d.yard.target_of(SwingYard::COLUMN, 0);
    YardTarget& t = *d.yard.targets[static_cast<std::size_t>(col)];
    t.hp = t.max_hp / 2.0;
    d.view.aimed = col;
    d.view.draw(d.yard, DT);
    for (const BuildingPiece& piece : d.view.pieces)
    {
        if (piece.target != col)
        {
            continue;
        }
        const glm::dvec3 base(piece.tint);
        // Half the health lost gives 0.7 * 0.5 = 0.35. A tint channel of 0.8 with a worn value of
        // 0.2 would come out as 0.8 - 0.6 * 0.35 = 0.59.
        const glm::dvec3 want = base + (BuildingView::WORN - base) * 0.35;
        const glm::vec4 c = colour(d.view, piece);
        EXPECT_NEAR(c.r, want.r, 1e-6);
        EXPECT_NEAR(c.g, want.g, 1e-6);
        EXPECT_NEAR(c.b, want.b, 1e-6);
        EXPECT_EQ(c.a, 0.5F);
    }
    d.view.aimed = -1;
    // Dividing 0 by 0 would give NaN. With the maximum taken as 1, all health is lost and the mix
    // reaches its full 0.7.
    t.max_hp = 0.0; // counts against 1
    t.hp = 0.0;
    d.view.draw(d.yard, DT);
    for (const BuildingPiece& piece : d.view.pieces)
    {
        if (piece.target == col)
        {
            const glm::vec4 c = colour(d.view, piece);
            EXPECT_EQ(c.a, 1.0F);
            EXPECT_NEAR(c.r, piece.tint.r + (BuildingView::WORN.r - piece.tint.r) * 0.7, 1e-6);
        }
    }
}

// A target, stub or part index past the yard's lists must not be looked up. What it names counts
// as unbroken, so pieces 0 and 2 stay, while the stub on piece 1 stays hidden because its column
// has not broken.
TEST(BuildingView, PiecesNamingTargetsOrPartsOutsideTheYardCountAsStanding)
{
    Drawn d(1);
    d.view.pieces[0].target = 100000;
    d.view.pieces[1].stub = 100000;
    d.view.pieces[1].target = -1;
    d.view.pieces[2].part = 100000;
    d.view.pieces[2].target = -1;
    d.view.pieces[2].stub = -1;
    d.view.aimed = 100000;
    d.view.draw(d.yard, DT);
    EXPECT_EQ(d.view.pieces[0].gone, false);
    EXPECT_EQ(d.view.pieces[1].gone, true);
    EXPECT_EQ(d.view.pieces[2].gone, false);
    // The aimed index equals this piece's target, yet neither the mark nor any wear is applied,
    // because no such target exists.
    EXPECT_EQ(colour(d.view, d.view.pieces[0]), glm::vec4(d.view.pieces[0].tint));

    // A yard restarted for a smaller job under an older build draws without reading past its lists.
    Drawn big(35);
    // Only the yard restarts. The view keeps the pieces of job 35, whose indices can run past the
    // lists of job 1.
    big.yard.restart(1);
    big.view.draw(big.yard, DT);
    EXPECT_TRUE(big.view.take_breaks().empty());
}

TEST(BuildingView, TheDrawnLeanFollowsTheBuildingsAtOneAndAHalfDegreesASecond)
{
    Drawn d(3);
    const int corner = YardBot::front_corner(d.yard);
    ASSERT_GE(corner, 0);
    d.yard.strike(corner);
    // The limits below hold for a building that leans but still stands.
    ASSERT_FALSE(d.yard.building->fallen);
    double last = 0.0;
    for (int i = 0; i < 240; ++i)
    {
        d.yard.advance(DT);
        d.view.draw(d.yard, DT);
        const double len = std::hypot(d.view.tilt.x, d.view.tilt.y);
        // Bounds how much the lean may grow in one frame; a shrinking lean passes. At 1.5 degrees
        // a second a step of 1/60 s allows 0.025 degrees.
        EXPECT_LE(len - last, BuildingView::TILT_RATE_DEG * DT + 1e-9);
        last = len;
    }
    const double lean = std::hypot(d.view.tilt.x, d.view.tilt.y);
    EXPECT_GT(lean, 0.5);
    EXPECT_LT(lean, 3.01);
    for (const BuildingPiece& piece : d.view.pieces)
    {
        const PiecePose pose = d.view.standing(piece);
        const double shift = std::hypot(pose.origin.x - piece.pos.x, pose.origin.z - piece.pos.z);
        // The lean moves a piece sideways in proportion to its height. At height 10 and a lean of
        // 3 degrees the limit is 10 * tan(3°), about 0.524.
        EXPECT_LE(shift, piece.pos.y * std::tan(lean * DEG) + 0.001);
        // The height must not change at all, so a leaning piece slides level instead of sinking
        // along an arc.
        EXPECT_NEAR(pose.origin.y, piece.pos.y, 1e-12);
    }
    // The top leans toward the lean's direction.
    const glm::dvec3 lean_dir = OperatorCamera::world({d.view.tilt.x / lean, d.view.tilt.y / lean}, 0.0);
    const PiecePose top = d.view.standing(d.view.pieces.back());
    // The up axis of an upright piece would give zero here, and one tipped the wrong way a
    // negative number.
    EXPECT_GT(glm::dot(top.basis * glm::dvec3(0, 1, 0), lean_dir), 0.0);
}

// The opening builds up over frames instead of jumping. Each parameter is read from a different
// layer's material, since every layer has its own and the cut must reach them all.
TEST(BuildingView, TheCutAwayOpensWhileTheThumbHoldsOnAFaceAndShutsAfter)
{
    Drawn d(1);
    d.frames(30);
    EXPECT_EQ(d.view.open, 0.0);
    d.yard.touch(true);
    d.frames(30);
    ASSERT_TRUE(d.yard.held());
    ASSERT_TRUE(d.yard.aim_point().has_value());
    // Half a second of holding is enough to open it almost fully, but the value need not reach 1
    // exactly.
    EXPECT_GT(d.view.open, 0.99);
    EXPECT_EQ(param(*d.view.layer_material(BuildingView::CONCRETE), "open_amount"),
              static_cast<float>(d.view.open));
    const AimPoint aim = *d.yard.aim_point();
    const ShaderParam* at = d.view.layer_material(BuildingView::BRICK)->param("open_at");
    ASSERT_NE(at, nullptr);
    const glm::vec3 want(OperatorCamera::world(aim.at, aim.height));
    EXPECT_LT(glm::length(std::get<glm::vec3>(*at) - want), 0.01F);
    const ShaderParam* n = d.view.layer_material(BuildingView::GLASS)->param("open_n");
    ASSERT_NE(n, nullptr);
    EXPECT_GT(std::get<glm::vec3>(*n).z, 0.9F); // toward the street
    d.yard.lift();
    d.frames(60);
    // An exact zero one second after the lift: an ease that only came near zero would leave a
    // trace of the cut and fail.
    EXPECT_EQ(d.view.open, 0.0);
    EXPECT_EQ(param(*d.view.layer_material(BuildingView::STEEL), "open_amount"), 0.0F);
}

// Two yards of the same job get the same input and steps, and only one is drawn. Any difference in
// health would mean that drawing had changed the simulation.
TEST(BuildingView, ASwingRunsTheSameWhetherOrNotItIsDrawn)
{
    SwingYard drawn(2);
    SwingYard bare(2);
    BuildingView view;
    view.build(drawn);
    for (SwingYard* y : {&drawn, &bare})
    {
        y->touch(true);
        y->drag({120.0, 0.0});
    }
    for (int i = 0; i < 600; ++i)
    {
        // The lift comes 1.5 seconds into a run of 10 seconds, at the same step for both yards.
        if (i == 90)
        {
            drawn.lift();
            bare.lift();
        }
        drawn.advance(DT);
        bare.advance(DT);
        view.aimed = drawn.aimed();
        view.draw(drawn, DT);
    }
    ASSERT_EQ(drawn.targets.size(), bare.targets.size());
    bool hit = false;
    for (std::size_t i = 0; i < drawn.targets.size(); ++i)
    {
        // Exact equality is right here, because both yards run the same arithmetic on the same
        // numbers.
        EXPECT_EQ(drawn.targets[i]->hp, bare.targets[i]->hp);
        hit = hit || drawn.targets[i]->hp < drawn.targets[i]->max_hp;
    }
    // If the swing missed in both yards, the health would match without proving anything, so at
    // least one target must have been damaged.
    EXPECT_TRUE(hit);
}

TEST(BuildingView, HouseBoxesFillTheNeighboursYardsLeftFirst)
{
    BuildingSpec spec = Tuning::building_for(1);
    spec.neighbours = {};
    EXPECT_TRUE(BuildingView::house_boxes(spec).empty());
    spec.neighbours = {true, true};
    const std::vector<SceneBox> both = BuildingView::house_boxes(spec);
    ASSERT_EQ(both.size(), 2U);
    const PlanRect& lot = spec.lot;
    // Plan y runs toward negative z and a box starts at its lowest corner, so a lot from y 0 to 12
    // starts at z = -12. The left house is 8 wide and ends at the lot's edge: with the lot at x =
    // -10 it runs from -18 to -10.
    EXPECT_EQ(both[0].position, glm::dvec3(lot.position.x - 8.0, 0.0, -(lot.position.y + lot.size.y)));
    EXPECT_EQ(both[0].size, glm::dvec3(8.0, 8.6, lot.size.y));
    EXPECT_EQ(both[1].size, both[0].size);
    EXPECT_EQ(both[1].position.x, lot.position.x + lot.size.x);
    spec.neighbours = {false, true};
    ASSERT_EQ(BuildingView::house_boxes(spec).size(), 1U);
    // A missing left house leaves no gap, so the right one moves up to index 0. The index alone
    // does not tell the side.
    EXPECT_EQ(BuildingView::house_boxes(spec)[0], both[1]);
}

TEST(BuildingView, TheBuildingBoxRunsFromTheGroundToTheRoofOverThePlate)
{
    const BuildingSpec spec = Tuning::building_for(3);
    const SceneBox box = BuildingView::box(spec);
    // The same flip as for the houses: a plate from y 2 to 12 gives a box from z = -12 to -2.
    EXPECT_EQ(box.position,
              glm::dvec3(spec.plate.position.x, 0.0, -(spec.plate.position.y + spec.plate.size.y)));
    EXPECT_EQ(box.size, glm::dvec3(spec.plate.size.x, spec.height, spec.plate.size.y));
}

} // namespace
} // namespace razebrook
