// The root's settings on fresh user folders: the levels on the buses and in the career, the tier in force
// against the device's choice, what each settings operation saves, refused levels, and vibration.
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_player.h"
#include "engine/audio/audio_server.h"
#include "engine/platform/os.h"
#include "engine/platform/vibration.h"
#include "engine/scene_3d/directional_light_3d.h"
#include "engine/scene_3d/world_environment.h"
#include "game/audio.h"
#include "game/settings.h"
#include "game/visuals.h"
#include "game_root.h"

#include <cmath>
#include <limits>

namespace razebrook
{
namespace
{

// Fixture for the settings tests: it reads levels from the live mixer and careers from the file,
// so a test can tell a setting that was applied from one that was also saved.
class MainSettings : public test::GameRoot
{
  protected:
    ~MainSettings() override
    {
        // The vibration device and the feature overrides belong to the whole process, not to a
        // root, and would leak into later tests if they were not put back.
        Vibration::set_device(nullptr);
        Os::clear_feature_overrides();
    }

    [[nodiscard]] static double bus_db(const char* bus)
    {
        const std::shared_ptr<AudioMixer>& mixer = AudioServer::mixer();
        return mixer->bus_volume_db(mixer->bus_index(bus));
    }
    [[nodiscard]] static SaveState round_trip(const SaveState& s)
    {
        // Goes through the dictionary only, with no file, so a field left out of either direction
        // comes back as its default.
        return SaveState::from_dict(s.to_dict()).state;
    }
    [[nodiscard]] static SaveState saved() { return CareerFile::read(Main::save_path()).state; }
    // A phone's motor in place of the desktop's silent one.
    RecordingVibration* phone_motor()
    {
        auto motor = std::make_unique<RecordingVibration>();
        // The plain pointer is taken before the move hands the motor over. It holds only until
        // another device is set, so each call of this helper ends the use of the one before.
        RecordingVibration* calls = motor.get();
        Vibration::set_device(std::move(motor));
        // The motor alone is not enough: a buzz also needs the device to count as a handheld.
        Os::set_feature("mobile", true);
        return calls;
    }
};

// [SECTION] Levels and reduced motion

TEST_F(MainSettings, MasterLevelAndHapticsSurviveTheCareersDictionary)
{
    start(Run::IN_PLAY);
    // Zero and false are the values most easily mistaken for "not set" on the way back, which
    // would restore the defaults.
    root->choose_volume(0.0);
    root->choose_haptics(false);
    EXPECT_EQ(root->state.volume, 0.0);
    EXPECT_FALSE(root->state.haptics);
    const SaveState back = round_trip(root->state);
    EXPECT_EQ(back.volume, 0.0);
    EXPECT_FALSE(back.haptics);
    EXPECT_EQ(saved().volume, 0.0);
    EXPECT_FALSE(saved().haptics);
}

TEST_F(MainSettings, BusLevelsAndCalmMotionReachTheBusesTheTitleAndTheDictionary)
{
    start(Run::IN_PLAY);
    root->choose_bus_volume("Music", 0.25);
    root->choose_bus_volume("SFX", 0.5);
    root->choose_bus_volume("UI", 0.0);
    root->choose_reduced_motion(true);
    const SaveState back = round_trip(root->state);
    EXPECT_EQ(back.music_volume, 0.25);
    EXPECT_EQ(back.sfx_volume, 0.5);
    EXPECT_EQ(back.ui_volume, 0.0);
    EXPECT_TRUE(back.reduced_motion);
    // Moving the three bus sliders must leave the master level alone.
    EXPECT_EQ(root->state.volume, SaveState::DEFAULT_VOLUME);
    EXPECT_DOUBLE_EQ(bus_db("Music"), Settings::volume_db(0.25));
    EXPECT_DOUBLE_EQ(bus_db("SFX"), Settings::volume_db(0.5));
    // A level of zero has no finite value in decibels, so it maps to a fixed silent level.
    EXPECT_DOUBLE_EQ(bus_db("UI"), Settings::SILENT_DB);
    EXPECT_EQ(root->title_motion, 0.0);
    root->choose_reduced_motion(false);
    EXPECT_EQ(root->title_motion, 1.0);
}

TEST_F(MainSettings, ALevelIsHeldToZeroToOneAndAnotherBusNameChangesNothing)
{
    start(Run::IN_PLAY);
    root->choose_bus_volume("Music", 1.7);
    EXPECT_EQ(root->state.music_volume, 1.0);
    root->choose_bus_volume("SFX", -0.3);
    EXPECT_EQ(root->state.sfx_volume, 0.0);
    // The whole state is kept and compared as a dictionary, so a change to any saved field would
    // show, not just one to the levels.
    const SaveState before = root->state;
    root->choose_bus_volume("Master", 0.1);
    EXPECT_EQ(root->state.to_dict(), before.to_dict());
    EXPECT_TRUE(folder.logged("choose_bus_volume: 'Master' is not a bus with a slider"));
}

TEST_F(MainSettings, LevelsThatAreNoFiniteNumberAreRefusedWithNoChangeAndNoSave)
{
    start(Run::IN_PLAY);
    root->choose_bus_volume("Music", 0.4);
    // The bus slider above does not save by itself; this choice does, and it takes the music level
    // to the file with it. The save count is read after both.
    root->choose_volume(0.6);
    const int saves = root->saves_written;
    for (const double bad :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
          -std::numeric_limits<double>::infinity()})
    {
        SCOPED_TRACE(bad);
        root->choose_bus_volume("Music", bad);
        root->choose_bus_volume("SFX", bad);
        root->choose_volume(bad);
        EXPECT_EQ(root->state.music_volume, 0.4);
        // Never set in this test, so this is the starting level, untouched by the refused ones.
        EXPECT_EQ(root->state.sfx_volume, 1.0);
        EXPECT_EQ(root->state.volume, 0.6);
        EXPECT_DOUBLE_EQ(bus_db("Music"), Settings::volume_db(0.4));
    }
    EXPECT_EQ(root->saves_written, saves);
    EXPECT_TRUE(folder.logged("is no level; the 'Music' level stays 0.40."));
    EXPECT_TRUE(folder.logged("is no level; the master level stays 0.60."));
    // JSON has no way to write NaN or infinity, and a writer may put null in their place, so a
    // null in the file would betray a level that slipped through.
    EXPECT_FALSE(saved().to_dict().dump().find("null") != std::string::npos);
}

// [SECTION] What each operation saves

TEST_F(MainSettings, EachChoiceAppliesAndAllButTheBusSlidersSaveAtOnce)
{
    // `took` asks whether the choice is in force, and `saves` whether it wrote the career at once;
    // the two are checked apart because a bus slider does the first without the second.
    struct Case
    {
        const char* name;
        std::function<void(Main&)> choose;
        std::function<bool(const Main&)> took;
        bool saves;
    };
    const Case cases[] = {
        {"bus level", [](Main& m) { m.choose_bus_volume("Music", 0.3); },
         [](const Main& m) { return m.state.music_volume == 0.3; }, false},
        {"master level", [](Main& m) { m.choose_volume(0.5); },
         [](const Main& m) { return m.state.volume == 0.5 && bus_db("Master") == Settings::volume_db(0.5); },
         true},
        {"haptics", [](Main& m) { m.choose_haptics(false); }, [](const Main& m) { return !m.state.haptics; },
         true},
        {"calm motion", [](Main& m) { m.choose_reduced_motion(true); },
         [](const Main& m) { return m.state.reduced_motion && m.title_motion == 0.0; }, true},
        {"graphics", [](Main& m) { (void)m.choose_visuals("medium"); },
         [](const Main& m) { return m.visuals_tier == "medium" && m.state.visuals == "medium"; }, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        fresh.forget();
        start(Run::IN_PLAY);
        // Counted after start-up, so only saves made by the choice itself are measured.
        const int before = root->saves_written;
        c.choose(*root);
        EXPECT_TRUE(c.took(*root));
        EXPECT_EQ(root->saves_written - before, c.saves ? 1 : 0);
    }
}

TEST_F(MainSettings, TheMasterLevelSoundsAFullSpeedImpactOnlyAboveSilence)
{
    start(Run::IN_PLAY);
    GameAudio* audio = root->audio();
    ASSERT_NE(audio, nullptr);
    ASSERT_TRUE(audio->loaded());
    const int voice = audio->next_voice();
    // The next voice moves on when an impact is played, so comparing it before and after tells
    // whether choosing a level made a sound. At zero it has to stay where it was.
    root->choose_volume(0.0);
    EXPECT_EQ(audio->next_voice(), voice);
    root->choose_volume(0.7);
    EXPECT_NE(audio->next_voice(), voice);
}

TEST_F(MainSettings, TheTapPlaysTheInterfaceClick)
{
    start(Run::IN_PLAY);
    GameAudio* audio = root->audio();
    ASSERT_TRUE(audio->loaded());
    root->tap();
    // The click may come from either of two voices, and the test does not depend on which.
    const bool either = audio->tap_voice(0)->is_playing() || audio->tap_voice(1)->is_playing();
    EXPECT_TRUE(either);
}

// [SECTION] Graphics tiers

TEST_F(MainSettings, EachTierAppliedIsTheOneInForceAndReachesTheRenderer)
{
    start(Run::IN_PLAY);
    for (const Visuals::Tier& row : Visuals::TIERS)
    {
        SCOPED_TRACE(row.name);
        // Cleared before each tier, so a frame rate left by the row before cannot pass for this
        // one's.
        tree->set_max_fps(0);
        ASSERT_TRUE(root->apply_visuals(row.name));
        EXPECT_EQ(root->visuals_tier, row.name);
        EXPECT_EQ(tree->max_fps(), row.fps);
        EXPECT_FLOAT_EQ(root->viewport()->render_settings().scale_3d, static_cast<float>(row.scale));
        EXPECT_EQ(root->viewport()->render_settings().msaa_samples,
                  row.msaa == 1 ? Visuals::MSAA_SAMPLES_ON : 0);
        EXPECT_EQ(root->sun()->shadow_enabled, row.shadows);
        EXPECT_EQ(root->environment()->glow_enabled, row.effects);
    }
    // An unknown name is refused and leaves the last tier of the table in force, which is "high".
    EXPECT_FALSE(root->apply_visuals("ultra"));
    EXPECT_EQ(root->visuals_tier, "high");
    EXPECT_FALSE(root->choose_visuals("ultra"));
    EXPECT_EQ(root->state.visuals, "");
    EXPECT_EQ(Visuals::load_choice(), "high");
}

TEST_F(MainSettings, AChosenTierIsKeptOnTheDeviceAndInTheCareer)
{
    start(Run::IN_PLAY);
    ASSERT_TRUE(root->choose_visuals("low"));
    // The choice is kept in two places, the device's own file and the career, and each is read
    // back from disk.
    EXPECT_EQ(Visuals::load_choice(), "low");
    EXPECT_EQ(saved().visuals, "low");
}

TEST_F(MainSettings, TheStartUpTierSurvivesALaterLevelChange)
{
    struct Case
    {
        const char* name;
        const char* device; // the choice file's text, or none
        std::vector<std::string> args;
        const char* career;
        const char* wins;
    };
    // An argument beats the device's choice, and the device's choice beats the career. With no
    // choice file the device's default still wins: the career says "low" and the root starts on
    // "high".
    const Case cases[] = {
        {"device choice over the career", R"({"tier": "medium"})", {}, "low", "medium"},
        {"argument over the device", R"({"tier": "medium"})", {"visuals=low"}, "high", "low"},
        {"no device choice: its default over the career", nullptr, {}, "low", "high"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        fresh.forget();
        // The folder is emptied first, so a choice file or career of the case before cannot decide
        // this one.
        std::filesystem::remove_all(Files::user_dir());
        std::filesystem::create_directories(Files::user_dir());
        if (c.device != nullptr)
        {
            folder.put("visuals.json", c.device);
        }
        start(Run::PLAYER, c.args);
        root->state.visuals = c.career;
        ASSERT_TRUE(root->_save());
        // The first start only serves to write a career holding the tier. What is in memory is
        // then dropped, and the second start has to weigh that career against the device file and
        // the arguments.
        fresh.forget();
        start(Run::PLAYER, c.args);
        EXPECT_EQ(root->visuals_tier, c.wins);
        // Other settings are changed after start-up because applying them must not bring the
        // career's tier back into force.
        root->choose_bus_volume("Music", 0.3);
        root->choose_reduced_motion(true);
        EXPECT_EQ(root->visuals_tier, c.wins);
        // The scale is checked too, since the tier's name could stay right while the renderer had
        // been given another tier's values.
        EXPECT_FLOAT_EQ(root->viewport()->render_settings().scale_3d,
                        static_cast<float>(Visuals::settings(c.wins)->scale));
    }
}

// [SECTION] Vibration

TEST_F(MainSettings, ABuzzNeedsHapticsAHandheldAndALength)
{
    struct Case
    {
        const char* name;
        bool haptics;
        bool mobile;
        int ms;
        bool buzzes;
    };
    const Case cases[] = {
        {"haptics off", false, true, 40, false}, {"no handheld", true, false, 40, false},
        {"no length", true, true, 0, false},     {"a length below none", true, true, -5, false},
        {"a short buzz", true, true, 40, true},
    };
    start(Run::IN_PLAY);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new motor for each case starts with no calls. The helper also turns "mobile" on, so
        // the case's own value must be set after it.
        RecordingVibration* motor = phone_motor();
        Os::set_feature("mobile", c.mobile);
        root->state.haptics = c.haptics;
        root->buzz(c.ms);
        const std::vector<RecordingVibration::Call> want =
            c.buzzes ? std::vector<RecordingVibration::Call>{{c.ms, -1.0F}}
                     : std::vector<RecordingVibration::Call>{};
        // The whole list is compared, so a stray or doubled buzz fails as surely as a missing one.
        EXPECT_EQ(motor->calls(), want);
    }
}

TEST_F(MainSettings, SwitchingHapticsOnBuzzesFortyMillisecondsAndABoughtRungSixty)
{
    start(Run::IN_PLAY);
    RecordingVibration* motor = phone_motor();
    root->choose_haptics(false);
    EXPECT_TRUE(motor->calls().empty());
    root->choose_haptics(true);
    EXPECT_EQ(motor->calls(), (std::vector<RecordingVibration::Call>{{Main::HAPTICS_ON_BUZZ_MS, -1.0F}}));
    EXPECT_EQ(Main::HAPTICS_ON_BUZZ_MS, 40);

    // Clears the buzz from switching haptics on, so that only the purchase is left to be heard.
    motor->clear();
    ASSERT_TRUE(root->state.discover_upgrade("cable"));
    // The upgrade is discovered first and the salvage set to its exact price, so the purchase must
    // go through with nothing to spare.
    root->state.salvage = root->state.upgrade_price("cable");
    ASSERT_TRUE(root->buy_upgrade("cable"));
    EXPECT_EQ(motor->calls(), (std::vector<RecordingVibration::Call>{{60, -1.0F}}));
}

} // namespace
} // namespace razebrook
