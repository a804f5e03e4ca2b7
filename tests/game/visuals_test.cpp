// Visual tiers: the table, applying a tier, the choice file and its reader, the readings' judgement and the
// floor probe switching one feature per state.
#include "engine/draw/environment.h"
#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "engine/platform/os.h"
#include "engine/scene_3d/camera_3d.h"
#include "engine/scene_3d/directional_light_3d.h"
#include "engine/tree/scene_tree.h"
#include "engine/tree/viewport.h"
#include "engine/ui/canvas_layer.h"
#include "game/floor_probe.h"
#include "game/visuals.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace razebrook
{
namespace
{

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

// Gives each test an empty user folder of its own, named after the test, so a choice file left by
// one does not reach another.
class UserFolder : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        dir = fs::path(RAZEBROOK_BUILD_DIR) / "visuals_tests" /
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir);
        fs::create_directories(dir);
        // A fatal failure here keeps the test body from running, so no test writes its choice into
        // some other user folder.
        ASSERT_TRUE(Files::set_user_dir(dir));
    }
    // Feature overrides are process-wide; one left on would reach the tests that follow.
    void TearDown() override { Os::clear_feature_overrides(); }

    void write_choice(const std::string& text) const
    {
        // Writes the bytes as given, past save_choice, so that damaged and hand-made files can be
        // tried.
        std::ofstream out(dir / "visuals.json", std::ios::binary);
        out << text;
    }

    fs::path dir;
};

TEST(Visuals, TheTableHasThreeTiersRisingInCostWithEveryColumn)
{
    ASSERT_EQ(Visuals::ORDER.size(), 3U);
    EXPECT_EQ(Visuals::ORDER[0], "low");
    EXPECT_EQ(Visuals::ORDER[1], "medium");
    EXPECT_EQ(Visuals::ORDER[2], "high");
    EXPECT_EQ(Visuals::DEFAULT, "high");
    for (std::size_t i = 0; i < Visuals::ORDER.size(); ++i)
    {
        const auto row = Visuals::settings(Visuals::ORDER[i]);
        ASSERT_TRUE(row.has_value());
        EXPECT_EQ(row->name, Visuals::ORDER[i]);
        EXPECT_EQ(row->fps, 60);
        if (i > 0)
        {
            // Each column may stay level from one tier to the next but not fall, where false
            // counts below true; the inequality at the end demands that at least one column
            // differs.
            const auto before = *Visuals::settings(Visuals::ORDER[i - 1]);
            EXPECT_GE(row->scale, before.scale);
            EXPECT_GE(row->msaa, before.msaa);
            EXPECT_GE(row->shadows, before.shadows);
            EXPECT_GE(row->effects, before.effects);
            EXPECT_GE(row->shadow_atlas, before.shadow_atlas);
            EXPECT_GE(row->lights, before.lights);
            EXPECT_NE(*row, before);
        }
    }
    const auto low = *Visuals::settings("low");
    EXPECT_LT(low.scale, 1.0);
    EXPECT_FALSE(low.shadows);
    EXPECT_FALSE(low.lights);
    EXPECT_DOUBLE_EQ(Visuals::settings("high")->scale, 1.0);
    EXPECT_TRUE(Visuals::settings("high")->lights);
    EXPECT_TRUE(Visuals::settings("medium")->lights);
    // Names match exactly: another case or a trailing space makes them unknown. Each of the four
    // calls refuses such a name, and apply does so with null for every other argument.
    for (const char* bad : {"ultra", "", "High", "low "})
    {
        EXPECT_FALSE(Visuals::is_tier(bad)) << bad;
        EXPECT_FALSE(Visuals::settings(bad).has_value()) << bad;
        EXPECT_FALSE(Visuals::judge(bad, 1.0, 60.0).has_value()) << bad;
        EXPECT_FALSE(Visuals::apply(bad, nullptr, nullptr, nullptr, nullptr)) << bad;
    }
}

TEST(Visuals, DictionariesReadTheTierAndTheReadingEachAlone)
{
    for (const std::string_view tier : Visuals::ORDER)
    {
        EXPECT_EQ(Visuals::from_dict(Visuals::to_dict(tier)), tier);
    }
    const struct
    {
        // The tier counts only as a string that names a known tier, else it reads as empty. The
        // reading counts only as the JSON value true, so "yes", 1 and [true] are all false. A bad
        // reading does not spoil the tier beside it.
        const char* text;
        const char* tier;
        bool reading;
    } cases[] = {
        {"{}", "", false},
        {R"({"tier": "ultra"})", "", false},
        {R"({"tier": 3})", "", false},
        {R"({"tier": "medium", "reading": true})", "medium", true},
        {R"({"tier": "low", "reading": true})", "low", true},
        {R"({"tier": "low"})", "low", false},
        {R"({"tier": "low", "reading": "yes"})", "low", false},
        {R"({"tier": "low", "reading": 1})", "low", false},
        {R"({"tier": {"tier": "low"}, "reading": [true]})", "", false},
    };
    for (const auto& c : cases)
    {
        const json d = json::parse(c.text);
        EXPECT_EQ(Visuals::from_dict(d), c.tier) << c.text;
        EXPECT_EQ(Visuals::reading_from_dict(d), c.reading) << c.text;
    }
}

TEST(VisualsChoice, TheReaderTakesOnlyAnObjectAndLetsEachFieldFallBackAlone)
{
    const struct
    {
        const char* text;
        // The values are tier, reading, reading state and a last flag, true once the text was a
        // whole JSON object, even one with no usable field. An empty entry is a default
        // VisualsChoice. Of a repeated key the last one counts, even if unusable: low and then
        // null leaves no tier. Keys inside a nested object are not taken for the choice's own.
        VisualsChoice want;
    } cases[] = {
        {R"({"tier":"low","reading":true,"reading_state":"floor_nofog"})",
         {"low", true, "floor_nofog", true}},
        {R"({"tier":"low","reading":true,"reading_state":7})", {"low", true, "", true}},
        {R"({"tier":"mid","reading":false,"reading_state":"part_tip"})", {"", false, "part_tip", true}},
        {R"({"tier":"low","tier":"high"})", {"high", false, "", true}},
        {R"({"tier":"low","tier":null})", {"", false, "", true}},
        {R"({"x":{"tier":"low","reading":true}})", {"", false, "", true}},
        {R"([{"tier":"low"}])", {}},
        {R"("low")", {}},
        {R"({"tier":"low")", {}},
        {R"({"tier":"low"} x)", {}},
        {"", {}},
        {"\xff\xfe", {}},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(VisualsChoice::read(c.text), c.want) << c.text;
    }
    // Nesting far deeper than any stack would take.
    std::string deep = R"({"tier":"medium","x":)" + std::string(200000, '[') + std::string(200000, ']') + "}";
    // A reader that called itself for each bracket would run out of stack at 200000 levels. This
    // one must step over the unwanted value and still deliver the tier; the unclosed brackets
    // below count as broken text.
    EXPECT_EQ(VisualsChoice::read(deep).tier, "medium");
    EXPECT_EQ(VisualsChoice::read(std::string(200000, '[')), VisualsChoice{});
}

TEST(Visuals, TheJudgementWeighsTheGpuTimeAgainstTheBudgetsAndTheFloorPhone)
{
    const struct
    {
        const char* tier;
        double gpu;
        double fps;
        bool within;
        // For low, floor_ms is the GPU time times 4.3: 3.0 gives 12.9, and 6.0 gives 25.8, which
        // is over a 60 fps frame of about 16.7 ms. The other tiers are not weighed against the
        // floor phone, so they keep 0 and pass.
        double floor_ms;
        bool floor_ok;
        // duty is gpu * fps / 1000, the share of each second the GPU works: 7.0 at 120 is 0.84. A
        // soak is owed only above one half: 5.0 at 100 is 0.5 and owes none, while 8.4 at 60 is
        // 0.504 and does.
        double duty;
        bool soak;
    } cases[] = {
        {"low", 3.0, 60, true, 12.9, true, 0.18, false},  {"low", 6.0, 60, false, 25.8, false, 0.36, false},
        {"high", 1.0, 120, true, 0.0, true, 0.12, false}, {"medium", 2.0, 60, true, 0.0, true, 0.12, false},
        {"high", 7.0, 120, true, 0.0, true, 0.84, true},  {"medium", 8.4, 60, false, 0.0, true, 0.504, true},
        {"high", 5.0, 100, true, 0.0, true, 0.5, false},
    };
    for (const auto& c : cases)
    {
        const auto j = Visuals::judge(c.tier, c.gpu, c.fps);
        ASSERT_TRUE(j.has_value()) << c.tier;
        EXPECT_EQ(j->tier, c.tier);
        EXPECT_DOUBLE_EQ(j->gpu_ms, c.gpu);
        EXPECT_DOUBLE_EQ(j->budget_ms, std::string(c.tier) == "low" ? 3.0 : 8.3);
        EXPECT_EQ(j->within, c.within) << c.tier << " " << c.gpu;
        EXPECT_NEAR(j->floor_ms, c.floor_ms, 1e-9) << c.tier << " " << c.gpu;
        EXPECT_EQ(j->floor_ok, c.floor_ok) << c.tier << " " << c.gpu;
        EXPECT_NEAR(j->duty, c.duty, 1e-9) << c.tier << " " << c.gpu;
        EXPECT_EQ(j->soak_owed, c.soak) << c.tier << " " << c.gpu;
    }
    // Ties the two limits together: GPU time that just fills the low budget, 3.0 * 4.3 = 12.9 ms,
    // still fits one frame on the floor phone.
    EXPECT_LE(3.0 * Visuals::FLOOR_RATIO, Visuals::FRAME_MS_60);
    // An rfind held to position 0 tests only the start, so the low line may go on after the fps.
    // The high line is compared whole, and its 59.6 fps is rounded to 60.
    EXPECT_EQ(
        Visuals::report_line("low", 1.234, 0.5, 60.0).rfind("VISUALS tier=low gpu=1.23 cpu=0.50 fps=60", 0),
        0U);
    EXPECT_EQ(Visuals::report_line("high", 8.0, 2.25, 59.6), "VISUALS tier=high gpu=8.00 cpu=2.25 fps=60");
}

TEST(Visuals, ApplyingATierSetsTheFrameCapScaleMultisamplingShadowsAndGlow)
{
    SceneTree tree;
    Viewport* viewport = tree.root();
    DirectionalLight3D sun;
    Environment env;
    for (const std::string_view name : Visuals::ORDER)
    {
        SCOPED_TRACE(std::string(name));
        const Visuals::Tier row = *Visuals::settings(name);
        // The tiers all have the same cap of 60, so without this reset one that left the cap alone
        // would pass unnoticed.
        tree.set_max_fps(0);
        ASSERT_TRUE(Visuals::apply(name, &tree, viewport, &sun, &env));
        EXPECT_EQ(tree.max_fps(), row.fps);
        EXPECT_FLOAT_EQ(viewport->render_settings().scale_3d, static_cast<float>(row.scale));
        EXPECT_EQ(viewport->render_settings().msaa_samples, row.msaa == 1 ? 2 : 0);
        EXPECT_EQ(viewport->render_settings().shadow_atlas_px, row.shadow_atlas);
        EXPECT_EQ(sun.shadow_enabled, row.shadows);
        EXPECT_EQ(env.glow_enabled, row.effects);
    }
    // The loop ended on high, so these are its settings; the refused name must leave them, the
    // shadows and the glow as they are.
    const RenderSettings kept = viewport->render_settings();
    EXPECT_FALSE(Visuals::apply("ultra", &tree, viewport, &sun, &env));
    EXPECT_EQ(viewport->render_settings(), kept);
    EXPECT_TRUE(sun.shadow_enabled);
    EXPECT_TRUE(env.glow_enabled);
    // Without the optional parts only the frame cap moves.
    EXPECT_TRUE(Visuals::apply("low", &tree, nullptr, nullptr, nullptr));
    // The viewport is still the tree's root, so a write by way of the tree would show here, since
    // low has a smaller scale than high.
    EXPECT_EQ(viewport->render_settings(), kept);
}

TEST(Visuals, MeasuringReadsTheViewportsLastRenderTimes)
{
    Viewport viewport;
    RenderStats stats;
    stats.gpu_ms = 2.5;
    stats.cpu_ms = 1.25;
    viewport.set_render_stats(stats);
    EXPECT_EQ(Visuals::measure(&viewport), (Visuals::Times{2.5, 1.25}));
    EXPECT_EQ(Visuals::measure(nullptr), (Visuals::Times{0.0, 0.0}));
}

TEST_F(UserFolder, TheChoiceFileKeepsTheDevicesTierAndAPlayersChoiceEndsAReading)
{
    EXPECT_EQ(Visuals::load_choice(), "high");
    EXPECT_FALSE(Visuals::is_reading());
    ASSERT_TRUE(Visuals::save_choice("low"));
    EXPECT_EQ(Visuals::load_choice(), "low");
    write_choice(R"({"tier": "medium", "reading": true, "reading_state": "floor_nofog"})");
    EXPECT_TRUE(Visuals::is_reading());
    EXPECT_EQ(Visuals::load_choice(), "medium");
    // save_choice writes the tier alone, so reading and reading_state drop out of the file and the
    // reading is over; the exact text below holds it to that.
    ASSERT_TRUE(Visuals::save_choice("high"));
    EXPECT_FALSE(Visuals::is_reading());
    std::ifstream in(dir / "visuals.json");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), R"({"tier":"high"})");
    EXPECT_FALSE(Visuals::save_choice("ultra"));
    EXPECT_EQ(Visuals::load_choice(), "high");
    for (const char* bad : {"not json", R"(["low"])", R"({"tier": "ultra"})", R"({"tier": 1})", ""})
    {
        write_choice(bad);
        EXPECT_EQ(Visuals::load_choice(), "high") << bad;
        EXPECT_FALSE(Visuals::is_reading()) << bad;
    }
}

TEST_F(UserFolder, AFolderOrAPipeInPlaceOfTheChoiceFileReadsAsNoChoiceAndAFolderCannotBeWritten)
{
    fs::create_directories(dir / "visuals.json");
    EXPECT_FALSE(Visuals::save_choice("low"));
    EXPECT_TRUE(fs::is_directory(dir / "visuals.json"));
    EXPECT_EQ(Visuals::load_choice(), "high");
    EXPECT_FALSE(Visuals::is_reading());
    // A pipe in its place is never waited on.
    fs::remove(dir / "visuals.json");
    // Opening a pipe for reading normally blocks until a writer opens it, so a loader that did so
    // blindly would hang this test.
    ASSERT_EQ(mkfifo((dir / "visuals.json").c_str(), 0600), 0);
    EXPECT_EQ(Visuals::load_choice(), "high");
    EXPECT_FALSE(Visuals::is_reading());
    EXPECT_TRUE(Visuals::save_choice("medium"));
    // A pipe reads as high, so medium shows that the save put a plain file in its place.
    EXPECT_EQ(Visuals::load_choice(), "medium");
}

// A small world for the probe: a root with two canvas layers and a 3D node, the sun and the camera.
struct ProbeWorld
{
    // The tree owns the nodes; the pointers below only look into it and are good for as long as it
    // lives.
    SceneTree tree;
    Environment env;
    DirectionalLight3D* sun = nullptr;
    Camera3D* camera = nullptr;
    CanvasLayer* hud = nullptr;
    CanvasLayer* curtain = nullptr;
    CanvasLayer* nested = nullptr;

    ProbeWorld()
    {
        Viewport* root = tree.root();
        // 0.7 lies between the 0.5 and 1.0 that the scale states set, so either one shows as a
        // change.
        root->render_settings().scale_3d = 0.7F;
        sun = root->add_child(std::make_unique<DirectionalLight3D>("Sun"));
        camera = root->add_child(std::make_unique<Camera3D>("Camera"));
        hud = root->add_child(std::make_unique<CanvasLayer>("Hud"));
        curtain = root->add_child(std::make_unique<CanvasLayer>("Curtain"));
        // Sits below hud, not directly below the root, to show how deep the probe reaches.
        nested = hud->add_child(std::make_unique<CanvasLayer>("Inner"));
        env.background = Environment::Background::SKY;
        env.ambient_source = Environment::Ambient::SKY;
        env.reflections = true;
        env.fog_enabled = true;
        env.tonemap = Environment::Tonemap::FILMIC;
    }

    // Every feature the probe can switch, in the order of the states.
    [[nodiscard]] std::array<bool, 8> features() const
    {
        const Viewport* root = tree.root();
        // The first two entries are the same check, as both scale states change the one scale; the
        // repeat keeps each index equal to the feature number in the test's table.
        return {root->render_settings().scale_3d == 0.7F,
                root->render_settings().scale_3d == 0.7F,
                env.background == Environment::Background::SKY &&
                    env.ambient_source == Environment::Ambient::SKY && env.reflections,
                env.fog_enabled,
                sun->is_visible(),
                env.tonemap == Environment::Tonemap::FILMIC,
                hud->is_visible() && curtain->is_visible(),
                camera->cull_mask() != 0};
    }
};

TEST_F(UserFolder, EachFloorStateSwitchesOnlyItsOwnFeatureAndSaysWhich)
{
    Os::set_feature("debug", true);
    std::vector<std::string> lines;
    Log::set_sink([&lines](Log::Stream, std::string_view line) { lines.emplace_back(line); });
    // Which of the features each state turns off (the two scale states share the scale).
    const struct
    {
        const char* state;
        int feature; // -1 for none
        float scale;
    } cases[] = {
        {"floor_base", -1, 0.7F},     {"floor_scale50", 0, 0.5F}, {"floor_scale100", 1, 1.0F},
        {"floor_nosky", 2, 0.7F},     {"floor_nofog", 3, 0.7F},   {"floor_nosun", 4, 0.7F},
        {"floor_notonemap", 5, 0.7F}, {"floor_nohud", 6, 0.7F},   {"floor_nothing3d", 7, 0.7F},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.state);
        write_choice(std::string(R"({"tier":"low","reading":true,"reading_state":")") + c.state + "\"}");
        ASSERT_EQ(FloorProbe::reading_state(), c.state);
        ProbeWorld w;
        lines.clear();
        FloorProbe::apply(w.tree.root(), w.tree.root(), &w.env, w.sun, w.camera);
        ASSERT_EQ(lines.size(), 1U);
        EXPECT_EQ(lines[0],
                  std::string("FLOOR ") + c.state + ": " + std::string(FloorProbe::cost_of(c.state)));
        const std::array<bool, 8> on = w.features();
        for (int f = 0; f < 8; ++f)
        {
            const bool scale_feature = f < 2;
            // A scale state turns off entries 0 and 1 together; any other turns off the entry of
            // its own number. -1 matches none, so floor_base leaves all eight on.
            const bool off = scale_feature ? (c.feature == 0 || c.feature == 1) : f == c.feature;
            EXPECT_EQ(on[static_cast<std::size_t>(f)], !off) << "feature " << f;
        }
        EXPECT_FLOAT_EQ(w.tree.root()->render_settings().scale_3d, c.scale);
        EXPECT_TRUE(w.nested->is_visible()); // only the root's own layers
        if (std::string(c.state) == "floor_nosky")
        {
            EXPECT_EQ(w.env.background_color, glm::vec3(0.55F, 0.62F, 0.7F));
            EXPECT_EQ(w.env.ambient_color, glm::vec3(0.6F, 0.62F, 0.66F));
            EXPECT_FLOAT_EQ(w.env.ambient_energy, 0.6F);
        }
    }
    EXPECT_EQ(lines.back().substr(0, 5), "FLOOR");
    // There is no tier in this file: the probe goes by the reading and its state alone. The last
    // 12 characters are compared, the length of "no depth fog".
    write_choice(R"({"reading":true,"reading_state":"floor_nofog"})");
    lines.clear();
    ProbeWorld w;
    FloorProbe::apply(w.tree.root(), w.tree.root(), &w.env, w.sun, w.camera);
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_EQ(lines[0].substr(lines[0].size() - 12), "no depth fog");
    Log::set_sink({});
}

TEST_F(UserFolder, TheProbeDoesNothingOutsideADebugReadingOrForAShowcaseState)
{
    std::vector<std::string> lines;
    Log::set_sink([&lines](Log::Stream, std::string_view line) { lines.emplace_back(line); });
    const struct
    {
        // Each case breaks one condition of the probe: no debug, no file, reading false, reading
        // not a boolean, no state, a state that is not a floor one, and an object left unclosed.
        bool debug;
        const char* file; // null for none
    } cases[] = {
        {false, R"({"reading":true,"reading_state":"floor_nosun"})"},
        {true, nullptr},
        {true, R"({"reading":false,"reading_state":"floor_nosun"})"},
        {true, R"({"reading":"yes","reading_state":"floor_nosun"})"},
        {true, R"({"reading":true})"},
        {true, R"({"reading":true,"reading_state":"part_tip"})"},
        {true, R"({"reading":true,"reading_state":"floor_nosun")"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file == nullptr ? "no file" : c.file);
        Os::set_feature("debug", c.debug);
        // Clears the last case's file, so that a null file means none at all.
        fs::remove(dir / "visuals.json");
        if (c.file != nullptr)
        {
            write_choice(c.file);
        }
        const std::string state = FloorProbe::reading_state();
        // The state is empty in every case but part_tip, which is a valid reading: there
        // reading_state() names it, and it is apply() that must pass it by.
        EXPECT_EQ(state, std::string(c.file != nullptr && c.debug &&
                                             std::string(c.file).find("part_tip") != std::string::npos
                                         ? "part_tip"
                                         : ""));
        ProbeWorld w;
        lines.clear();
        FloorProbe::apply(w.tree.root(), w.tree.root(), &w.env, w.sun, w.camera);
        EXPECT_TRUE(lines.empty());
        for (const bool on : w.features())
        {
            EXPECT_TRUE(on);
        }
    }
    Log::set_sink({});
}

} // namespace
} // namespace razebrook
