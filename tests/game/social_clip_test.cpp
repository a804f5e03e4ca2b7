// The social clip runner on a frozen root: its arguments and refusals, the lead-in that starts the film a
// chosen time before the fall, the lenses it holds, and one tick of play per frame of film.
#include "engine/platform/log.h"
#include "engine/scene_3d/camera_3d.h"
#include "game/social_clip.h"
#include "game/yard_view.h"
#include "game_root.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace razebrook
{
namespace
{

using test::GameRoot;

// The lines the clip writes, by stream.
struct Lines
{
    Lines()
    {
        // The sink holds this object's address, so the destructor empties it before out and err
        // go.
        Log::set_sink([this](Log::Stream s, std::string_view line)
                      { (s == Log::Stream::OUT ? out : err).emplace_back(line); });
    }
    ~Lines() { Log::set_sink({}); }
    // A copy would not be the object the sink writes to, and its destructor would empty the sink
    // too early.
    Lines(const Lines&) = delete;
    Lines& operator=(const Lines&) = delete;
    [[nodiscard]] std::vector<std::string> clip_out() const
    {
        std::vector<std::string> mine;
        for (const std::string& line : out)
        {
            // Other code may log to the same stream; only the clip's own prefix counts, so tests
            // can demand an exact number of lines.
            if (line.starts_with("social_clip: "))
            {
                mine.push_back(line);
            }
        }
        return mine;
    }
    std::vector<std::string> out;
    std::vector<std::string> err;
};

ClipSettings settings_of(const std::vector<std::string>& args)
{
    const ClipSettingsRead r = SocialClip::read(args);
    EXPECT_TRUE(r.ok) << r.refusal;
    return r.settings;
}

TEST(SocialClipArgs, EachFormSetsItsSettingAndALaterOneReplacesAnEarlier)
{
    EXPECT_EQ(settings_of({}), ClipSettings{});
    const ClipSettings s = settings_of({"job=7", "music=0", "fill=1.5", "eye_h=2.5", "side=-3", "state=swing",
                                        "frames=90", "bot=operator", "lens=ball", "lead=2.5", "hud=1",
                                        "frames=120", "visuals=low", "music=1"});
    EXPECT_EQ(s.job, 7);
    EXPECT_FALSE(s.music);
    EXPECT_EQ(s.fill, 1.5) << "a fill above 1 is a close lens";
    EXPECT_EQ(s.eye_h, 2.5);
    EXPECT_EQ(s.side, -3.0);
    EXPECT_EQ(s.state, "swing");
    EXPECT_EQ(s.frames, 120);
    EXPECT_EQ(s.bot, "operator");
    EXPECT_EQ(s.lens, "ball");
    EXPECT_EQ(s.lead, 2.5);
    EXPECT_TRUE(s.hud);
    EXPECT_NEAR(SocialClip::phone_fov_deg(), 89.16, 0.01);
}

TEST(SocialClipArgs, RefusesAnEyeAtInfinityAClipWithoutEndAndNumbersThatDoNotRead)
{
    // Each refusal is compared whole. A fill of 0 would divide by zero, since the street lens
    // stands off by the box height over fill * 2 * HALF_TAN_V. nan, a number with trailing text
    // such as 2s, and a job too long for 64 bits are refused, not cut down to something usable.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"fill=0", "social_clip: fill must be above 0"},
        {"fill=-0.5", "social_clip: fill must be above 0"},
        {"frames=0", "social_clip: frames must be above 0"},
        {"frames=-3", "social_clip: frames must be above 0"},
        {"frames=lots", "social_clip: 'frames=lots' needs a number"},
        {"fill=nan", "social_clip: 'fill=nan' needs a number"},
        {"lead=2s", "social_clip: 'lead=2s' needs a number"},
        {"job=99999999999999999999",
         "social_clip: 'job=99999999999999999999' needs a whole job number up to 100000"},
        {"bot=nobody", "social_clip: bot 'nobody' is no policy"},
    };
    for (const auto& [arg, refusal] : cases)
    {
        const ClipSettingsRead r = SocialClip::read({"frames=60", arg});
        EXPECT_FALSE(r.ok) << arg;
        EXPECT_EQ(r.refusal, refusal);
    }
}

// Runs clips on a frozen root with the log captured. Members go in reverse order and before those
// of GameRoot, so kept is destroyed first, while the sink still stands.
class SocialClipRun : public GameRoot
{
  protected:
    std::unique_ptr<SocialClip> clip_of(const std::vector<std::string>& args)
    {
        start(Run::FROZEN);
        return std::make_unique<SocialClip>(*root, settings_of(args));
    }
    // A clip started with a lead-in: the film's first frame is next.
    SocialClip& lead_in(const std::vector<std::string>& args)
    {
        kept = clip_of(args);
        // start() returns nothing when the film can begin and an exit code when it is refused. The
        // single line logged by then announces the fall.
        EXPECT_FALSE(kept->start().has_value());
        EXPECT_EQ(lines.clip_out().size(), 1U);
        return *kept;
    }

    Lines lines;
    std::unique_ptr<SocialClip> kept;
};

TEST_F(SocialClipRun, ALeadInStartsTheFilmLeadTicksBeforeTheFallAndTheStreetLensStaysPutThroughIt)
{
    // lead=2 is 120 ticks at 60 a second, so 130 frames cover the run to the fall and 10 more.
    SocialClip& clip = lead_in({"bot=operator", "lead=2", "lens=street", "frames=130"});
    // A fall sooner than tick 120 would hold the film start at step 0, and the subtraction below
    // would fail.
    ASSERT_GT(clip.fall_step(), 120);
    EXPECT_EQ(clip.film_start_step(), clip.fall_step() - 120);
    EXPECT_FALSE(root->yard->building->fallen);
    EXPECT_TRUE(root->frozen);
    ASSERT_EQ(lines.clip_out().size(), 1U);
    EXPECT_EQ(lines.clip_out()[0], "social_clip: the building falls 2.00 s into the film (step " +
                                       std::to_string(clip.fall_step()) + ")");
    const std::optional<CameraShot> street = clip.lens_now();
    ASSERT_TRUE(street.has_value());
    const SceneBox box = root->_box();
    EXPECT_DOUBLE_EQ(street->eye.y, box.position.y + 1.6);
    EXPECT_DOUBLE_EQ(street->eye.x, box.center().x + 4.0);
    // The eye stands back until the box fills 0.62 of the view's height. With a HALF_TAN_V of 1, a
    // box 12.4 high would put it 12.4 / 1.24 = 10 in front of the box's end.
    EXPECT_DOUBLE_EQ(street->eye.z - box.end().z, box.size.y / (0.62 * 2.0 * SocialClip::HALF_TAN_V));
    EXPECT_EQ(street->focus, glm::dvec3(box.center().x, box.position.y + box.size.y / 2.0, box.end().z));
    bool done = false;
    while (!done)
    {
        done = clip.frame();
        // Held against the shot taken before the first frame, so the lens must not react when the
        // building comes down near the end.
        ASSERT_EQ(clip.lens_now(), street) << "frame " << clip.frames_played();
        EXPECT_FALSE(root->camera()->keep_width());
        EXPECT_NEAR(root->camera()->fov_deg(), 89.16, 0.01);
    }
    EXPECT_EQ(clip.frames_played(), 130);
    EXPECT_TRUE(root->yard->building->fallen);
    ASSERT_EQ(lines.clip_out().size(), 2U);
    // 121 / 60 = 2.0167 prints as 2.02, while 120 / 60 would print as 2.00.
    EXPECT_EQ(lines.clip_out()[1], "social_clip: the building fell at 2.02 s")
        << "found fallen at the start of frame 121, after 120 ticks";
}

TEST_F(SocialClipRun, ALeadLongerThanTheRunToTheFallStartsAtTheFreshJobsFirstTick)
{
    // 1000 s is 60000 ticks, more than the run to the fall takes, so the start is held at step 0
    // instead of going negative.
    SocialClip& clip = lead_in({"bot=operator", "lead=1000", "job=2", "frames=1"});
    EXPECT_EQ(clip.film_start_step(), 0);
    EXPECT_EQ(root->yard->job, 2);
    EXPECT_EQ(root->yard->time, 0.0);
    ASSERT_EQ(lines.clip_out().size(), 1U);
    char want[96];
    // With the film starting at step 0, the seconds cover the whole run to the fall: a fall at
    // step 900 would read 15.00 s.
    std::snprintf(want, sizeof want, "social_clip: the building falls %.2f s into the film (step %d)",
                  clip.fall_step() / 60.0, clip.fall_step());
    EXPECT_EQ(lines.clip_out()[0], want);
    EXPECT_TRUE(clip.frame());
}

TEST_F(SocialClipRun, TheFacadeAndBallLensesFollowEveryFrame)
{
    for (const std::string& lens : {std::string("facade"), std::string("ball")})
    {
        SCOPED_TRACE(lens);
        auto clip_ptr = clip_of({"bot=operator", "lens=" + lens, "frames=240"});
        SocialClip& clip = *clip_ptr;
        std::vector<CameraShot> seen;
        bool done = false;
        while (!done)
        {
            done = clip.frame();
            const std::optional<CameraShot> now = clip.lens_now();
            ASSERT_TRUE(now.has_value());
            if (lens == "ball")
            {
                const glm::dvec3 ball = YardView::ball_world(*root->yard);
                EXPECT_EQ(now->eye, ball + SocialClip::BALL_EYE);
                EXPECT_EQ(now->focus, ball + SocialClip::BALL_FOCUS);
            }
            else
            {
                const SceneBox box = root->_box();
                // The lens aims 0.4 of the way up the box: with a base at 0 and a height of 10,
                // the focus is at 4 and the eye at 4.6.
                const double at = box.position.y + 0.4 * box.size.y;
                EXPECT_EQ(now->eye, glm::dvec3(box.center().x + 3.0, at + 0.6, box.end().z + 8.5));
                EXPECT_EQ(now->focus, glm::dvec3(box.center().x - 0.5, at, box.end().z));
            }
            seen.push_back(*now);
        }
        if (lens == "ball")
        {
            EXPECT_NE(seen.front(), seen.back()) << "the swing carries the ball lens with it";
        }
    }
}

TEST_F(SocialClipRun, WithoutALeadInTheStateDecidesTheJobAndTheDefaultClipIsSixHundredTicks)
{
    start(Run::FROZEN);
    std::vector<std::int64_t> jobs;
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"state=swing"}, std::vector<std::string>{"state=swing", "job=9"}})
    {
        // Both clips run on the one root. The second also asks for job 9 but must land on the same
        // job as the first, since the state picks it.
        SocialClip clip(*root, settings_of(args));
        ASSERT_FALSE(clip.start().has_value());
        EXPECT_TRUE(root->frozen) << "the film moves only by its own ticks";
        jobs.push_back(root->yard->job);
    }
    EXPECT_EQ(jobs[0], jobs[1]);
    SocialClip clip(*root, settings_of({}));
    ASSERT_FALSE(clip.start().has_value());
    const double t = root->yard->time;
    // frame() returns true on the last frame, so a clip of 600 counts 599 here; a 600th false
    // stops a clip that would not end.
    int frames = 0;
    while (!clip.frame())
    {
        ++frames;
        ASSERT_LT(frames, 600);
    }
    EXPECT_EQ(clip.frames_played(), 600);
    // 600 ticks of 1/60 s add up to 10 s, with room for rounding. The lower bound below shows that
    // the clip's own ticks move a frozen root.
    EXPECT_LE(root->yard->time - t, 10.0 + 1e-9) << "at most 10 s of game time";
    EXPECT_GT(root->yard->time - t, 0.0);
}

TEST_F(SocialClipRun, ARefusedStateEndsTheStartWithItsLineAndExitCodeOne)
{
    auto clip_ptr = clip_of({"state=nope"});
    SocialClip& clip = *clip_ptr;
    // The state's name is not checked when the arguments are read, which is why settings_of lets
    // it pass; start() refuses it, on the error stream.
    EXPECT_EQ(clip.start(), std::optional<int>(1));
    ASSERT_FALSE(lines.err.empty());
    EXPECT_EQ(lines.err.back(), "social_clip: 'nope' refused");
}

} // namespace
} // namespace razebrook
