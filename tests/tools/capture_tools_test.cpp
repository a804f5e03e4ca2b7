// The capture tools and the frame probe as programs, drawn off screen on small views where the tool allows:
// phone frames' schedule, captions, measurements, settled shot and exit codes; the promo and store shots'
// files; the feature graphic's plate; and the frame probe's five phases over a held save.
#include "engine/draw/image.h"
#include "game/career_file.h"
#include "tools/tool_run.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <unistd.h>
#include <vector>

namespace razebrook
{
namespace
{

namespace fs = std::filesystem;
using test::lines_of;
using test::run;
using test::Stream;
using test::ToolRun;

// A fresh project folder for one test with the game's assets linked in, removed afterwards.
class Project
{
  public:
    // The process id in the folder name keeps test programs running at the same time apart. Within
    // one program each test passes its own name, so two Projects do not meet in one folder.
    explicit Project(const std::string& name)
        : dir(fs::path(RAZEBROOK_BUILD_DIR) / "capture_tools_tests" /
              (name + "_" + std::to_string(::getpid())))
    {
        // An earlier process with the same id may have left its folder behind. It has to go first,
        // because creating the assets link throws if something already stands at that path.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The tools run with this folder as their working directory and find the assets through
        // the link. Removing the folder later deletes the link itself and does not follow it into
        // the source tree.
        fs::create_directory_symlink(fs::path(RAZEBROOK_SOURCE_DIR) / "assets", dir / "assets");
    }
    ~Project() { fs::remove_all(dir); }
    // A copy would share the folder, and whichever object died first would delete it under the
    // other.
    Project(const Project&) = delete;
    Project& operator=(const Project&) = delete;

    fs::path dir;
};

// Phone frames' own standard output lines on a small view, every frame one tick, in project p.
ToolRun phone(const Project& p, const std::string& args, Stream read = Stream::OUT)
{
    // The caller's arguments come last, after the size and out folder set here, so a test that
    // needs another size or folder calls run directly instead of this helper.
    ToolRun r = run("phone_frames",
                    "--fixed-step -- size=108x234 out=" + (p.dir / "out").string() + " " + args, p.dir, read);
    std::string mine;
    for (const std::string& line : lines_of(r.out))
    {
        // Searching backwards from position 0 can match only at the start of the line, so this is
        // a prefix test. It applies to error output too when read asks for that stream.
        if (line.rfind("phone_frames: ", 0) == 0 || line.rfind("measure: ", 0) == 0)
        {
            mine += line + "\n";
        }
    }
    // The text is replaced by the kept lines while the exit code stays the tool's own, so tests
    // can compare the output exactly whatever else the program prints.
    r.out = mine;
    return r;
}

std::vector<std::string> files_in(const fs::path& dir)
{
    // A folder that does not exist gives an empty list, so a caller expecting no files passes
    // whether or not the tool made its out folder.
    std::vector<std::string> names;
    if (fs::is_directory(dir))
    {
        for (const fs::directory_entry& e : fs::directory_iterator(dir))
        {
            names.push_back(e.path().filename().string());
        }
    }
    // Directory iteration has no defined order; sorting lets tests compare against a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

Image load(const fs::path& path)
{
    // A failed load is recorded as a test failure with its path, but the function still returns
    // the image, so the caller carries on to its own checks.
    Image img;
    EXPECT_EQ(Image::load(path.string(), img), ImageStatus::OK) << path;
    return img;
}

TEST(PhoneFrames, FortyFramesWithNoScheduleWriteNothing)
{
    const Project p("no_schedule");
    const ToolRun r = phone(p, "seek=start frames=40");
    ASSERT_EQ(r.code, 0) << r.out;
    // With neither every nor shots among the arguments nothing is due to be saved. The whole text
    // is compared, so any additional phone_frames or measure line would fail here as well.
    EXPECT_EQ(r.out, "phone_frames: 0 file(s) in " + (p.dir / "out").string() + "\n");
    EXPECT_TRUE(files_in(p.dir / "out").empty());
}

TEST(PhoneFrames, FilmsEveryTenFramesAndAShotOnATappedFrame)
{
    const Project p("film");
    // Forty frames filmed every 10 give 4 film files. Of the shots list only 20 yields a file; x
    // and 0 are passed over without failing the run, which makes 5 in total. The tap lands on the
    // very frame that is shot.
    const ToolRun r = phone(p, "seek=start frames=40 every=10 shots=20,x,0 tap=20");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(r.out, "phone_frames: 5 file(s) in " + (p.dir / "out").string() + "\n");
    const std::vector<std::string> want = {"film_00001.png", "film_00002.png", "film_00003.png",
                                           "film_00004.png", "shot_20.png"};
    EXPECT_EQ(files_in(p.dir / "out"), want);
    const Image shot = load(p.dir / "out" / "shot_20.png");
    EXPECT_EQ(shot.width(), 108);
    EXPECT_EQ(shot.height(), 234);
}

TEST(PhoneFrames, MeasuresButtonsInCapitalsUnlessCapsIsOff)
{
    const Project p("caps");
    // The label takes 24 characters or, when longer, its full length. The figures after it may be
    // padded with spaces but have a fixed number of decimals, so a change to the printed layout
    // fails the match.
    const std::regex line(
        R"(measure: (.{24}|.{25,}) size +\d+  cap +\d+\.\d px  text +\d+\.\d of +\d+\.\d px )"
        R"(\( *\d+%\)  h +\d+\.\d)");
    // Runs the title screen with measure on and returns the labels of all measured lines joined
    // together, so that the two caps settings can be compared by counting letters.
    const auto texts = [&](const std::string& args)
    {
        const ToolRun r = phone(p, "seek=title frames=12 measure=1 " + args);
        EXPECT_EQ(r.code, 0) << r.out;
        std::string all;
        int measured = 0;
        for (const std::string& l : lines_of(r.out))
        {
            if (l.rfind("measure: ", 0) == 0)
            {
                EXPECT_TRUE(std::regex_match(l, line)) << l;
                // The prefix "measure: " is 9 characters, so this takes the label's first 24. The
                // rest of the line must stay out, since its words such as size and px are lower
                // case and would spoil the count.
                all += l.substr(9, 24);
                ++measured;
            }
        }
        // Without a measured line the joined text would be empty, and the check for no lower-case
        // letters would pass on nothing.
        EXPECT_GT(measured, 0) << r.out;
        return all;
    };
    const std::string upper = texts("");
    const std::string own = texts("caps=0");
    // The two counts support each other: finding lower case with caps=0 shows that the labels do
    // have letters to change, so zero in the default run is a real result.
    EXPECT_EQ(std::count_if(upper.begin(), upper.end(), [](char c) { return c >= 'a' && c <= 'z'; }), 0)
        << upper;
    EXPECT_GT(std::count_if(own.begin(), own.end(), [](char c) { return c >= 'a' && c <= 'z'; }), 0) << own;
}

TEST(PhoneFrames, TheSettledShotWaitsForTheDustToRiseAndClearOverDebris)
{
    const Project p("settled");
    const ToolRun r = phone(p, "seek=fall frames=3000 settled=settled.png");
    ASSERT_EQ(r.code, 0) << r.out;
    int frame = 0;
    double dust = 1.0;
    int chunks = 0;
    // The scan is anchored at the start of the filtered text, so the settled line has to be the
    // first one the tool prints with its prefix.
    ASSERT_EQ(std::sscanf(r.out.c_str(), "phone_frames: settled at frame %d, dust alpha %lf, %d chunks",
                          &frame, &dust, &chunks),
              3)
        << r.out;
    // Thin dust alone could also mean that it had not risen yet or that nothing fell. The chunk
    // count above 0 shows debris on the ground, and a frame below 3000 shows the shot came before
    // the run's limit.
    EXPECT_LT(dust, 0.1);
    EXPECT_GT(chunks, 0);
    EXPECT_LT(frame, 3000);
    EXPECT_EQ(files_in(p.dir / "out"), std::vector<std::string>{"settled.png"});
}

TEST(PhoneFrames, ARefusedStateAndAnUnwritableFolderExitOne)
{
    const Project p("refused");
    const ToolRun refused = phone(p, "seek=nope", Stream::ERR);
    EXPECT_EQ(refused.code, 1);
    EXPECT_NE(refused.out.find("phone_frames: state 'nope' refused; one of "), std::string::npos)
        << refused.out;
    EXPECT_NE(refused.out.find("start"), std::string::npos) << refused.out;

    // A folder cannot be created beneath a regular file, whatever the user's permissions, so this
    // makes the out path unwritable even for an administrator.
    std::FILE* f = std::fopen((p.dir / "file").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    // The tool is run directly because phone would put its own out folder first. The shot on frame
    // 1 gives the run something to write, and so something to fail on.
    const ToolRun blocked =
        run("phone_frames",
            "--fixed-step -- size=108x234 seek=start out=" + (p.dir / "file" / "out").string() + " shots=1",
            p.dir, Stream::ERR);
    EXPECT_EQ(blocked.code, 1);
    EXPECT_NE(blocked.out.find("phone_frames: could not write "), std::string::npos) << blocked.out;
}

TEST(PhoneFrames, AnOutOfRangeSizeKeepsTheDefaultWithALine)
{
    const Project p("size");
    // A width of 0 is below the allowed 1, so the size is rejected, yet the run goes on at the
    // default and still exits with 0. With frames=1 and no schedule the full-size view costs
    // little.
    const ToolRun r =
        run("phone_frames", "--fixed-step -- seek=start frames=1 size=0x100", p.dir, Stream::ERR);
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("phone_frames: size='0x100' is not WxH with each side 1..4096; 1080x2340 kept"),
              std::string::npos)
        << r.out;
}

TEST(PromoShots, ShootsEachStateItReachesAndSkipsTheRefused)
{
    const Project p("promo");
    const ToolRun r = run("promo_shots", "--fixed-step -- states=start,nope frames=5 size=108x192", p.dir);
    ASSERT_EQ(r.code, 0);
    // The path is relative to the working directory, here the project folder, and the file is
    // named from the state and the frame count: start and 5 give start_5.png.
    EXPECT_NE(r.out.find("promo_shots: wrote build/promo/start_5.png"), std::string::npos) << r.out;
    EXPECT_EQ(files_in(p.dir / "build" / "promo"), std::vector<std::string>{"start_5.png"});
    EXPECT_EQ(load(p.dir / "build" / "promo" / "start_5.png").width(), 108);
    const ToolRun err =
        run("promo_shots", "--fixed-step -- states=nope frames=5 size=108x192", p.dir, Stream::ERR);
    // A refused state is reported on the error stream but does not fail the run, even when it was
    // the sole state asked for. An empty frames value, checked below, does.
    EXPECT_EQ(err.code, 0);
    EXPECT_NE(err.out.find("promo_shots: 'nope' refused"), std::string::npos) << err.out;
    EXPECT_EQ(run("promo_shots", "-- states=start frames=", p.dir).code, 1);
}

// Compares red, green and blue, each within the given distance inclusive, and leaves alpha out.
// The tolerance absorbs rounding to 8 bits: 0.96 is stored as 245/255, about 0.961.
bool near(glm::vec4 a, glm::vec4 b, float within)
{
    const glm::vec4 d = glm::abs(a - b);
    return d.r <= within && d.g <= within && d.b <= within;
}

TEST(StoreShots, WritesTheFourCaptionedScreenshots)
{
    const Project p("store");
    // This run has to come before the folder is created below, as it checks that the tool stops
    // with 1 instead of making the folder itself.
    EXPECT_EQ(run("store_shots", "--fixed-step", p.dir).code, 1); // no screenshots folder
    const fs::path shots = p.dir / "store/listing/en-US/images/phoneScreenshots";
    fs::create_directories(shots);
    const ToolRun r = run("store_shots", "--fixed-step", p.dir);
    ASSERT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("store_shots: wrote 4 screenshot(s)"), std::string::npos) << r.out;
    const std::vector<std::string> want = {"5-floors-drop.png", "6-earn-stars.png", "7-upgrade-the-yard.png",
                                           "8-beat-the-rival.png"};
    ASSERT_EQ(files_in(shots), want);
    const glm::vec4 yellow{0.96F, 0.72F, 0.02F, 1.0F};
    for (const std::string& name : want)
    {
        const Image img = load(shots / name);
        ASSERT_EQ(img.width(), 1080);
        ASSERT_EQ(img.height(), 1920);
        // The caption's text box is where the band's pixels are not yellow; everything around it is.
        glm::ivec2 low{1080, 1920};
        // The box starts inside out, low past the last pixel and high before the first, so the
        // first caption pixel sets both corners. If none is found, high.x stays -1 against low.x
        // 1080 and the check after the loops fails.
        glm::ivec2 high{-1, -1};
        // The band is the bottom 150 rows, 1770 to 1919.
        for (int y = 1920 - 150; y < 1920; ++y)
        {
            for (int x = 0; x < 1080; ++x)
            {
                if (!near(img.pixel(x, y), yellow, 2.0F / 255.0F))
                {
                    low = glm::min(low, glm::ivec2(x, y));
                    high = glm::max(high, glm::ivec2(x, y));
                }
            }
        }
        ASSERT_GE(high.x, low.x) << name << ": no caption on the band";
        EXPECT_GT(low.y, 1920 - 150) << name << ": the text box reaches the band's top";
        EXPECT_LT(high.y, 1919) << name << ": the text box reaches the foot";
        EXPECT_GT(low.x, 0) << name;
        EXPECT_LT(high.x, 1079) << name;
        // The sum is twice the box's centre, so a limit of 40 allows about 20 pixels to either
        // side. A box from 300 to 779 sums to 1079 and is off by 1.
        EXPECT_LT(std::abs((low.x + high.x) - 1080), 40) << name << ": the caption is not centred";
        // Row 1769 lies just above the band, so yellow there would mean a band of more than 150
        // rows.
        EXPECT_FALSE(near(img.pixel(540, 1920 - 151), yellow, 2.0F / 255.0F))
            << name << ": the band is taller";
    }
}

TEST(StoreFeature, PutsThePlateOverTheBreakingShot)
{
    const Project p("feature");
    // The source shot does not exist yet, so this run must fail and name the tool that has to run
    // first.
    const ToolRun missing = run("store_feature", "", p.dir, Stream::ERR);
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(
        missing.out.find("store_feature: no store/listing/en-US/images/phoneScreenshots/3-breaking.png, run "
                         "store_shots first"),
        std::string::npos)
        << missing.out;
    const fs::path shots = p.dir / "store/listing/en-US/images/phoneScreenshots";
    fs::create_directories(shots);
    // The source is one flat colour, so wherever the shot shows through the graphic has that same
    // colour, however the tool crops or scales it. Any pixel of the source can then serve as the
    // expected value.
    Image source(1080, 1920, Image::Format::RGBA8);
    source.fill({0.1F, 0.3F, 0.9F, 1.0F});
    ASSERT_EQ(source.save_png((shots / "3-breaking.png").string()), ImageStatus::OK);
    const ToolRun r = run("store_feature", "", p.dir);
    ASSERT_EQ(r.code, 0);
    // Text before the tool's first line is ignored, but everything from there to the end must
    // match, so nothing may be printed after it.
    EXPECT_EQ(r.out.substr(r.out.find("store_feature: ")),
              "store_feature: wrote store/listing/en-US/images/featureGraphic.png (error 0)\n");
    const Image img = load(p.dir / "store/listing/en-US/images/featureGraphic.png");
    ASSERT_EQ(img.width(), 1024);
    ASSERT_EQ(img.height(), 500);
    const glm::vec4 yellow{0.96F, 0.72F, 0.02F, 1.0F};
    const glm::vec4 ink{0.09F, 0.08F, 0.06F, 1.0F};
    const float within = 3.0F / 255.0F;
    // Pixels on both sides of an edge pin it down: the shot at 47 and ink at 52 put the left edge
    // between them, and 149 and 153 do the same for the top. From a left edge at 48, 560 pixels
    // end at 608, so 609 shows the shot.
    EXPECT_TRUE(near(img.pixel(47, 250), source.pixel(0, 0), within)); // the shot, left of the plate
    EXPECT_TRUE(near(img.pixel(52, 250), ink, within));                // the outline on the plate's left edge
    EXPECT_TRUE(near(img.pixel(300, 153), ink, within));               // and its top
    EXPECT_TRUE(near(img.pixel(60, 170), yellow, within));             // the plate inside it
    EXPECT_TRUE(near(img.pixel(300, 149), source.pixel(0, 0), within));
    EXPECT_TRUE(near(img.pixel(609, 250), source.pixel(0, 0), within)); // right of the plate's 560 px
}

TEST(FrameProbe, PlaysTheFivePhasesAndLeavesTheSaveAsItWas)
{
    const Project p("frame_probe");
    const fs::path user = p.dir / "user";
    // The save sits inside the folder later passed as --user-dir, so the probe finds an existing
    // career there and the test does not touch the player's own saves.
    const fs::path save = user / "save_slots" / "1" / "razebrook.save";
    fs::create_directories(save.parent_path());
    SaveState state;
    state.job = 4;
    ASSERT_EQ(CareerFile::write(save.string(), state), FileStatus::OK);
    const std::string before = test::read_file(save);
    // Two empty reads would compare equal at the end and hide a lost save, so the starting
    // contents must be there.
    ASSERT_FALSE(before.empty());

    const ToolRun r = run("frame_probe", "--user-dir=" + user.string() + " -- visuals=low", p.dir);
    ASSERT_EQ(r.code, 0) << r.out;
    std::vector<std::string> mine;
    for (const std::string& line : lines_of(r.out))
    {
        if (line.rfind("frame_probe: ", 0) == 0)
        {
            mine.push_back(line);
        }
    }
    // At least seven lines: the settings line, one for each of the five phases, and the closing
    // line about the cleared run.
    ASSERT_GE(mine.size(), 7U) << r.out;
    EXPECT_TRUE(
        std::regex_match(mine.front(), std::regex(R"(frame_probe: tier=low size=1080x2340 max_fps=\d+)")))
        << mine.front();
    // The names are padded to six characters, as in the report's column, and stand in the order of
    // play.
    const std::vector<std::string> phases = {"title ", "flight", "play  ", "result", "next  "};
    const std::regex report(
        R"(frame_probe: (\w+) +frames=(\d+) max_frame_ms=\d+\.\d seen_frames_over_20ms=\d+ )"
        R"(gpu_max_ms=\d+\.\d\d compiles=\{.*\} .*)");
    for (std::size_t i = 0; i < phases.size(); ++i)
    {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(mine[1 + i], m, report)) << mine[1 + i];
        EXPECT_EQ(mine[1 + i].substr(13, 6), phases[i]);
        EXPECT_GT(std::stoi(m[2].str()), 0) << mine[1 + i];
    }
    // The space after 120 makes the number end there; without it 1200 would pass too.
    EXPECT_NE(mine[1].find("frames=120 "), std::string::npos) << mine[1];
    int swings = 0;
    EXPECT_EQ(std::sscanf(mine.back().c_str(), "frame_probe: the run cleared in %d swings", &swings), 1)
        << mine.back();
    EXPECT_GT(swings, 0);
    EXPECT_EQ(test::read_file(save), before);
}

} // namespace
} // namespace razebrook
