// Game feel and scoring at the clear, against a recorder of every effect: the impact speed and the blow's
// force, every row of the blow table, the cascade table, the other reports, the orbit's side, the
// never-adding rule, the result, rival and support words, and the clear's order.
#include "engine/ui/label.h"
#include "game/audio.h"
#include "game/challenge_banner.h"
#include "game/main_feedback.h"
#include "game/ui_theme.h"
#include "game/yard_debris.h"
#include "game/yard_view.h"
#include "game_root.h"
#include "sim/job.h"
#include "sim/swing_yard.h"
#include "sim/tuning_jobs.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace razebrook
{
namespace
{

// Matches the debris colours exactly. A colour outside the three reads "other", which no expected
// line contains, so a wrong tint fails the comparison.
std::string tint_name(glm::dvec4 c)
{
    if (c == YardDebris::CONCRETE)
    {
        return "concrete";
    }
    if (c == YardDebris::SHARDS)
    {
        return "shards";
    }
    return c == YardDebris::BLOCKWORK ? "blockwork" : "other";
}

// Glass and block are told apart by code; any other code reads as concrete.
std::string material_name(int m)
{
    switch (m)
    {
    case GameAudio::MATERIAL_GLASS:
        return "glass";
    case GameAudio::MATERIAL_BLOCK:
        return "block";
    default:
        return "concrete";
    }
}

// Every effect as a line of text, and the places of the last burst and dust.
struct Recorder final : FeedbackEffects
{
    // These point at the fixture's fields and are not owned. The recorder itself is handed over to
    // the feedback, so the test reads the results through the fixture, which must outlive it.
    std::vector<std::string>* calls;
    glm::dvec3* burst_at;
    glm::dvec3* burst_toward;
    glm::dvec3* dust_at;
    Recorder(std::vector<std::string>* c, glm::dvec3* ba, glm::dvec3* bt, glm::dvec3* da)
        : calls(c), burst_at(ba), burst_toward(bt), dust_at(da)
    {
    }
    void burst(glm::dvec3 at, glm::dvec3 toward, int n, double force, glm::dvec4 colour) override
    {
        *burst_at = at;
        *burst_toward = toward;
        // Text is compared exactly, so the decimals here set how finely a value is checked: force
        // to three places, dust size to two.
        calls->push_back(format_text("burst %d %.3f %s", n, force, tint_name(colour).c_str()));
    }
    void dust(glm::dvec3 at, int n, double size) override
    {
        *dust_at = at;
        calls->push_back(format_text("dust %d %.2f", n, size));
    }
    void dust_cloud(const FallRecord&) override { calls->push_back("dust_cloud"); }
    void hit(double speed) override { calls->push_back(format_text("hit %.2f", speed)); }
    void broke(bool is_column) override { calls->push_back(is_column ? "broke column" : "broke other"); }
    // The first argument is dropped, so the tests check the crunch's material and not that number.
    void crunch(double, int material) override { calls->push_back("crunch " + material_name(material)); }
    void creak(std::int64_t index) override
    {
        calls->push_back(format_text("creak %lld", static_cast<long long>(index)));
    }
    void play(std::string_view name, double db, double pitch) override
    {
        calls->push_back(format_text("play %s %.0f %.2f", std::string(name).c_str(), db, pitch));
    }
    void fell() override { calls->push_back("fell"); }
    void slab_landed() override { calls->push_back("slab_landed"); }
    void escaped() override { calls->push_back("escaped"); }
    void buzz(int ms) override { calls->push_back(format_text("buzz %d", ms)); }
    void kick(glm::dvec3) override { calls->push_back("kick"); }
};

// Fixture that drives MainFeedback on a frozen root. A test calls a report such as on_struck, then
// checks the lines with take() and the hold and shake on the root. calm() comes between table
// rows, because hold and shake keep the larger value and an earlier row would hide a smaller one.
class Feedback : public test::GameRoot
{
  protected:
    // The recorder goes in after start(), since the feedback belongs to the root that start()
    // makes.
    void SetUp() override
    {
        start(Run::FROZEN);
        record();
    }
    void record()
    {
        root->feedback().set_effects(std::make_unique<Recorder>(&calls, &burst_at, &burst_toward, &dust_at));
    }
    // Takes the recorded lines and zeroes the hold and the shake.
    std::vector<std::string> take()
    {
        // Swapping leaves calls empty, so the next take() returns only what was reported since
        // this one.
        std::vector<std::string> out;
        out.swap(calls);
        return out;
    }
    void calm()
    {
        // A fresh yard zeroes the hold and the shake.
        root->_reset_yard();
        // Cleared after the reset, so that anything the reset itself reports is dropped too.
        calls.clear();
    }
    MainFeedback& fb() { return root->feedback(); }
    SwingYard& yard() { return *root->yard; }
    // Turns the jib's plan direction into world space, where y is up and plan y runs along
    // negative z: a plan direction of (0, 1) becomes (0, 0, -1).
    [[nodiscard]] glm::dvec3 along() const
    {
        const Vec2 j = root->yard->jib_dir();
        return {j.x, 0.0, -j.y};
    }

    std::vector<std::string> calls;
    glm::dvec3 burst_at{0.0};
    glm::dvec3 burst_toward{0.0};
    glm::dvec3 dust_at{0.0};
};

using Lines = std::vector<std::string>;

// The sound speed stays at 3.2 up to a closing speed of 2, then climbs in a straight line to 11 at
// 5.4. Halfway, at 3.7, it is 3.2 + 0.5 * 7.8 = 7.1. The force is speed / 5.4 held between 0.3 and
// 1.5, so 1.0 gives 0.3 rather than 0.185, and 8.1 reaches the upper limit exactly.
TEST(FeedbackTables, HitSpeedAndBlowForceFollowTheClosingSpeed)
{
    struct Case
    {
        double speed;
        double sound;
        double force;
    };
    const Case cases[] = {
        {0.0, 3.2, 0.3}, // a developer's strike reports 0
        {1.0, 3.2, 0.3},  {2.0, 3.2, 2.0 / 5.4}, {3.7, 3.2 + 0.5 * 7.8, 3.7 / 5.4},
        {5.4, 11.0, 1.0}, {8.1, 11.0, 1.5},      {12.0, 11.0, 1.5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.speed);
        EXPECT_NEAR(MainFeedback::hit_speed(c.speed), c.sound, 1e-9);
        EXPECT_NEAR(MainFeedback::blow_force(c.speed), c.force, 1e-9);
    }
}

// The rows are struck at 5.4, where the force is 1, so the table shows the unscaled numbers.
// Fields that do not apply to a row's kind are still filled in, and must not change its result.
TEST_F(Feedback, EveryBlowRowGivesItsHoldShakeBurstDustSoundsAndVibration)
{
    // Part 0 of job 1's building and bay 0 stand in for each kind of target.
    struct Case
    {
        const char* name;
        int kind;
        bool broke;
        std::int64_t part_kind; // for parts
        bool soft;
        bool hidden;
        std::int64_t bay_kind; // for bays
        double hitstop;
        double shake;
        // Distance from the ball to the burst, measured along the jib.
        double reach;
        // Chips from a target that holds fly back against the jib's direction; chips from a broken
        // one carry on along it.
        bool back;
        Lines lines;
    };
    const std::int64_t W = BuildingParts::WINDOW;
    const std::int64_t P = BuildingParts::PANEL;
    const std::int64_t G = Tuning::INFILL_GLASS;
    const std::int64_t B = 1;
    // Shared by the three unbroken rows: while the target holds, its kind and material make no
    // difference, and there is no kick, dust or crunch.
    const Lines crack_chips = {"hit 11.00", "burst 5 2.000 concrete", "buzz 24"};
    // Builds the seven lines of a broken target in the order they are expected. Lists are compared
    // element by element, so the order of the effects is checked as well as their values.
    const auto broke = [](const char* burst, const char* dust, const char* crack, const char* crunch, int ms)
    { return Lines{"hit 11.00", "kick", burst, dust, crack, crunch, format_text("buzz %d", ms)}; };
    const Lines column =
        broke("burst 26 2.600 concrete", "dust 10 0.90", "broke column", "crunch concrete", 60);
    // Hard and hidden parts share the column's break sound, its 60 ms buzz and its hold and shake,
    // but throw their chips harder and raise less dust.
    const Lines hard = broke("burst 26 3.000 concrete", "dust 6 0.80", "broke column", "crunch concrete", 60);
    const Lines hard_glass =
        broke("burst 26 3.000 shards", "dust 6 0.80", "broke column", "crunch glass", 60);
    // Soft parts and bays get the lighter set: a 35 ms buzz, a 0.06 hold and the "other" break
    // sound. The material then picks the chips' count and tint and the crunch.
    const Lines soft_glass = broke("burst 20 3.000 shards", "dust 6 0.80", "broke other", "crunch glass", 35);
    const Lines soft_block =
        broke("burst 34 3.000 blockwork", "dust 6 0.80", "broke other", "crunch block", 35);
    const int C = SwingYard::COLUMN;
    const int T = SwingYard::PART;
    const int I = SwingYard::INFILL;
    // clang-format off
    const Case cases[] = {
        // name                kind  broke  part soft   hidden bay  stop  shake reach back   effects
        {"column not broken",  C,    false, P,   true,  false, G,   0.04, 0.25, 0.31, true,  crack_chips},
        {"part not broken",    T,    false, W,   true,  false, G,   0.04, 0.25, 0.31, true,  crack_chips},
        {"bay not broken",     I,    false, P,   true,  false, B,   0.04, 0.25, 0.31, true,  crack_chips},
        {"column broken",      C,    true,  P,   true,  false, G,   0.09, 0.75, 0.3,  false, column},
        {"hard part",          T,    true,  P,   false, false, G,   0.09, 0.75, 0.4,  false, hard},
        {"hidden part",        T,    true,  P,   true,  true,  G,   0.09, 0.75, 0.4,  false, hard},
        {"hard window",        T,    true,  W,   false, false, G,   0.09, 0.75, 0.4,  false, hard_glass},
        {"soft window",        T,    true,  W,   true,  false, G,   0.06, 0.4,  0.4,  false, soft_glass},
        {"soft part",          T,    true,  P,   true,  false, G,   0.06, 0.4,  0.4,  false, soft_block},
        {"glass bay",          I,    true,  P,   true,  false, G,   0.06, 0.4,  0.4,  false, soft_glass},
        {"block bay",          I,    true,  P,   true,  false, B,   0.06, 0.4,  0.4,  false, soft_block},
    };
    // clang-format on
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        calm();
        // Looked up after calm(), so the edits below land on the fresh yard's building.
        Building& b = *yard().building;
        // The rows overwrite part 0 and bay 0, so both must exist before they are indexed.
        ASSERT_FALSE(b.parts.empty());
        ASSERT_FALSE(b.infill.empty());
        b.parts[0].kind = c.part_kind;
        b.parts[0].soft = c.soft;
        b.parts[0].hidden = c.hidden;
        b.infill[0].kind = c.bay_kind;
        fb().on_struck(c.kind, 0, 5.4, c.broke);
        EXPECT_EQ(take(), c.lines);
        EXPECT_NEAR(root->hitstop(), c.hitstop, 1e-12);
        EXPECT_NEAR(root->shake(), c.shake, 1e-12);
        const glm::dvec3 at = YardView::ball_world(yard());
        // The burst is measured from the ball's world position: a broken soft part has it 0.4
        // further along the jib.
        EXPECT_LT(glm::length(burst_at - (at + along() * c.reach)), 1e-9);
        EXPECT_LT(glm::length(burst_toward - (c.back ? -along() : along())), 1e-9);
        // An unbroken blow raises no dust, so dust_at would still hold an earlier value. When
        // there is dust, it sits at height 0.3 whatever the ball's height.
        if (c.broke)
        {
            EXPECT_LT(glm::length(dust_at - (glm::dvec3(at.x, 0.3, at.z) + along() * c.reach)), 1e-9);
        }
    }
}

// At 2.7 the force is 2.7 / 5.4 = 0.5. The chips' 2.0 becomes 1.000, the shake's 0.25 becomes
// 0.125, and the buzz drops from 24 to 19.
TEST_F(Feedback, AGlancingBlowScalesItsShakeChipsAndBuzzByItsForce)
{
    fb().on_struck(SwingYard::COLUMN, 0, 2.7, false); // force 0.5
    EXPECT_EQ(take(), (Lines{format_text("hit %.2f", MainFeedback::hit_speed(2.7)), "burst 5 1.000 concrete",
                             "buzz 19"}));
    EXPECT_NEAR(root->shake(), 0.125, 1e-12);
    // Without this the 0.125 shake would carry over into the second blow.
    calm();
    fb().on_struck(SwingYard::PART, 0, 0.0, true); // a developer's strike: the least force
    const Lines got = take();
    // A broken target reports hit, kick, then burst, so the burst is the third line. Part 0 keeps
    // its own kind here, so only the force in the middle of that line is compared: 3.0 * 0.3 =
    // 0.900.
    ASSERT_GE(got.size(), 3U);
    EXPECT_EQ(got[0], "hit 3.20");
    EXPECT_NE(got[2].find(format_text(" %.3f ", 3.0 * 0.3)), std::string::npos) << got[2];
}

TEST_F(Feedback, ABrokenColumnCreaksOnlyWhileTheLeaningBuildingStands)
{
    root->_reset_yard();
    yard().restart(3);
    // One real strike followed by a second of yard time makes the building lean without bringing
    // it down.
    yard().strike(yard().target_of(SwingYard::COLUMN, 0));
    for (int i = 0; i < 60; ++i)
    {
        yard().advance(1.0 / 60.0);
    }
    // The creak is expected from a standing, leaning building, so that state is confirmed before
    // the report.
    ASSERT_FALSE(yard().building->fallen);
    ASSERT_GT(yard().building->lean_share(), 0.05);
    // Drops what the real strike and the steps reported, leaving only the direct call below.
    calls.clear();
    fb().on_struck(SwingYard::COLUMN, 4, 5.4, true);
    const Lines got = take();
    ASSERT_GE(got.size(), 2U);
    // The creak comes just before the closing buzz and carries the struck column's index.
    EXPECT_EQ(got[got.size() - 2], "creak 4");
    yard().building->fallen = true;
    fb().on_struck(SwingYard::COLUMN, 4, 5.4, true);
    EXPECT_EQ(take().back(), "buzz 60");
}

TEST_F(Feedback, TheYardsFixedPoolsBoundALongRunOfBlowsAndCascades)
{
    root->feedback().set_effects(nullptr); // the root's own effects: the yard view's pools
    // A round asks for 26 + 20 chips and 10 + 20 puffs, so twenty rounds ask for 920 chips and 600
    // puffs. The debris count must come out at exactly its pool size, while the dust may stay
    // under its own.
    for (int i = 0; i < 20; ++i)
    {
        fb().on_struck(SwingYard::COLUMN, 0, 5.4, true);
        fb().on_cascaded(0, 9);
    }
    EXPECT_EQ(root->view()->effects().debris_count(), YardDebris::DEBRIS_POOL);
    EXPECT_LE(root->view()->effects().dust_positions().size(),
              static_cast<std::size_t>(YardDebris::DUST_POOL));
    EXPECT_GT(root->view()->effects().dust_positions().size(), 0U);
}

// Two equal blows leave the hold at 0.09, not 0.18. The knock is weaker than the 0.75 already
// there and changes nothing; the fall then lifts the shake to 1.2 and leaves the hold alone.
TEST_F(Feedback, EffectsRaiseTheHoldAndShakeToTheLargerNeverAddingUp)
{
    fb().on_struck(SwingYard::COLUMN, 0, 5.4, true);
    fb().on_struck(SwingYard::COLUMN, 0, 5.4, true);
    EXPECT_DOUBLE_EQ(root->hitstop(), 0.09);
    EXPECT_DOUBLE_EQ(root->shake(), 0.75);
    fb().on_knocked(SwingYard::COLUMN, 0, 1.0);
    EXPECT_DOUBLE_EQ(root->shake(), 0.75);
    fb().on_fell(FallRecord{});
    EXPECT_DOUBLE_EQ(root->shake(), 1.2);
    EXPECT_DOUBLE_EQ(root->hitstop(), 0.09);
}

// Values grow by a fixed step for each part past the third and then stop at a limit. For chain 6
// that is three steps: hold 0.08 + 3 * 0.02 = 0.14, chips 10 + 3 * 2 = 16, buzz 70 + 3 * 15 = 115,
// and the word's 82 + 3 * 6 = 100 is cut to 96. Hold, shake and chips reach their limits at chain
// 8, dust size and buzz at chain 9, and the row for 14 shows nothing grows after that.
TEST_F(Feedback, TheCascadeTableFromTheThirdPartOn)
{
    struct Case
    {
        std::int64_t chain;
        double hitstop;
        double shake;
        int n;
        double dust;
        int buzz;
        int word_px;
        bool kick;
    };
    const Case cases[] = {
        {3, 0.08, 0.6, 10, 1.0, 70, 82, false},  {4, 0.10, 0.7, 12, 1.1, 85, 88, false},
        {5, 0.12, 0.8, 14, 1.2, 100, 94, true},  {6, 0.14, 0.9, 16, 1.3, 115, 96, true},
        {8, 0.18, 1.1, 20, 1.5, 145, 96, true},  {9, 0.18, 1.1, 20, 1.6, 160, 96, true},
        {14, 0.18, 1.1, 20, 1.6, 160, 96, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.chain);
        calm();
        fb().on_cascaded(0, c.chain);
        Lines want = {format_text("dust %d %.2f", c.n, c.dust), format_text("burst %d 2.000 concrete", c.n),
                      "broke column", format_text("buzz %d", c.buzz)};
        // The kick starts at the fifth part and comes last, whereas a broken blow reports it
        // second.
        if (c.kick)
        {
            want.emplace_back("kick");
        }
        EXPECT_EQ(take(), want);
        EXPECT_NEAR(root->hitstop(), c.hitstop, 1e-12);
        EXPECT_NEAR(root->shake(), c.shake, 1e-12);
        EXPECT_LT(glm::length(burst_toward - glm::dvec3(0.0, 1.0, 0.0)), 1e-12);
        const PartRecord& part = yard().building->parts[0];
        // The dust rises from the middle of the part's height, with plan y negated for world z.
        EXPECT_LT(glm::length(dust_at - glm::dvec3(part.x, (part.z0 + part.z1) / 2.0, -part.y)), 1e-9);
        ASSERT_NE(fb().word(), nullptr);
        EXPECT_EQ(fb().word()->text(), format_text("CASCADE x %lld", static_cast<long long>(c.chain)));
        EXPECT_EQ(fb().word()->font_size(), c.word_px);
        EXPECT_TRUE(fb().word()->is_visible());
    }
    calm();
    // Two parts are not yet a cascade: no lines and no hold.
    fb().on_cascaded(0, 2);
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(root->hitstop(), 0.0);

    // On the low tier: half the dust and no debris.
    root->visuals_tier = "low";
    fb().on_cascaded(0, 3);
    EXPECT_EQ(take(), (Lines{"dust 5 1.00", "broke column", "buzz 70"}));
}

// Follows one label through two cascades. The frames are counted at 60 to the second.
TEST_F(Feedback, TheCascadeWordHoldsThenFadesAndANewStepRestartsItsHold)
{
    fb().on_cascaded(0, 3);
    Label* word = fb().word();
    ASSERT_NE(word, nullptr);
    EXPECT_EQ(word->name(), "CascadeWord");
    EXPECT_EQ(word->parent(), root->ui());
    EXPECT_TRUE(word->is_in_group("menu_toast"));
    EXPECT_EQ(word->mouse_filter(), Control::MouseFilter::IGNORE);
    EXPECT_EQ(word->horizontal_alignment(), Label::HAlign::CENTER);
    EXPECT_EQ(word->position(), glm::vec2(0.0F, 520.0F));
    EXPECT_EQ(word->font_color(), UiTheme::AMBER);
    EXPECT_EQ(word->outline_size(), 12);
    frames(60); // 1 s
    fb().on_cascaded(0, 4);
    // This is 2.1 s after the first cascade but only 1.1 s after the second. The word is gone
    // within 2 s of its last step, as the end of this test shows, so being fully opaque here
    // proves that the second step restarted the hold.
    frames(66); // 1.1 s more: still inside the new hold
    EXPECT_TRUE(word->is_visible());
    EXPECT_FLOAT_EQ(word->modulate().a, 1.0F);
    // 1.5 s after the second step the alpha has begun to fall.
    frames(24); // into the fade
    EXPECT_LT(word->modulate().a, 1.0F);
    // At 2 s the word must be hidden, not merely transparent.
    frames(30);
    EXPECT_FALSE(word->is_visible());
    // One word for the whole run.
    fb().on_cascaded(0, 5);
    // A later cascade reuses the same label, so pointers to it stay good and labels do not pile up
    // under the UI.
    EXPECT_EQ(fb().word(), word);
}

// Reports that are not blows. Wrapping them in functions lets one loop check methods with
// different arguments, and none of them may set a hold.
TEST_F(Feedback, TheOtherReportsShakeSoundAndBuzz)
{
    struct Case
    {
        const char* name;
        std::function<void(MainFeedback&)> report;
        double shake;
        Lines lines;
    };
    // A default record is enough, since only the sounds, shake and buzz are compared here; the
    // direction has its own test.
    FallRecord f;
    const Case cases[] = {
        {"knocked",
         [](MainFeedback& m) { m.on_knocked(SwingYard::COLUMN, 0, 1.5); },
         0.08,
         {"burst 2 0.800 concrete", "play impact_soft -9 1.10", "buzz 10"}},
        {"clanged", [](MainFeedback& m) { m.on_clanged(3.0); }, 0.3, {"play impact_hard -8 0.55", "buzz 25"}},
        {"tracks settle",
         [](MainFeedback& m) { m.on_tracks_changed(false); },
         0.18,
         {"play slab_land -14 1.40"}},
        {"tracks lift", [](MainFeedback& m) { m.on_tracks_changed(true); }, 0.0, {"creak 0", "buzz 40"}},
        {"fell", [f](MainFeedback& m) { m.on_fell(f); }, 1.2, {"fell", "buzz 180"}},
        {"landed", [f](MainFeedback& m) { m.on_landed(f); }, 0.7, {"dust_cloud", "slab_landed", "buzz 90"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        calm();
        c.report(fb());
        EXPECT_EQ(take(), c.lines);
        EXPECT_NEAR(root->shake(), c.shake, 1e-12);
        EXPECT_EQ(root->hitstop(), 0.0);
    }
    // The knock's chips fly straight up from the ball.
    calm();
    fb().on_knocked(SwingYard::COLUMN, 0, 1.5);
    EXPECT_LT(glm::length(burst_at - YardView::ball_world(yard())), 1e-12);
    EXPECT_EQ(burst_toward, glm::dvec3(0.0, 1.0, 0.0));
}

// Only the x part of the direction decides. (-0.6, -0.8) leans mostly along y and still gives 1,
// while (-0.5, 0.866) sits on the limit and gives -1. A pancake has no direction and takes -1 too.
TEST_F(Feedback, TheFallReleasesTheThumbAndStartsTheOrbitOnTheSideAwayFromATopple)
{
    struct Case
    {
        const char* name;
        Vec2 dir;
        int side;
    };
    const Case cases[] = {
        {"topple toward -x", {-1.0, 0.0}, 1},
        {"topple toward -x and the street", {-0.6, -0.8}, 1},
        {"pancake", {0.0, 0.0}, -1},
        {"topple toward +x", {1.0, 0.0}, -1},
        {"just short of -0.5", {-0.5, 0.866}, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        calm();
        // Puts the thumb down again after the reset, so that the release is seen in this row.
        yard().touch(true);
        FallRecord f;
        f.dir = c.dir;
        fb().on_fell(f);
        EXPECT_FALSE(yard().thumb_down);
        EXPECT_TRUE(root->in_orbit());
        EXPECT_EQ(root->orbit_side(), c.side);
    }
}

// The two percentages round differently: 0.501 shows as 51 because the share goes up to the next
// whole number, while the fall share goes to the nearest, 0.545 showing as 55. These are static
// functions, so a bare yard without a root will do.
TEST(FeedbackWords, SupportWordsRoundTheShareUpAndTheFallShareToTheNearest)
{
    SwingYard yard(1);
    EXPECT_EQ(MainFeedback::support_words(yard),
              format_text("SUPPORT 100%%, FALLS AT %d%%",
                          static_cast<int>(std::lround(yard.building->spec.holds_at * 100.0))));
    struct Case
    {
        double share;
        double holds_at;
        const char* words;
    };
    const Case cases[] = {
        {0.5, 0.55, "SUPPORT 50%, FALLS AT 55%"},      {0.501, 0.55, "SUPPORT 51%, FALLS AT 55%"},
        {0.0, 0.5, "SUPPORT 0%, FALLS AT 50%"},        {1.0, 0.545, "SUPPORT 100%, FALLS AT 55%"},
        {0.4999999, 0.6, "SUPPORT 50%, FALLS AT 60%"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.words);
        EXPECT_EQ(MainFeedback::support_text(c.share, c.holds_at), c.words);
    }
    // A building with no columns holds nothing: "0", never "-0".
    BuildingSpec spec = Tuning::building_for(1);
    // Leaves a spec with no columns to share the load, the edge case where there is nothing to
    // divide by.
    spec.columns.clear();
    const Building bare(spec);
    EXPECT_EQ(bare.support_share(), 0.0);
    // The text is checked as well because -0.0 == 0.0 holds, so the numeric comparison above could
    // not show a negative zero.
    EXPECT_EQ(MainFeedback::support_text(bare.support_share(), 0.55), "SUPPORT 0%, FALLS AT 55%");
}

// Checks the board against the rival tables for forty jobs. A job without a rival has an empty
// side and must give an empty board, with no stray line break.
TEST(FeedbackWords, TheRivalBoardNamesTheSideTheFinishAndThePiecesOnTheirLot)
{
    // Counts the jobs that have a rival, so the test cannot pass by skipping them all.
    int with = 0;
    for (std::int64_t job = 1; job <= 40; ++job)
    {
        SwingYard yard(job);
        const std::string side = TuningJobs::rival_side_for(job);
        const std::string board = MainFeedback::rival_board(yard);
        if (side.empty())
        {
            EXPECT_EQ(board, "") << job;
            continue;
        }
        ++with;
        // Set on the building after the yard is made, so the board has to read the current count.
        yard.building->rival_pieces = 7;
        EXPECT_EQ(MainFeedback::rival_board(yard),
                  format_text("\nRIVAL %s \xc2\xb7 SWING %lld \xc2\xb7 7 ON THEM",
                              side == "left" ? "LEFT" : "RIGHT",
                              static_cast<long long>(TuningJobs::rival_finish_for(job))));
    }
    EXPECT_GT(with, 0);
}

// The rows fix which line wins. No rival or a buried job gives nothing, even with a win on record.
// A win comes next, then debris on the rival's lot or a hit on the house on the rival's side.
// Otherwise the rival simply finished first.
TEST(FeedbackWords, TheRivalsLineForTheResult)
{
    struct Case
    {
        const char* name;
        bool on;
        bool win;
        std::int64_t pieces;
        std::vector<std::string> hit;
        const char* verdict;
        const char* line;
    };
    const Case cases[] = {
        {"no rival", false, false, 0, {}, "DOWN", ""},
        {"buried", true, true, 0, {}, "BURIED", ""},
        {"won", true, true, 0, {}, "DOWN", "BEAT BRANNOCK  \xc2\xb7  +12,500"},
        {"pieces on their lot", true, false, 3, {}, "DOWN", "BRANNOCK LOST A DAY TO YOUR DEBRIS"},
        {"their house hit", true, false, 0, {"left"}, "DOWN", "BRANNOCK LOST A DAY TO YOUR DEBRIS"},
        {"the other house hit", true, false, 0, {"right"}, "DOWN", "BRANNOCK FINISHED ON SWING 6"},
        {"finished first", true, false, 0, {}, "BRACED", "BRANNOCK FINISHED ON SWING 6"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ScoreRecord s;
        s.verdict = c.verdict;
        // The rival stands on the left in these rows, so a hit on "right" does not cost them a
        // day.
        s.neighbours = c.hit;
        s.rival = RivalBoard{c.on, "left", 6, c.pieces, 0, c.win, 12500};
        EXPECT_EQ(MainFeedback::rival_words(s), c.line);
    }
}

// The place and the news are each picked by priority. A house that was hit outranks landing in the
// lot, and two hits become "BOTH". For the news, a claim comes before the rival's line, and the
// rival's line before the hint about the third star.
TEST_F(Feedback, ResultWordsSayWhereItFellAndTheNews)
{
    struct Case
    {
        const char* name;
        const char* verdict;
        std::vector<std::string> hit;
        bool in_lot;
        std::int64_t stars;
        bool rival_on;
        std::vector<SaveState::Row> claimed;
        const char* where;
        const char* news;
    };
    const Case cases[] = {
        {"buried",
         "BURIED",
         {},
         true,
         0,
         false,
         {},
         "ON THE CRANE",
         "TAKE THE BACK COLUMNS FIRST AND IT FALLS AWAY FROM YOU"},
        {"both houses",
         "DOWN",
         {"left", "right"},
         false,
         1,
         false,
         {},
         "ON BOTH HOUSES NEXT DOOR",
         "IT LEANS TOWARD THE COLUMNS YOU BREAK"},
        {"one house",
         "DOWN",
         {"right"},
         true,
         1,
         false,
         {},
         "ON THE HOUSE TO THE RIGHT",
         "IT LEANS TOWARD THE COLUMNS YOU BREAK"},
        {"out of the lot",
         "DOWN",
         {},
         false,
         1,
         false,
         {},
         "OUT OF THE LOT",
         "IT LEANS TOWARD THE COLUMNS YOU BREAK"},
        {"two stars", "DOWN", {}, true, 2, false, {}, "IN THE LOT", "THE THIRD STAR IS 6 SWINGS OR FEWER"},
        {"braced", "BRACED", {}, true, 2, false, {}, "IN THE LOT", "THE BRACE HELD. PAID PART OF THE FEE"},
        {"a claim first",
         "DOWN",
         {},
         true,
         2,
         true,
         {{"jib", "EARNED: A LUFFING JIB\nTap TIP."}},
         "IN THE LOT",
         "EARNED: A LUFFING JIB"},
        {"the rival's line", "DOWN", {}, true, 2, true, {}, "IN THE LOT", "BRANNOCK FINISHED ON SWING 6"},
        {"the nearest challenge", "DOWN", {}, true, 3, false, {}, "IN THE LOT", "BREAK 25 PILLARS  20/25"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Set again for each row. Pillars are nearest to done at 20 of 25, against 2 of 5 for the
        // chain and 3 of 5 for the stars, so the last row must name them.
        root->state.challenge_counts = {{"pillars", 20}, {"chain", 2}, {"hardest", 0}, {"stars", 3}};
        // Assigned even when empty, so that an earlier row's claim does not win the news. Only the
        // text before a claim's line break is shown.
        root->claimed() = c.claimed;
        ScoreRecord s;
        s.verdict = c.verdict;
        s.neighbours = c.hit;
        s.in_lot = c.in_lot;
        s.stars = c.stars;
        s.pay = 900;
        s.mark = 6;
        s.swings = 4;
        s.rival = RivalBoard{c.rival_on, "left", 6, 0, 0, false, 0};
        const ResultWords w = fb().result_words(7, s);
        const bool buried = std::string(c.verdict) == "BURIED";
        EXPECT_EQ(w.verdict, buried ? "BURIED" : "JOB 7 DOWN");
        EXPECT_EQ(w.lost, buried);
        // The record still says 900; the words turn it into 0 for a buried job.
        EXPECT_EQ(w.pay, buried ? 0 : 900);
        EXPECT_EQ(w.stars, c.stars);
        EXPECT_EQ(w.swings, 4);
        EXPECT_EQ(w.wanted, std::string(c.where) + "  \xc2\xb7  4 SWINGS, TARGET 6");
        EXPECT_EQ(w.news, c.news);
    }
    // Every challenge complete and nothing else to say: no news.
    root->state.challenge_counts = {{"pillars", 25}, {"chain", 5}, {"hardest", 2}, {"stars", 5}};
    root->claimed().clear();
    // Three stars rule out the star hint, and the counts above leave no challenge to name.
    ScoreRecord clean;
    clean.verdict = "DOWN";
    clean.in_lot = true;
    clean.stars = 3;
    EXPECT_EQ(fb().result_words(1, clean).news, "");
}

// Strikes the columns until the building falls, runs `at_fall` once it has, then steps the yard until it
// clears: the root hears the clear from the yard itself.
void clear_by_strikes(SwingYard& yard, const std::function<void()>& at_fall = {})
{
    bool fell = false;
    // Bounds the run at 2000 steps of 1/60 s. If the yard has not cleared by then the helper
    // simply returns, so callers check the outcome themselves.
    for (int guard = 0; guard < 2000 && !yard.is_cleared; ++guard)
    {
        // Stops as soon as the building falls, so the columns still standing are left unstruck.
        for (int i = 0; i < yard.count(SwingYard::COLUMN) && !yard.building->fallen; ++i)
        {
            const int id = yard.target_of(SwingYard::COLUMN, i);
            // A negative id means there is no target for that index, and it must not reach
            // strike().
            if (id >= 0)
            {
                yard.strike(id);
            }
        }
        // Runs at_fall a single time, before the next step. A test can therefore alter the fall,
        // clear its lines or note a counter ahead of the clear.
        if (yard.building->fallen && !fell)
        {
            fell = true;
            // The default is an empty function, and calling one of those would throw.
            if (at_fall)
            {
                at_fall();
            }
        }
        yard.advance(1.0 / 60.0);
    }
}

// Runs a real clear and checks the order through its results: the challenge needs this job's
// stars, so they must be in the career before the tally.
TEST_F(Feedback, TheClearSignsOffBeforeTheTallySoTheChallengesSeeItsStars)
{
    // The first entry is job 1. Jobs 2 to 5 already have three stars, so job 1's three make the
    // fifth. A tally taken before the sign-off would count four and miss the challenge.
    root->state.job_stars = {0, 3, 3, 3, 3};
    const int saves = root->saves_written;
    // Forgets the lines of the strikes and the fall, so the search below starts with what came
    // after them.
    clear_by_strikes(yard(), [this] { calls.clear(); });
    ASSERT_TRUE(yard().is_cleared);
    ASSERT_EQ(root->last_score().verdict, "DOWN");
    ASSERT_EQ(root->last_score().stars, 3);
    EXPECT_EQ(root->state.stars_on(1), 3);
    bool stars_done = false;
    // Looks through the whole list, since the same clear may have claimed other things too.
    for (const SaveState::Row& row : root->claimed())
    {
        stars_done = stars_done || row.id == "stars";
    }
    EXPECT_TRUE(stars_done);
    EXPECT_TRUE(root->state.challenge_done("stars"));
    auto* banner = dynamic_cast<ChallengeBanner*>(root->ui()->find_child("ChallengeBanner"));
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->is_visible());
    EXPECT_EQ(banner->name_label->text(), "THREE STARS ON 5 JOBS");
    // 3.4 * 0.35 = 1.19, which makes 2.59 in all, the same total as in the pillars test below.
    EXPECT_NEAR(root->interlude(), 1.4 + 3.4 * 0.35, 1e-12);
    const Lines got = take();
    const auto escaped = std::find(got.begin(), got.end(), "escaped");
    // The count starts from this position, so the line must be found first.
    ASSERT_NE(escaped, got.end());
    EXPECT_EQ(std::count(escaped, got.end(), "play sting -6 1.60"), 1); // the sting once, after the clear
    EXPECT_TRUE(root->in_closing_beat());
    EXPECT_FALSE(root->in_orbit());
    EXPECT_EQ(root->state.job, 6); // on to the first job below three stars
    ASSERT_TRUE(root->result_held());
    EXPECT_EQ(root->result_info().verdict, "JOB 1 DOWN");
    EXPECT_EQ(root->result_info().stars, 3);
    EXPECT_FALSE(root->result_info().wanted.empty());
    EXPECT_EQ(root->saves_written, saves); // harnessed: nothing written

    // The same challenge tallied again raises nothing and holds the beat no longer.
    const double beat = root->interlude();
    // The challenge is already done, so a second tally has nothing new to announce.
    fb()._announce_challenges(root->state.tally_challenges(root->last_score()));
    EXPECT_DOUBLE_EQ(root->interlude(), beat);
    EXPECT_TRUE(take().empty());
}

TEST_F(Feedback, CompletingPillarsRaisesTheBannerForTheCounterweight)
{
    // One short of 25, so a single pillar broken in this run completes the challenge.
    root->state.challenge_counts["pillars"] = 24;
    clear_by_strikes(yard());
    ASSERT_GE(root->last_score().pillars, 1);
    auto* banner = dynamic_cast<ChallengeBanner*>(root->ui()->find_child("ChallengeBanner"));
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->title->text(), "CHALLENGE COMPLETE");
    EXPECT_EQ(banner->name_label->text(), "BREAK 25 PILLARS");
    EXPECT_EQ(banner->reward_label->text(), "EARNED: COUNTERWEIGHT");
    EXPECT_NEAR(root->interlude(), 2.59, 1e-12);
}

// Forces the buried outcome at the moment of the fall, before the clear reads it. The career must
// then stay on job 1 and the pay must be nothing.
TEST_F(Feedback, ABuriedJobKeepsTheCareerOnItsJob)
{
    clear_by_strikes(yard(), [this] { yard().building->fall.buried = true; });
    // A braced verdict takes the place of the buried one, and the checks below would not apply.
    if (root->last_score().verdict == "BRACED")
    {
        GTEST_SKIP() << "the job's cab is braced";
    }
    ASSERT_EQ(root->last_score().verdict, "BURIED");
    EXPECT_EQ(root->state.job, 1);
    ASSERT_TRUE(root->result_held());
    EXPECT_EQ(root->result_info().verdict, "BURIED");
    EXPECT_TRUE(root->result_info().lost);
    EXPECT_EQ(root->result_info().pay, 0);
    // Searching backwards from position 0 can only match at the start, so this tests the prefix
    // and ignores the swing count after it.
    EXPECT_EQ(root->result_info().wanted.rfind("ON THE CRANE", 0), 0U);
}

// Has no SetUp of its own, unlike Feedback, because each row starts the root with its own run mode
// and arguments.
class ClearSaves : public test::GameRoot
{
};

TEST_F(ClearSaves, OnlyAPlayersClearWritesTheSave)
{
    struct Case
    {
        const char* name;
        Run run;
        std::vector<std::string> args;
        int written;
    };
    // Only the plain player's run may write. A frozen root, a policy argument and a replay
    // argument are each enough to stop the save, the last two even while in play.
    const Case cases[] = {
        {"a player's run", Run::IN_PLAY, {}, 1},
        {"harnessed", Run::FROZEN, {}, 0},
        {"driven by a tool", Run::IN_PLAY, {"policy=operator"}, 0},
        {"a replay", Run::IN_PLAY, {"replay=run.json"}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        start(c.run, c.args);
        int before = 0; // a find's toast may save before the clear
        // Notes the counter at the fall, so the difference below covers only what was written from
        // there to the end of the clear.
        clear_by_strikes(*root->yard, [&before, this] { before = root->saves_written; });
        EXPECT_EQ(root->saves_written - before, c.written);
        EXPECT_TRUE(root->result_held());
        // Tears the old root down before the next row starts another one.
        tree.reset();
    }
}

} // namespace
} // namespace razebrook
