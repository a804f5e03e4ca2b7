// The menu settings file: what each kind of file reads as, the reader's own rules, writing it whole and
// failing to, and the bus levels set from the values.
#include "engine/audio/audio_mixer.h"
#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "kit_fixture.h"
#include "menu_kit/menu_settings.h"
#include "menu_kit/menu_settings_reader.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace razebrook
{
namespace
{

using Json = nlohmann::ordered_json;

class MenuSettingsFile : public ::testing::Test
{
  protected:
    // Drops any sink a test installed, since such a sink can hold a reference to a local of a test
    // body that has ended.
    ~MenuSettingsFile() override { Log::set_sink({}); }
    std::filesystem::path file() const { return temp.path / "menu_settings.json"; }

    test::TempUserDir temp;
};

// Assigning a known key keeps its place and a new key goes to the end. Changing music and adding
// boxes therefore gives music, sound, vibration, calm_motion, boxes, the order the dump
// comparisons expect.
Json with(std::initializer_list<std::pair<const char*, Json>> changes)
{
    Json values = MenuSettings::DEFAULTS;
    for (const auto& [key, value] : changes)
    {
        values[key] = value;
    }
    return values;
}

TEST_F(MenuSettingsFile, TheDefaultsAreTheFourKnownKeysInTheirOrder)
{
    // The dump is compared because an ordered JSON object writes its keys in insertion order, so a
    // reordered default fails here too.
    EXPECT_EQ(MenuSettings::DEFAULTS.dump(),
              R"({"music":0.8,"sound":0.8,"vibration":true,"calm_motion":false})");
    EXPECT_EQ(MenuSettings::path, "user://menu_settings.json");
    EXPECT_EQ(std::string(MenuSettings::MUSIC_BUS), "Music");
    EXPECT_EQ(std::string(MenuSettings::SOUND_BUS), "Sound");
}

TEST_F(MenuSettingsFile, EachKindOfFileReadsAsItsValuesWithEveryKnownKeyFallingBackAlone)
{
    struct Case
    {
        const char* name;
        std::optional<std::string> text; // none: no file at all
        Json values;
    };
    // Builds one object whose middle value is 5000 arrays deep, with good keys on both sides.
    // Music before it and boxes after it must both survive, so the reader can't just stop at the
    // deep part.
    std::string deep = R"({"music":0.3,"deep":)";
    for (int i = 0; i < 5000; ++i)
    {
        deep += "[";
    }
    deep += "1";
    for (int i = 0; i < 5000; ++i)
    {
        deep += "]";
    }
    deep += R"(,"boxes":true})";
    // Numbers out of range are clamped, so 7 gives 1.0 and -1e308 gives 0.0, while 1e400 fits no
    // double and gives the default 0.8. A wrong type is not converted: vibration stored as 0 stays
    // true, its default.
    const Case cases[] = {
        {"missing", std::nullopt, MenuSettings::DEFAULTS},
        {"empty", "", MenuSettings::DEFAULTS},
        {"not JSON", "music = loud", MenuSettings::DEFAULTS},
        {"cut short", R"({"music":0.3,"sou)", MenuSettings::DEFAULTS},
        {"an array", "[0.3, true]", MenuSettings::DEFAULTS},
        {"a number", "0.3", MenuSettings::DEFAULTS},
        {"saved values", R"({"music":0.25,"sound":0,"vibration":false,"calm_motion":true})",
         with({{"music", 0.25}, {"sound", 0.0}, {"vibration", false}, {"calm_motion", true}})},
        {"music as words", R"({"music":"loud","sound":0.5})", with({{"sound", 0.5}})},
        {"sound as null", R"({"sound":null,"music":0.5})", with({{"music", 0.5}})},
        {"vibration as a number", R"({"vibration":0,"calm_motion":true})", with({{"calm_motion", true}})},
        {"calm motion as words", R"({"calm_motion":"yes","vibration":false})", with({{"vibration", false}})},
        {"a level in an array", R"({"music":[0.2]})", MenuSettings::DEFAULTS},
        {"levels out of range", R"({"music":7,"sound":-1e308})", with({{"music", 1.0}, {"sound", 0.0}})},
        {"a level too large for a double", R"({"music":1e400})", MenuSettings::DEFAULTS},
        {"an unknown key kept as stored, after the known ones", R"({"boxes":{"on":[1,2]},"music":0.3})",
         with({{"music", 0.3}, {"boxes", Json::parse(R"({"on":[1,2]})")}})},
        {"a value nested too deep left out, the rest kept", deep, with({{"music", 0.3}, {"boxes", true}})},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Clears the previous case's file, so a case without text really has none. Removing a file
        // that isn't there is no error.
        std::filesystem::remove(file());
        if (c.text)
        {
            ASSERT_EQ(Files::write_text("user://menu_settings.json", *c.text), FileStatus::OK);
        }
        const Json loaded = MenuSettings::load_values();
        // Equality would treat 0 and 0.0 as the same number, but their dumps differ. The stored
        // "sound":0 must come back as 0.0.
        EXPECT_EQ(loaded.dump(), c.values.dump());
        // The pure reader gives the same from the text alone.
        EXPECT_EQ(MenuSettingsReader::to_values(MenuSettingsReader::parse(c.text.value_or(""))).dump(),
                  c.values.dump());
    }
}

TEST_F(MenuSettingsFile, AFolderOrAPipeWhereTheFileShouldBeReadsAsTheDefaultsWithoutWaiting)
{
    // The folder sits at the settings file's own path, and being empty it can be removed again
    // below to make room for the pipe.
    std::filesystem::create_directories(file());
    EXPECT_EQ(MenuSettings::load_values(), MenuSettings::DEFAULTS);
    std::filesystem::remove(file());
    // Opening a pipe for reading normally blocks until a writer comes, and none does here. A
    // loader that simply opened the path would hang the test.
    ASSERT_EQ(::mkfifo(file().c_str(), 0600), 0);
    EXPECT_EQ(MenuSettings::load_values(), MenuSettings::DEFAULTS);
}

TEST_F(MenuSettingsFile, SavedValuesReadBackWholeAndAFailedWriteIsLoggedWithThePath)
{
    // The unknown key boxes is included to show that saving keeps it, placed after the four known
    // keys.
    const Json values = with({{"music", 0.35}, {"boxes", true}});
    EXPECT_EQ(MenuSettings::save_values(values), FileStatus::OK);
    EXPECT_EQ(MenuSettings::load_values(), values);
    EXPECT_EQ(Files::read_text("user://menu_settings.json").text,
              R"({"music":0.35,"sound":0.8,"vibration":true,"calm_motion":false,"boxes":true})");

    // A file standing where the folder should be: nothing can be written under it.
    ASSERT_EQ(Files::write_text("user://blocker", "x"), FileStatus::OK);
    MenuSettings::path = "user://blocker/menu_settings.json";
    std::vector<std::string> lines;
    // The sink writes into a local vector by reference, so it has to be gone before another test
    // logs anything.
    Log::set_sink([&lines](Log::Stream, std::string_view line) { lines.emplace_back(line); });
    EXPECT_NE(MenuSettings::save_values(values), FileStatus::OK);
    // Comparing the whole vector demands exactly one line, so a second message for the same
    // failure would fail too.
    EXPECT_EQ(lines, std::vector<std::string>{"menu kit: could not write user://blocker/menu_settings.json"});
    // The failed save must leave the blocking file's content as it was.
    EXPECT_EQ(Files::read_text("user://blocker").text, "x");
}

TEST_F(MenuSettingsFile, VibrationAndCalmMotionReadAsBoolsWithTheirDefaults)
{
    EXPECT_TRUE(MenuSettings::vibration(Json::object()));
    EXPECT_FALSE(MenuSettings::calm_motion(Json::object()));
    EXPECT_FALSE(MenuSettings::vibration(Json{{"vibration", false}}));
    EXPECT_TRUE(MenuSettings::calm_motion(Json{{"calm_motion", true}}));
    // "off" is a string, not a bool, so the default true is returned instead of a reading of the
    // word.
    EXPECT_TRUE(MenuSettings::vibration(Json{{"vibration", "off"}}));
    // Values that aren't an object at all also give the default.
    EXPECT_FALSE(MenuSettings::calm_motion(Json::array()));
}

TEST_F(MenuSettingsFile, ApplyAudioSetsEachBusFromItsLevelAndSkipsABusTheLayoutLacks)
{
    struct Case
    {
        const char* name;
        Json values;
        bool muted;
        double db;
    };
    // A level becomes 20 * log10(level) dB: 0.5 gives about -6.02 and the default 0.8 about -1.94.
    // 0.001 gives exactly the -60 dB floor, where the bus is muted as well. Levels are clamped
    // first, so 7 counts as 1 and -2 as 0.
    const Case cases[] = {
        {"silent", Json{{"music", 0.0}}, true, -60.0},
        {"at the floor", Json{{"music", 0.001}}, true, -60.0},
        {"full", Json{{"music", 1.0}}, false, 0.0},
        {"half", Json{{"music", 0.5}}, false, 20.0 * std::log10(0.5)},
        {"absent", Json::object(), false, 20.0 * std::log10(0.8)},
        {"words", Json{{"music", "loud"}}, false, 20.0 * std::log10(0.8)},
        {"above the range", Json{{"music", 7}}, false, 0.0},
        {"below the range", Json{{"music", -2}}, true, -60.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new mixer per case keeps one case's mute or volume from leaking into the next.
        AudioMixer mixer;
        const int music = mixer.add_bus("Music");
        const int buses = mixer.bus_count();
        MenuSettings::apply_audio(c.values, mixer);
        EXPECT_EQ(mixer.is_bus_mute(music), c.muted);
        EXPECT_NEAR(mixer.bus_volume_db(music), c.db, 1e-9);
        EXPECT_EQ(mixer.bus_count(), buses); // no "Sound" bus made or touched
        EXPECT_EQ(mixer.bus_index("Sound"), -1);
    }
    // The other way round: only Sound exists here, so the music level has no bus to go to and the
    // sound level must still be applied.
    AudioMixer mixer;
    const int sound = mixer.add_bus("Sound");
    MenuSettings::apply_audio(Json{{"sound", 0.0}, {"music", 1.0}}, mixer);
    EXPECT_TRUE(mixer.is_bus_mute(sound));
    EXPECT_EQ(mixer.bus_volume_db(sound), -60.0);
}

} // namespace
} // namespace razebrook
