// The career's save file: round trips, damaged and newer saves kept aside with their bytes, the bound on what
// is kept, and a save killed at random moments that always reads back whole.
#include "engine/platform/atomic_file.h"
#include "engine/platform/files.h"
#include "engine/platform/json_text.h"
#include "engine/platform/os.h"
#include "game/career_file.h"
#include "game/crash_report.h"
#include "save_slots/save_slots.h"
#include "sim/save_json.h"
#include "temp_user_folder.h"

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace razebrook
{
namespace
{

constexpr const char* SAVE = "user://save_slots/1/razebrook.save";
constexpr const char* STAMP = "20260921T141320"; // the stand-in clock's second

// Gives a test its own user folder and a clock that moves when told to. CareerFile and SaveSlots
// keep state for the whole process, so it is reset on both sides of a test; otherwise a save held
// back in one test could block writes in the next.
class CareerFileTest : public ::testing::Test, public TempUserFolder
{
  protected:
    // 1790000000 Unix seconds is, in UTC, the moment STAMP spells out. Change one and the other
    // must follow.
    CareerFileTest() : TempUserFolder("test_career_file"), clock(0, 1790000000.0)
    {
        CareerFile::reset_class_state();
        SaveSlots::reset_class_state();
    }
    ~CareerFileTest() override
    {
        CareerFile::reset_class_state();
        SaveSlots::reset_class_state();
    }
    StandInClock clock;
};

// The kill test uses salvage as a serial number, so the value read back tells which write
// survived.
SaveState career_at(std::int64_t job, std::int64_t salvage)
{
    SaveState state;
    state.job = job;
    state.salvage = salvage;
    state.intro_seen = true;
    return state;
}

TEST_F(CareerFileTest, ACareerWrittenReadsBackTheSame)
{
    EXPECT_EQ(CareerFile::read(SAVE).status, CareerStatus::MISSING);
    put("save_slots/1/.keep", "");
    const SaveState state = career_at(1, 900);
    ASSERT_EQ(CareerFile::write(SAVE, state), FileStatus::OK);
    const CareerRead read = CareerFile::read(SAVE);
    EXPECT_EQ(read.status, CareerStatus::READ);
    // The expected side goes through from_dict as well, so anything loading normalises is the same
    // on both sides. A value lost there would cancel out, which is why salvage is also compared
    // with the plain number below.
    EXPECT_EQ(read.state.to_dict(), SaveState::from_dict(state.to_dict()).state.to_dict());
    EXPECT_EQ(read.state.salvage, 900);
    EXPECT_EQ(read.kept_as, "");
}

TEST_F(CareerFileTest, ASaveThatCannotBeUsedIsKeptAsideWithItsBytesByWhy)
{
    const std::string whole = SaveJson::dump(career_at(1, 900).to_dict());
    struct Case
    {
        const char* name;
        std::string bytes;
        const char* why;
    };
    // The last case is valid JSON with a version too high to use, so it must be told apart from
    // damage. The junk string needs its explicit length of 8, because it begins with a zero byte
    // and would otherwise be built empty.
    const Case cases[] = {
        {"truncated", whole.substr(0, whole.size() / 2), "unreadable"},
        {"an array", "[]", "unreadable"},
        {"empty", "", "unreadable"},
        {"binary junk", std::string("\x00\xff\x13\x89PK\x03\x04", 8), "unreadable"},
        {"newer", "{\"version\":999,\"job\":4}", "newer"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The clock stands still between cases, so a kept file left from the case before would
        // force a number onto the next one with the same reason, and the expected name would not
        // match.
        std::filesystem::remove_all(base / "user" / "save_slots");
        put("save_slots/1/razebrook.save", c.bytes);
        const CareerRead read = CareerFile::read(SAVE);
        const std::string kept = std::string("save_slots/1/razebrook.save.") + c.why + "." + STAMP;
        EXPECT_EQ(read.status, CareerStatus::KEPT_ASIDE);
        EXPECT_EQ(read.kept_as, "user://" + kept);
        EXPECT_EQ(read.state.to_dict(), SaveState().to_dict());
        EXPECT_FALSE(there("save_slots/1/razebrook.save"));
        EXPECT_EQ(get(kept), c.bytes);
        EXPECT_NE(CrashReport::read_all().find("save kept aside as user://" + kept + " (" + c.why + ")"),
                  std::string::npos);
    }
}

TEST_F(CareerFileTest, TheNewestThreeOfEachWhyAreKeptAndNothingIsReplaced)
{
    // Neither this file nor the next may count toward the three or be removed: one has another
    // reason, the other has no time stamp after the reason.
    put("save_slots/1/razebrook.save.newer.20200101T000000", "another reason's");
    put("save_slots/1/razebrook.save.unreadable.notes", "not one of ours");
    for (int i = 1; i <= 5; ++i)
    {
        put("save_slots/1/razebrook.save", "broken " + std::to_string(i));
        ASSERT_EQ(CareerFile::read(SAVE).status, CareerStatus::KEPT_ASIDE);
        // Saves 1 and 2 share second 20, saves 3 and 4 share 21, and save 5 gets 22. Keeping three
        // drops 20 and then 20.2, leaving 21, 21.2 and 22.
        if (i == 2 || i == 4)
        {
            clock.step_seconds(1.0); // the other saves share their second and take a number
        }
    }
    EXPECT_EQ(Files::list_dir("user://save_slots/1"),
              (std::vector<std::string>{
                  "razebrook.save.newer.20200101T000000", "razebrook.save.unreadable.20260921T141321",
                  "razebrook.save.unreadable.20260921T141321.2", "razebrook.save.unreadable.20260921T141322",
                  "razebrook.save.unreadable.notes"}));
    EXPECT_EQ(get("save_slots/1/razebrook.save.unreadable.20260921T141322"), "broken 5");
    EXPECT_EQ(get("save_slots/1/razebrook.save.unreadable.20260921T141321.2"), "broken 4");

    // A clock set back still keeps the save just moved.
    clock.set_unix_time(1700000000.0);
    // The earlier clock gives this file the oldest stamp of the lot, so pruning by stamp alone
    // would delete what was just moved. The oldest of the others, 21, has to go instead.
    put("save_slots/1/razebrook.save", "broken 6");
    const CareerRead read = CareerFile::read(SAVE);
    EXPECT_EQ(get(read.kept_as.substr(std::string("user://").size())), "broken 6");
    EXPECT_FALSE(there("save_slots/1/razebrook.save.unreadable.20260921T141321"));
}

TEST_F(CareerFileTest, ASaveThatCanNeitherBeReadNorMovedIsNeverWrittenOverInThatRun)
{
    // A name so long that no name for keeping it aside fits the file system.
    const std::string name(240, 's');
    // The name itself fits the usual limit of 255 bytes, but .unreadable. and a 15-character stamp
    // would bring it to 267, so the move fails.
    const std::string path = "user://" + name;
    put(name, "{\"job\":");
    const CareerRead read = CareerFile::read(path);
    EXPECT_EQ(read.status, CareerStatus::HELD);
    EXPECT_TRUE(logged("can neither be read nor moved aside"));
    // The refusal rests on the earlier read having marked this path as held. Without it the write
    // would replace the sole copy of the player's bytes.
    EXPECT_EQ(CareerFile::write(path, career_at(1, 5)), FileStatus::UNWRITABLE);
    EXPECT_EQ(get(name), "{\"job\":");
    CareerFile::reset_class_state(); // a new run may try again
    EXPECT_EQ(CareerFile::write(path, career_at(1, 5)), FileStatus::OK);
}

TEST_F(CareerFileTest, OnlyTheKnownReasonsKeepASaveAside)
{
    put("save_slots/1/razebrook.save", "{}");
    // The reason becomes part of a file name, so a value with path parts could otherwise lead out
    // of the slot's folder. Empty and unknown reasons are refused too.
    for (const char* why : {"", "other", "../x", "newer/.."})
    {
        EXPECT_EQ(CareerFile::keep_aside(SAVE, why).status, FileStatus::BAD_PATH) << why;
    }
    EXPECT_EQ(CareerFile::keep_aside("user://save_slots/1/none", "newer").status, FileStatus::MISSING);
    EXPECT_EQ(get("save_slots/1/razebrook.save"), "{}");
}

// [SECTION] Killed mid-save

constexpr int KILLS = 200;
constexpr std::uint64_t KILL_SEED_DEFAULT = 20261231;
// Kills land from the child's first instruction to well past a few saves.
constexpr std::uint64_t KILL_DELAY_MAX_US = 25000;

// SplitMix64: advances the caller's state by a fixed odd step and returns a mixed copy. The same
// seed gives the same run of delays, though where a kill lands still depends on the machine's
// timing.
std::uint64_t next_random(std::uint64_t& state)
{
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30U)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27U)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31U);
}

// Writes careers numbered from `first` and the slot's summary after each, reporting each finished number.
[[noreturn]] void save_forever(std::int64_t first, int report_fd)
{
    // The order is career, summary, report. A number reaching the parent therefore means both
    // files for it were finished.
    for (std::int64_t n = first;; ++n)
    {
        const std::string path = SaveSlots::path("razebrook.save");
        if (CareerFile::write(path, career_at(1, n)) != FileStatus::OK ||
            !SaveSlots::saved(nlohmann::ordered_json{{"title", "Job 1, " + std::to_string(n) + " salvage"}}))
        {
            ::_exit(3);
        }
        // Eight bytes are far below the size a pipe writes atomically, so a kill cannot leave half
        // a number for the parent to read.
        if (::write(report_fd, &n, sizeof n) != static_cast<ssize_t>(sizeof n))
        {
            ::_exit(4);
        }
    }
}

TEST_F(CareerFileTest, ASaveKilledAtAnyMomentReadsBackAsTheLastFinishedCareerOrTheOneBeingWritten)
{
    std::uint64_t seed = KILL_SEED_DEFAULT;
    if (const char* given = std::getenv("RAZEBROOK_KILL_SEED"))
    {
        seed = std::strtoull(given, nullptr, 10);
    }
    std::printf("kill test seed %llu (set RAZEBROOK_KILL_SEED to repeat another)\n",
                static_cast<unsigned long long>(seed));
    // Flushed before the first fork, so the seed is out even if the run dies and no child inherits
    // it in its buffer.
    std::fflush(stdout);
    RecordProperty("kill_seed", std::to_string(seed));
    std::uint64_t random = seed;

    SaveSlots::boot(std::vector<std::string>{});
    const std::string path = SaveSlots::path("razebrook.save");
    std::int64_t finished = 0;
    int mid_write = 0;
    bool summary_seen = false;
    const auto start = std::chrono::steady_clock::now();
    for (int kill = 0; kill < KILLS; ++kill)
    {
        SCOPED_TRACE("kill " + std::to_string(kill) + " of seed " + std::to_string(seed));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const std::uint64_t delay_us = next_random(random) % KILL_DELAY_MAX_US;
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0)
        {
            ::close(fds[0]);
            // Does not return, so the child cannot run on into the parent's checks. Starting at
            // finished + 1 keeps the numbers rising from one child to the next.
            save_forever(finished + 1, fds[1]);
        }
        ::close(fds[1]);
        ::usleep(static_cast<useconds_t>(delay_us));
        ::kill(pid, SIGKILL);
        int status = 0;
        // Waiting comes before reading the files or the pipe, so the child is surely gone and
        // nothing changes under the checks.
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped by itself: " << status;
        // A child killed before its first report leaves the last known career as the one expected.
        std::int64_t reported = finished;
        // Drains the pipe and keeps the last number. The loop ends because the parent has closed
        // its own write end and the child's closed when it died; with either open, read would
        // block.
        for (std::int64_t n = 0; ::read(fds[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n);)
        {
            reported = n;
        }
        ::close(fds[0]);

        const CareerRead read = CareerFile::read(path);
        if (reported == 0 && read.status == CareerStatus::MISSING)
        {
            continue; // killed before its first save
        }
        ASSERT_EQ(read.status, CareerStatus::READ);
        const std::int64_t got = read.state.salvage;
        // If the child reported 43 and died while saving 44, the file may hold 43 or 44, depending
        // on whether the replacement had happened. Anything else is a lost or torn save.
        ASSERT_TRUE(got == reported || got == reported + 1)
            << "read " << got << " after the child finished " << reported;
        // Counts kills landing anywhere from the career's replacement to its report, the summary's
        // write included.
        mid_write += got == reported + 1 ? 1 : 0;
        // The summary follows each career, so only a child killed between the very first career and its
        // summary leaves none.
        const TextRead summary = Files::read_text(SaveSlots::path("slot.json"));
        // Once a summary has been seen, a missing one is a failure, since replacing it must leave
        // the old or the new in place.
        if (summary.status == FileStatus::MISSING && !summary_seen)
        {
            finished = got;
            continue;
        }
        summary_seen = true;
        ASSERT_TRUE(summary.ok()) << file_status_name(summary.status);
        ASSERT_TRUE(JsonText::parse(summary.text, JsonKind::OBJECT).ok()) << summary.text;
        // Takes the number read, not the one reported, as the file may be one ahead. The next
        // child would otherwise write the same number again and blur the check.
        finished = got;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf(
        "kill test: %d kills, %lld careers saved, %d killed between a career and its report, %.1f s\n", KILLS,
        static_cast<long long>(finished), mid_write, seconds);
    // At least 20 careers over 200 kills. With fewer, most children would have died before saving
    // and the checks above would prove little.
    EXPECT_GE(finished, KILLS / 10)
        << "too few kills landed after a save: the delays no longer fit the saves";
    // Each child sweeps the temp files the one before left, so they never pile up.
    int temps = 0;
    for (const std::string& name : Files::list_dir("user://save_slots/1"))
    {
        temps += AtomicFile::is_temp_name(name) ? 1 : 0;
    }
    // The last child has no successor to sweep up after it, so a small remainder is allowed.
    EXPECT_LE(temps, 2);
}

} // namespace
} // namespace razebrook
