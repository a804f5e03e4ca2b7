// The settings sheet: its rows and their labels, what each kind of row reports and keeps, choice rows that
// step by the index they hold, the file and the bus levels, and a build that changes nothing.
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_server.h"
#include "engine/platform/log.h"
#include "engine/ui/check_button.h"
#include "engine/ui/slider.h"
#include "kit_fixture.h"
#include "menu_kit/settings_sheet.h"

#include <cmath>
#include <optional>

namespace razebrook
{
namespace
{

using Json = nlohmann::ordered_json;

// The game's switch row that shows or hides the boxes.
SettingsSheet::ExtraRow boxes_row()
{
    SettingsSheet::ExtraRow row;
    row.key = "boxes";
    row.label = "Show boxes";
    return row;
}

// Opens settings sheets with a recorder on their changed signal and reads back what they did from
// the recorded changes, from the values the sheet holds and from the stored file. Sheets opened in
// one test share the recorder and the file, so a count of changes is right only if changes is
// cleared in between.
class SettingsSheets : public test::KitFixture
{
  protected:
    SettingsSheets()
    {
        Sheet::set_instant(true);
        // The game's layout: a "Music" bus, and no "Sound" bus.
        music_bus = AudioServer::mixer()->add_bus("Music");
    }

    // The fields are set by setup before the open, because the content is built once and a field
    // changed after that build alters no row.
    SettingsSheet* open_settings(const std::function<void(SettingsSheet&)>& setup = {})
    {
        auto made = std::make_unique<SettingsSheet>();
        // Connected ahead of setup and the open, so a change emitted while the rows are being
        // built would be recorded as well; the test that building emits nothing relies on this.
        made->keep(made->changed.connect([this](const std::string& key, const nlohmann::json& value)
                                         { changes.emplace_back(key, value); }));
        if (setup)
        {
            setup(*made);
        }
        SettingsSheet* sheet = open(std::move(made));
        layout();
        return sheet;
    }
    // Labels come back in the order the walk meets them. The cast is unchecked, so the group may
    // hold nothing but Label nodes.
    static std::vector<std::string> row_labels(SettingsSheet& sheet)
    {
        std::vector<std::string> labels;
        sheet.walk(
            [&labels](Node& n)
            {
                if (n.is_in_group("menu_row_label"))
                {
                    labels.push_back(static_cast<Label&>(n).text());
                }
                return true;
            });
        return labels;
    }
    // Reads the stored text itself instead of asking MenuSettings, which would hide a missing or
    // wrong value behind a default. A file that cannot be read gives nullopt; text that is no JSON
    // makes parse throw.
    std::optional<Json> file_values()
    {
        const TextRead read = Files::read_text("user://menu_settings.json");
        if (!read.ok())
        {
            return std::nullopt;
        }
        return Json::parse(read.text);
    }

    int music_bus = -1;
    // In the order emitted, added up over the sheets a test opens.
    std::vector<std::pair<std::string, nlohmann::json>> changes;
};

TEST_F(SettingsSheets, ListsItsRowsInTheirOrderWithTheGamesRowAndNoCaptions)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> choices;
        std::vector<std::string> hide;
        bool game_row;
        std::vector<std::string> labels;
    };
    // The Graphics row needs both choices and no entry in hide: the second case drops it by an
    // empty list, the third by name although it has a choice. The game's row comes between
    // Graphics and More.
    const Case cases[] = {
        {"everything",
         {"Low", "Medium", "High"},
         {},
         true,
         {"Music", "Sound", "Vibration", "Calm motion", "Graphics", "Show boxes", "More"}},
        {"vibration hidden and no graphics",
         {},
         {"vibration"},
         false,
         {"Music", "Sound", "Calm motion", "More"}},
        {"graphics hidden",
         {"Low"},
         {"graphics", "music"},
         false,
         {"Sound", "Vibration", "Calm motion", "More"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SettingsSheet* sheet = open_settings(
            [&c](SettingsSheet& s)
            {
                s.graphics_choices = c.choices;
                s.hide_rows = c.hide;
                if (c.game_row)
                {
                    s.extra_row = SettingsSheet::ExtraRow{"boxes", "Show boxes", "toggle", false, {}};
                }
            });
        EXPECT_EQ(row_labels(*sheet), c.labels);
        int captions = 0;
        sheet->walk(
            [&captions](Node& n)
            {
                captions += n.is_in_group("menu_caption") ? 1 : 0;
                return true;
            });
        EXPECT_EQ(captions, 0);
        for (const char* row : {"MusicLine", "VibrationLine", "CalmMotionLine", "GraphicsLine", "BoxesLine"})
        {
            if (auto* line = find<Control>(*sheet, row))
            {
                EXPECT_GE(line->size().y, MenuTheme::CONTROL_PX) << row;
            }
        }
        // The frame after the close lets the old sheet leave the tree, so the next case starts
        // with none.
        Sheet::close_all();
        frames(1);
    }
}

TEST_F(SettingsSheets, AMusicChangeIsReportedKeptInTheFileAndSetOnTheMusicBus)
{
    SettingsSheet* sheet = open_settings();
    auto* music = find<HSlider>(*sheet, "Music");
    ASSERT_NE(music, nullptr);
    EXPECT_DOUBLE_EQ(music->value(), 0.8);
    EXPECT_EQ(music->step(), 0.05);
    EXPECT_GT(music->size().x, find<Label>(*find<Control>(*sheet, "MusicLine"), "Name")->size().x);
    music->set_value(0.25);
    ASSERT_EQ(changes.size(), 1U);
    EXPECT_EQ(changes[0].first, "music");
    EXPECT_EQ(changes[0].second, nlohmann::json(0.25));
    EXPECT_EQ(MenuSettings::load_values()["music"], 0.25);
    // The slider's value is a linear gain and the bus takes decibels: 0.25 gives 20 * log10(0.25),
    // about -12.04 dB.
    EXPECT_NEAR(AudioServer::mixer()->bus_volume_db(music_bus), 20.0 * std::log10(0.25), 1e-9);
    // Seven steps read as 0.35 itself in the file, not as the sum of seven 0.05s.
    music->set_value(0.35);
    // In doubles 7 * 0.05 is 0.35000000000000003, so a value left as a multiple of the step would
    // put 0.35000 in the text; the stored one has to be the double nearest to 0.35.
    EXPECT_EQ(Files::read_text("user://menu_settings.json").text.find("0.35000"), std::string::npos);
    EXPECT_EQ(MenuSettings::load_values()["music"], 0.35);
    // The game's layout has no "Sound" bus: a sound change sets nothing there.
    const int buses = AudioServer::mixer()->bus_count();
    find<HSlider>(*sheet, "Sound")->set_value(0.0);
    EXPECT_EQ(changes.back().first, "sound");
    EXPECT_EQ(AudioServer::mixer()->bus_count(), buses);
    EXPECT_EQ(MenuSettings::load_values()["sound"], 0.0);
}

TEST_F(SettingsSheets, AChoiceRowStepsFromTheIndexItHoldsWhateverItsTextShows)
{
    struct Case
    {
        const char* name;
        std::string start;
        std::string shown;
        std::vector<std::string> presses; // what each press shows and reports
    };
    // With Low, Medium and High at 0, 1 and 2, a start of Medium holds 1, steps to 2, wraps to 0,
    // then reaches 1. An empty start shows the first choice and steps on from 0. Ultra is shown as
    // given but has no index, so the first press lands on 0.
    const Case cases[] = {
        {"a choice", "Medium", "Medium", {"High", "Low", "Medium"}},
        {"no start", "", "Low", {"Medium", "High"}},
        {"a start that is no choice", "Ultra", "Ultra", {"Low", "Medium"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        changes.clear();
        SettingsSheet* sheet = open_settings(
            [&c](SettingsSheet& s)
            {
                s.graphics_choices = {"Low", "Medium", "High"};
                s.graphics_value = c.start;
            });
        auto* graphics = find<Button>(*sheet, "Graphics");
        ASSERT_NE(graphics, nullptr);
        EXPECT_EQ(graphics->text(), c.shown);
        EXPECT_GE(graphics->size().x, 324.0F);
        for (const std::string& want : c.presses)
        {
            // The game upper-cases every short label meanwhile.
            std::string upper = graphics->text();
            for (char& ch : upper)
            {
                // std::toupper is undefined for a negative int other than EOF, which a plain char
                // may become, hence the cast to unsigned char.
                ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            }
            // MEDIUM matches none of the choices, so a step that looked up the shown text would go
            // wrong here. The press has to count from the held index and write the choice back in
            // its own spelling.
            graphics->set_text(upper);
            tap_on(*graphics);
            EXPECT_EQ(graphics->text(), want);
            ASSERT_FALSE(changes.empty());
            EXPECT_EQ(changes.back(), (std::pair<std::string, nlohmann::json>{"graphics", want}));
            EXPECT_EQ(sheet->graphics_value, want);
        }
        EXPECT_EQ(changes.size(), c.presses.size());
        // The choice is the game's: never in the values or the file.
        EXPECT_FALSE(sheet->values.contains("graphics"));
        EXPECT_FALSE(file_values().has_value());
        Sheet::close_all();
        frames(1);
    }
}

TEST_F(SettingsSheets, TheGamesRowSwitchesOrStepsInTheFileAndAChoiceWithNothingToChooseDoesNothing)
{
    SettingsSheet* sheet = open_settings([](SettingsSheet& s) { s.extra_row = boxes_row(); });
    auto* boxes = find<CheckButton>(*sheet, "Boxes");
    ASSERT_NE(boxes, nullptr);
    EXPECT_FALSE(boxes->is_pressed());
    tap_on(*boxes);
    ASSERT_EQ(changes.size(), 1U);
    EXPECT_EQ(changes[0], (std::pair<std::string, nlohmann::json>{"boxes", true}));
    EXPECT_EQ(file_values().value()["boxes"], true);
    tap_on(*boxes);
    EXPECT_EQ(file_values().value()["boxes"], false);
    Sheet::close_all();
    frames(1);

    // The recorder is emptied but the file is not: the crowd value stored by this part is what the
    // third part starts from.
    changes.clear();
    sheet = open_settings(
        [](SettingsSheet& s) {
            s.extra_row = SettingsSheet::ExtraRow{"crowd", "Crowd", "choice", "Some", {"Off", "Some", "All"}};
        });
    auto* crowd = find<Button>(*sheet, "Crowd");
    ASSERT_NE(crowd, nullptr);
    EXPECT_EQ(crowd->text(), "Some");
    tap_on(*crowd);
    EXPECT_EQ(crowd->text(), "All");
    EXPECT_EQ(file_values().value()["crowd"], "All");
    Sheet::close_all();
    frames(1);

    changes.clear();
    sheet = open_settings(
        [](SettingsSheet& s) {
            // The stored All wins over the start Some, even though the list of choices is empty
            // now.
            s.extra_row = SettingsSheet::ExtraRow{"crowd", "Crowd", "choice", "Some", {}};
        });
    crowd = find<Button>(*sheet, "Crowd");
    ASSERT_NE(crowd, nullptr);
    EXPECT_EQ(crowd->text(), "All"); // as the file keeps it
    // An empty list has no next index to step to, so both presses must leave the text alone and
    // report nothing.
    tap_on(*crowd);
    tap_on(*crowd);
    EXPECT_EQ(crowd->text(), "All");
    EXPECT_TRUE(changes.empty());
}

TEST_F(SettingsSheets, TheSwitchesStartFromTheFileAndAWrongKindReadsAsItsDefault)
{
    // Written before the open, since the sheet reads its values as it opens. Music as text falls
    // back to 0.8 and vibration as a number to on, while sound and calm_motion have the right kind
    // and come through.
    ASSERT_EQ(
        Files::write_text("user://menu_settings.json",
                          R"({"music":"loud","sound":0.3,"vibration":3,"calm_motion":true,"boxes":"on"})"),
        FileStatus::OK);
    SettingsSheet* sheet = open_settings([](SettingsSheet& s) { s.extra_row = boxes_row(); });
    EXPECT_DOUBLE_EQ(find<HSlider>(*sheet, "Music")->value(), 0.8);
    EXPECT_DOUBLE_EQ(find<HSlider>(*sheet, "Sound")->value(), 0.3);
    EXPECT_TRUE(find<CheckButton>(*sheet, "Vibration")->is_pressed());
    EXPECT_TRUE(find<CheckButton>(*sheet, "Calm Motion")->is_pressed());
    EXPECT_FALSE(find<CheckButton>(*sheet, "Boxes")->is_pressed()); // kept as stored, shown as off
    EXPECT_EQ(sheet->values["boxes"], "on");
    // Values the game hands over read by the same rules.
    Sheet::close_all();
    frames(1);
    sheet = open_settings(
        [](SettingsSheet& s)
        {
            // Music is null, sound and calm_motion are missing, vibration is text. Vibration shows
            // off here, though the wrong kind in the file above came up on: values handed over are
            // not filled with the file's defaults.
            s.values = Json{{"music", nullptr}, {"vibration", "no"}};
            s.saves = false;
        });
    // A switch whose value is missing or no bool shows off, a slider's shows 0.8.
    EXPECT_DOUBLE_EQ(find<HSlider>(*sheet, "Music")->value(), 0.8);
    EXPECT_FALSE(find<CheckButton>(*sheet, "Vibration")->is_pressed());
    EXPECT_FALSE(find<CheckButton>(*sheet, "Calm Motion")->is_pressed());
}

TEST_F(SettingsSheets, BuildingEmitsNoChangeAndWritesNothing)
{
    SettingsSheet* sheet = open_settings(
        [](SettingsSheet& s)
        {
            s.graphics_choices = {"Low", "High"};
            s.graphics_value = "High";
            s.extra_row = SettingsSheet::ExtraRow{"boxes", "Show boxes", "toggle", true, {}};
        });
    // Filling the rows sets sliders, switches and a choice from their start values; none of that
    // may pass through the path of a player's change, which would report and save.
    EXPECT_TRUE(changes.empty());
    EXPECT_FALSE(Files::exists("user://menu_settings.json"));
    EXPECT_EQ(sheet->values["boxes"], true); // the row's start, in memory only
    EXPECT_TRUE(find<CheckButton>(*sheet, "Boxes")->is_pressed());
}

TEST_F(SettingsSheets, WithSavesOffAndTheGamesValuesNoFileIsReadOrWrittenButMusicStillSetsItsBus)
{
    // The stored 0.1 differs from the 0.6 handed over, so reading the file would show on the
    // slider, and a save would alter its text, which is compared whole at the end.
    ASSERT_EQ(Files::write_text("user://menu_settings.json", R"({"music":0.1})"), FileStatus::OK);
    SettingsSheet* sheet = open_settings(
        [](SettingsSheet& s)
        {
            s.values = Json{{"music", 0.6}, {"sound", 0.5}, {"vibration", false}, {"calm_motion", false}};
            s.saves = false;
            s.extra_row = boxes_row();
        });
    EXPECT_DOUBLE_EQ(find<HSlider>(*sheet, "Music")->value(), 0.6);
    find<HSlider>(*sheet, "Music")->set_value(1.0);
    tap_on(*find<CheckButton>(*sheet, "Vibration"));
    tap_on(*find<CheckButton>(*sheet, "Boxes"));
    EXPECT_EQ(changes.size(), 3U);
    EXPECT_EQ(sheet->values["music"], 1.0);
    EXPECT_EQ(sheet->values["vibration"], true);
    EXPECT_EQ(sheet->values["boxes"], true);
    EXPECT_EQ(Files::read_text("user://menu_settings.json").text, R"({"music":0.1})");
    EXPECT_FALSE(AudioServer::mixer()->is_bus_mute(music_bus));
    EXPECT_NEAR(AudioServer::mixer()->bus_volume_db(music_bus), 0.0, 1e-9);
}

TEST_F(SettingsSheets, AFileThatCannotBeWrittenIsLoggedAndTheValuesStayInMemory)
{
    // A plain file stands where the path needs a folder, so the write below it must fail.
    ASSERT_EQ(Files::write_text("user://blocker", "x"), FileStatus::OK);
    MenuSettings::path = "user://blocker/menu_settings.json";
    std::vector<std::string> lines;
    Log::set_sink([&lines](Log::Stream, std::string_view line) { lines.emplace_back(line); });
    SettingsSheet* sheet = open_settings();
    tap_on(*find<CheckButton>(*sheet, "Calm Motion"));
    // The sink holds a reference to the local lines, so it is taken off before that vector goes
    // away.
    Log::set_sink({});
    // Exactly one line: the load from the unreadable path at the open logs nothing, the failed
    // save logs once.
    EXPECT_EQ(lines, std::vector<std::string>{"menu kit: could not write user://blocker/menu_settings.json"});
    EXPECT_EQ(sheet->values["calm_motion"], true);
    EXPECT_EQ(changes.size(), 1U);
    EXPECT_TRUE(find<CheckButton>(*sheet, "Calm Motion")->is_pressed());
}

TEST_F(SettingsSheets, TheMoreRowOpensThePageOverTheSheetOnce)
{
    int made = 0;
    int pressed = 0;
    SettingsSheet* sheet = open_settings(
        [&](SettingsSheet& s)
        {
            s.more_sheet_factory = [&made]
            {
                ++made;
                auto page = std::make_unique<Sheet>();
                page->tall = true;
                return page;
            };
            s.keep(s.more_pressed.connect([&pressed] { ++pressed; }));
        });
    Button* more = find<Button>(*sheet, "More");
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(find<Label>(*more, "Value")->text(), ">");
    tap_on(*more);
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(made, 1);
    ASSERT_EQ(Sheet::stack().size(), 2U);
    EXPECT_EQ(Sheet::top()->look, sheet->look);
    EXPECT_FALSE(sheet->is_visible());
    // A press that reaches the closing sheet opens nothing more.
    Sheet::top()->close();
    sheet->close();
    // No frame runs between the closes and the press, so the button still exists although its
    // sheet is closing. press() reaches it without a tap, which a hidden sheet would not get.
    more->press();
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(made, 1);
}

} // namespace
} // namespace razebrook
