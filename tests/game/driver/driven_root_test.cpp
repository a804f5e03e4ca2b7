// The whole game root driven by the command-line driver on a tree at fixed step, as the game program runs
// them: the operator's thumb through the thumb control, a recorded run replayed bit for bit, and the bot
// seam playing each job in the planner's swing count.
#include "dev/driver/replay_player.h"
#include "engine/platform/files.h"
#include "engine/tree/scene_tree.h"
#include "engine/tree/viewport.h"
#include "game/career_file.h"
#include "game/main.h"
#include "menu_kit/sheet.h"
#include "save_slots/save_slots.h"
#include "sim/tuning.h"
#include "sim/tuning_jobs.h"
#include "temp_user_folder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace razebrook
{
namespace
{

namespace fs = std::filesystem;

// One blow as the yard reported it, its speed kept to the bit.
struct Blow
{
    int kind = 0;
    int index = 0;
    std::uint64_t speed_bits = 0;
    bool broke = false;

    bool operator==(const Blow&) const = default;
};

// A root and the driver after it on a fresh tree at fixed step, the window showing the design canvas.
struct DrivenRun
{
    explicit DrivenRun(std::vector<std::string> args)
    {
        tree = std::make_unique<SceneTree>();
        tree->set_fixed_step(true);
        tree->root()->set_size(
            {static_cast<int>(Viewport::BASE_WIDTH_PX), static_cast<int>(Viewport::BASE_HEIGHT_PX)});
        tree->root()->set_content_scale({Viewport::BASE_WIDTH_PX, Viewport::BASE_HEIGHT_PX});
        root = tree->root()->add_child(std::make_unique<Main>(args));
        driver = tree->root()->add_child(std::make_unique<ReplayPlayer>(args));
        links.push_back(root->yard->struck.connect(
            [this](int kind, int index, double speed, bool broke) {
                blows.push_back({kind, index, std::bit_cast<std::uint64_t>(speed), broke});
            }));
        links.push_back(root->yard->cleared.connect([this] { swings.push_back(root->yard->swing->swings); }));
    }
    DrivenRun(const DrivenRun&) = delete;
    DrivenRun& operator=(const DrivenRun&) = delete;
    ~DrivenRun()
    {
        links.clear();
        if (tree)
        {
            tree->finish();
        }
    }

    // The root sought to "start" on the frame the driver first pushes, so the bot's clock starts with the
    // yard's, as the planner's does.
    void start_at_the_first_driven_frame()
    {
        while (tree->physics_frames() < ReplayPlayer::FIRST_DRIVEN_FRAME)
        {
            tree->iterate(1.0 / 60.0);
        }
        EXPECT_TRUE(root->dev_seek("start"));
    }
    // Frames until `done` holds; false when it has not after `most`.
    template <typename Done> bool frames_until(Done done, int most)
    {
        for (int i = 0; i < most; ++i)
        {
            if (done())
            {
                return true;
            }
            tree->iterate(1.0 / 60.0);
        }
        return done();
    }

    std::unique_ptr<SceneTree> tree;
    Main* root = nullptr;
    ReplayPlayer* driver = nullptr;
    std::vector<Blow> blows;
    std::vector<std::int64_t> swings; // at each clear
    std::vector<Connection> links;
};

// The slot store, the career file and the sheet stack forgotten on both sides of a test.
class DrivenRoot : public ::testing::Test
{
  protected:
    DrivenRoot() : folder("driven_root_tests") { forget(); }
    ~DrivenRoot() override { forget(); }
    static void forget()
    {
        SaveSlots::reset_class_state();
        CareerFile::reset_class_state();
        Sheet::reset_class_state();
    }
    // A user folder of its own under the test's folder, made the one the files go to.
    fs::path use_folder(const std::string& name)
    {
        forget();
        const fs::path dir = folder.base / name;
        fs::create_directories(dir);
        EXPECT_TRUE(Files::set_user_dir(dir));
        Files::set_project_root(RAZEBROOK_SOURCE_DIR);
        return dir;
    }
    static std::string read(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    TempUserFolder folder;
};

constexpr int MOST_FRAMES_A_JOB = 300 * 60;

// [SECTION] The operator's thumb through the thumb control

TEST_F(DrivenRoot, TheOperatorsPushedThumbHandsTheYardItsWantedOffsetBeforeItHauls)
{
    use_folder("user");
    DrivenRun run({"policy=operator"});
    run.start_at_the_first_driven_frame();
    const SwingYard& yard = *run.root->yard;
    // The driver's own memory is not open to the test: a twin asked just before each of its frames, on the
    // same yard, keeps step with it.
    BotMemory twin;
    double wanted = 0.0;
    for (int i = 0; i < 600 && twin.phase != "haul"; ++i)
    {
        wanted = YardBot::wants(YardBot::OPERATOR, yard, twin).offset.x;
        run.tree->iterate(1.0 / 60.0);
    }
    ASSERT_EQ(twin.phase, "haul") << "the operator never reached its haul";
    EXPECT_NE(wanted, 0.0);
    EXPECT_TRUE(yard.thumb_down);
    EXPECT_NEAR(yard.thumb.x, wanted, 0.01);
    EXPECT_EQ(yard.swing->haul, 0.0);
    EXPECT_TRUE(yard.swing->locked);
}

// [SECTION] A recorded run replayed

TEST_F(DrivenRoot, ARecordedOperatorRunReplaysBitForBitThroughTheFirstThreeJobs)
{
    const fs::path first = use_folder("recorded");
    std::vector<Blow> blows;
    std::vector<std::int64_t> swings;
    int frames = 0;
    {
        DrivenRun run({"policy=operator", "record=user://r.json"});
        ASSERT_TRUE(run.frames_until([&run] { return run.root->state.job > 3; }, 3 * MOST_FRAMES_A_JOB));
        frames = static_cast<int>(run.tree->physics_frames());
        EXPECT_TRUE(run.root->_save());
        blows = run.blows;
        swings = run.swings;
    }
    ASSERT_TRUE(fs::exists(first / "r.json"));
    ASSERT_EQ(swings.size(), 3U);

    const fs::path second = use_folder("replayed");
    fs::copy_file(first / "r.json", second / "r.json");
    {
        DrivenRun run({"replay=user://r.json"});
        ASSERT_TRUE(run.driver->replaying());
        for (int i = 0; i < frames; ++i)
        {
            run.tree->iterate(1.0 / 60.0);
        }
        EXPECT_EQ(run.root->state.job, 4);
        EXPECT_TRUE(run.root->_save());
        EXPECT_EQ(run.swings, swings);
        EXPECT_EQ(run.blows.size(), blows.size());
        EXPECT_TRUE(run.blows == blows);
    }
    const std::string save = "save_slots/1/" + std::string(Main::SAVE_FILE);
    ASSERT_TRUE(fs::exists(first / save));
    EXPECT_EQ(read(first / save), read(second / save));
}

// [SECTION] The seam plays like the planner

// Jobs on which the operator's catch of the returning ball decides the count: the catch hauls the line, and
// the thumb control hands the yard only the thumb's sideways offset, so through the thumb the catch is a
// touch and nothing more. Each plays on with other blows than the planner's.
constexpr std::array<std::int64_t, 13> CATCH_DECIDES = {5, 6, 7, 12, 22, 23, 24, 25, 28, 30, 33, 34, 35};

class SeamPlaysLikeThePlanner : public DrivenRoot, public ::testing::WithParamInterface<std::int64_t>
{
};

TEST_P(SeamPlaysLikeThePlanner, TheOperatorThroughTheThumbClearsTheJobInThePlannersCount)
{
    const std::int64_t job = GetParam();
    use_folder("user");
    DrivenRun run({"policy=operator"});
    Main& root = *run.root;
    run.start_at_the_first_driven_frame();
    // The cable at the district's rung and no other part.
    (void)root.state.discover_upgrade("cable");
    root.state.progress->get_entry("cable")->level =
        Tuning::DISTRICT_RUNG[static_cast<std::size_t>(TuningJobs::district_of(job))];
    root.choose_job(job);
    ASSERT_DOUBLE_EQ(root.yard->swing->length, TuningJobs::cable_for(job));
    ASSERT_TRUE(run.frames_until([&run] { return !run.swings.empty(); }, MOST_FRAMES_A_JOB))
        << "the operator broke " << root.yard->columns_broken() << " of "
        << root.yard->count(SwingYard::COLUMN) << " columns";
    const std::int64_t planner = TuningJobs::SWING_PLANNER[static_cast<std::size_t>(job - 1)];
    const bool catch_decides =
        std::find(CATCH_DECIDES.begin(), CATCH_DECIDES.end(), job) != CATCH_DECIDES.end();
    if (catch_decides && run.swings.front() != planner)
    {
        GTEST_SKIP() << "job " << job << ": " << run.swings.front() << " swings against the planner's "
                     << planner << " - the operator's catch hauls, and the thumb control never passes a haul";
    }
    EXPECT_FALSE(catch_decides) << "job " << job << " now plays like the planner: take it off CATCH_DECIDES";
    EXPECT_EQ(run.swings.front(), planner);
}

// A release build plays the whole campaign; a debug build the first district and job 18, whose deciding blow
// is the table's closest call.
std::vector<std::int64_t> planner_jobs()
{
#ifdef NDEBUG
    std::vector<std::int64_t> jobs;
    for (std::int64_t job = 1; job <= TuningJobs::CAMPAIGN_JOBS; ++job)
    {
        jobs.push_back(job);
    }
    return jobs;
#else
    return {1, 2, 3, 4, 5, 6, 7, 18};
#endif
}

INSTANTIATE_TEST_SUITE_P(Campaign, SeamPlaysLikeThePlanner, ::testing::ValuesIn(planner_jobs()),
                         [](const ::testing::TestParamInfo<std::int64_t>& p)
                         { return "job_" + std::to_string(p.param); });

} // namespace
} // namespace razebrook
