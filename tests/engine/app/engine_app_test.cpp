// The whole loop: a tiny scene run for a fixed number of frames, headless and with a GL context; bad
// arguments; quitting with a code; SIGTERM and SIGINT as a close request; a crashed run folded in at the next
// start; the UI's canvas layers drawn through the GL renderer by the running loop.
#include "engine/app/engine_app.h"
#include "engine/app/renderer.h"
#include "engine/audio/audio_server.h"
#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "engine/scene_3d/camera_3d.h"
#include "engine/scene_3d/mesh_instance_3d.h"
#include "engine/tree/scene_tree.h"
#include "engine/ui/canvas_layer.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/control.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace razebrook
{
namespace
{
namespace fs = std::filesystem;

class Box : public MeshInstance3D
{
  public:
    Box() : MeshInstance3D("Box", Mesh::box()) {}
};

// What the scene saw, kept in the fixture and written through a pointer, so it can still be read
// after the run has ended and its tree is gone.
struct Seen
{
    int process = 0;
    int physics = 0;
    int exits = 0;
    // Counts presses and releases alike, so one tap adds 2.
    int touches = 0;
    std::vector<Notification> notes;
    // Overwritten on each frame, so after the run it holds the last reading, not a sum.
    std::int64_t draws = 0;
    std::string renderer;
    // Starts true so that finding it false proves the scene asked and got no answer.
    bool dpi_known = true;
    int close_signal = SIGTERM; // raised on the frame the test asks for
    bool sound_device = false;
    // Read back from the window's picture while running: inside the UI's patch and beside it.
    glm::vec4 patch_pixel{0.0F};
    glm::vec4 beside_pixel{0.0F};
};

// Frames are numbered by the process count, which is 1 on the first call. The default of -1 for
// either trigger therefore matches no frame and switches it off.
class TinyScene : public Node
{
  public:
    TinyScene(Seen* seen, int quit_on_frame, int code, int sigterm_on_frame)
        : Node("Main"), _seen(seen), _quit_on(quit_on_frame), _code(code), _sigterm_on(sigterm_on_frame)
    {
    }

  protected:
    void on_ready() override
    {
        auto* cam = add_child(std::make_unique<Camera3D>("Camera"));
        cam->set_position({0, 3, 10});
        cam->look_at({0, 0, 0});
        // Four boxes and the patch make the five draw calls the headless test expects.
        for (int i = 0; i < 4; ++i)
        {
            add_child(std::make_unique<Box>())->set_position({static_cast<float>(i), 0, 0});
        }
        auto* layer = add_child(std::make_unique<CanvasLayer>("Hud", 1));
        _zone = NodeHandle<Control>(layer->add_child(std::make_unique<Control>("Zone")));
        // Covers the whole 1080 by 2340 canvas, so a touch in the middle of the window lands on it
        // whatever the window's size.
        _zone->set_size({1080, 2340});
        // A patch in the top-left corner of the canvas: 400 canvas pixels, a quarter of that in a 270-wide
        // window.
        auto* patch = layer->add_child(std::make_unique<ColorRect>("Patch", glm::vec4(1, 0, 1, 1)));
        // The patch is only there to be seen, so it is kept out of the handling of touches.
        patch->set_mouse_filter(Control::MouseFilter::IGNORE);
        patch->set_size({400, 400});
        keep(_zone->gui_event.connect(
            [this](InputEvent& e)
            {
                // Events the engine derives from another kind of input are left out, so the count
                // reflects just the touches pushed in below.
                if (e.kind == InputKind::TOUCH && !e.emulated)
                {
                    ++_seen->touches;
                }
            }));
        viewport()->set_content_scale({Viewport::BASE_WIDTH_PX, Viewport::BASE_HEIGHT_PX});
    }
    void process(double) override
    {
        ++_seen->process;
        if (_seen->process == 2)
        {
            // A touch injected as the device would send it, in window pixels.
            const glm::vec2 middle = glm::vec2(viewport()->size()) * 0.5F;
            viewport()->push_input(InputEvent::touch(0, middle, true));
            viewport()->push_input(InputEvent::touch(0, middle, false));
        }
        if (_seen->process == _quit_on)
        {
            tree()->quit(_code);
        }
        if (_seen->process == _sigterm_on)
        {
            // raise() returns after the handler has run in this same thread, so the request is
            // already in place when the frame goes on.
            std::raise(_seen->close_signal);
        }
        _seen->draws = viewport()->render_stats().draw_calls;
        _seen->dpi_known = viewport()->dpi().has_value();
        _seen->sound_device = AudioServer::has_device();
        if (Renderer* r = EngineApp::renderer())
        {
            _seen->renderer = r->name();
            // By the fifth frame earlier ones have been drawn, so there is a picture to read back.
            if (_seen->process == 5)
            {
                const Image shown = r->read_back(*viewport());
                // At 270 of 1080 the canvas is scaled by a quarter, so the 400 px patch covers 100
                // window pixels: (20, 20) lies inside it and (200, 20) beside it.
                _seen->patch_pixel = shown.pixel(20, 20);
                _seen->beside_pixel = shown.pixel(200, 20);
            }
        }
    }
    void physics_process(double) override { ++_seen->physics; }
    void on_exit_tree() override { ++_seen->exits; }
    void on_notification(Notification what) override { _seen->notes.push_back(what); }

  private:
    Seen* _seen;
    int _quit_on;
    int _code;
    int _sigterm_on;
    NodeHandle<Control> _zone;
};

// Gives each test its own user folder and record. The process id in the folder's name keeps test
// programs running side by side apart, and clearing it first removes what an earlier process with
// the same id may have left.
class EngineAppRun : public ::testing::Test
{
  protected:
    EngineAppRun()
    {
        user = fs::path(RAZEBROOK_BUILD_DIR) / ("app_user_" + std::to_string(::getpid()));
        fs::remove_all(user);
        fs::create_directories(user);
    }
    ~EngineAppRun() override { fs::remove_all(user); }

    int run(std::vector<std::string> args, int quit_on = -1, int code = 0, int sigterm_on = -1)
    {
        // Goes on the end, so args must not hold a bare "--": words after that are handed on as
        // user arguments.
        args.push_back("--user-dir=" + user.string());
        return EngineApp::run(
            "engine_app_test", args,
            [&](SceneTree& tree, const EngineOptions&)
            {
                tree.root()->add_child(std::make_unique<Node>("Ads"));
                tree.change_main_scene_now(
                    [&] { return std::make_unique<TinyScene>(&seen, quit_on, code, sigterm_on); });
                return true;
            });
    }

    fs::path user;
    Seen seen;
};

TEST_F(EngineAppRun, ATinySceneRunsHeadlessForNFixedFramesAndExitsZero)
{
    // A sound driver that would open: headless runs still leave it shut.
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    // Copied before setenv, which may invalidate the pointer getenv returned. Whether the variable
    // was set at all is kept too, so that it can be unset again and not left empty.
    const std::string old_driver = driver == nullptr ? "" : driver;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_EQ(run({"--headless", "--fixed-step", "--quit-after=30"}), 0);
    if (driver == nullptr)
    {
        unsetenv("SDL_AUDIODRIVER");
    }
    else
    {
        setenv("SDL_AUDIODRIVER", old_driver.c_str(), 1);
    }
    EXPECT_FALSE(seen.sound_device);
    EXPECT_EQ(seen.process, 30);
    // With a fixed step each frame runs exactly one physics step, so both counts are 30.
    EXPECT_EQ(seen.physics, 30);
    EXPECT_EQ(seen.exits, 1);
    EXPECT_EQ(seen.touches, 2);
    EXPECT_EQ(seen.renderer, "null");
    EXPECT_EQ(seen.draws, 5); // the four boxes and the UI's patch, counted though nothing is drawn
}

TEST_F(EngineAppRun, ATinySceneRunsWithAGlContextAndExitsZero)
{
    // A quarter of the 1080 by 2340 canvas in both directions, so the scale is exactly 0.25 with
    // no bars at the edges.
    EXPECT_EQ(run({"--fixed-step", "--quit-after=20", "--window-size=270x585"}), 0);
    EXPECT_EQ(seen.process, 20);
    EXPECT_EQ(seen.exits, 1);
    EXPECT_EQ(seen.touches, 2);
    EXPECT_EQ(seen.renderer, "gl-es3");
    EXPECT_GE(seen.draws, 5);     // the background and the four boxes
    EXPECT_FALSE(seen.dpi_known); // the offscreen driver has no screen to measure
    // The running loop hands the canvas layers to the GL renderer: the patch is in the window's picture.
    EXPECT_GT(seen.patch_pixel.r, 0.9F);
    EXPECT_LT(seen.patch_pixel.g, 0.1F);
    EXPECT_GT(seen.patch_pixel.b, 0.9F);
    // Only magenta is ruled out here; whatever else the scene shows beside the patch will do.
    EXPECT_FALSE(seen.beside_pixel.r > 0.9F && seen.beside_pixel.b > 0.9F && seen.beside_pixel.g < 0.1F);
}

TEST_F(EngineAppRun, BadArgumentsEndTheRunWithAClearError)
{
    std::vector<std::string> err;
    // The sink refers to the local list, so it has to be taken off again before the test returns.
    Log::set_sink(
        [&](Log::Stream s, std::string_view line)
        {
            if (s == Log::Stream::ERR)
            {
                err.emplace_back(line);
            }
        });
    EXPECT_EQ(run({"--headless", "--quit-after=soon"}), EngineApp::EXIT_BAD_ARGUMENTS);
    Log::set_sink(nullptr);
    // The arguments are refused before the scene gets a frame, and just one error line may come of
    // it.
    EXPECT_EQ(seen.process, 0);
    ASSERT_EQ(err.size(), 1U);
    EXPECT_NE(err[0].find("--quit-after needs a whole number"), std::string::npos);
}

TEST_F(EngineAppRun, QuittingWithACodeRunsTheExitCallbacksFirst)
{
    // Frame 5 asks to quit with code 7. That frame is the last, far short of the 100 allowed, and
    // the scene still leaves the tree before run returns.
    EXPECT_EQ(run({"--headless", "--fixed-step", "--quit-after=100"}, 5, 7), 7);
    EXPECT_EQ(seen.process, 5);
    EXPECT_EQ(seen.exits, 1);
}

TEST_F(EngineAppRun, SigtermAndSigintBecomeACloseRequest)
{
    for (const int sig : {SIGTERM, SIGINT})
    {
        SCOPED_TRACE(sig);
        // One fixture serves both signals, so the counts and notes of the first run have to be
        // cleared.
        seen = Seen{};
        seen.close_signal = sig;
        EXPECT_EQ(run({"--headless", "--fixed-step", "--quit-after=100"}, -1, 0, 3), 0);
        // The signal comes on frame 3 and the limit is 100, so a count below 10 shows that the
        // signal ended the run. The exact frame is left open.
        EXPECT_LT(seen.process, 10);
        ASSERT_FALSE(seen.notes.empty());
        EXPECT_EQ(seen.notes.back(), Notification::CLOSE_REQUEST);
        EXPECT_EQ(seen.exits, 1);
    }
}

// A node that counts the back requests it hears and the keys that reach it.
class BackListener : public Node
{
  public:
    BackListener() : Node("BackListener") {}
    int back_requests = 0;
    std::vector<Key> keys;

  protected:
    // The comparison adds 1 for a back request and 0 for anything else.
    void on_notification(Notification what) override { back_requests += what == Notification::BACK_REQUEST; }
    void unhandled_input(InputEvent& event) override
    {
        // Releases are skipped but repeats of a held key are kept, which the count of three in the
        // key test relies on.
        if (event.kind == InputKind::KEY && event.pressed)
        {
            keys.push_back(event.key);
        }
    }
};

TEST_F(EngineAppRun, ThePreSetupHookChoosesTheUserFolderBeforeTheCrashSideFileIsCollected)
{
    // A crash side file in the folder the hook chooses, none in the one the arguments named.
    const fs::path chosen = user / "chosen";
    fs::create_directories(chosen);
    // The crash has to be real, so a child process installs the handler and dies of the signal.
    // The _exit after it keeps a child that survives from running on into the remaining tests.
    const pid_t pid = ::fork();
    if (pid == 0)
    {
        CrashHandler::set_context("chosen folder");
        CrashHandler::install(chosen / EngineApp::CRASH_SIDE_FILE);
        std::raise(SIGFPE);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Checked after waitpid, so the child has finished writing. Without this file the rest of the
    // test would prove nothing.
    ASSERT_TRUE(fs::exists(chosen / EngineApp::CRASH_SIDE_FILE));
    std::vector<std::string> seen_args;
    Log::set_sink([](Log::Stream, std::string_view) {});
    const int code = EngineApp::run(
        "engine_app_test", {"--headless", "--fixed-step", "--quit-after=2", "--", "tool"},
        [](SceneTree&, const EngineOptions&) { return true; },
        [&](EngineOptions& options)
        {
            seen_args = options.user_args;
            // Takes effect before the crash file is looked for: the file exists only in this
            // folder, so finding the crash below proves the order.
            options.user_dir = chosen;
            return true;
        });
    Log::set_sink(nullptr);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(seen_args, (std::vector<std::string>{"tool"}));
    // Compared in canonical form because the engine reports the folder with links resolved.
    EXPECT_EQ(Files::user_dir(), fs::canonical(chosen));
    ASSERT_TRUE(EngineApp::previous_crash().has_value());
    EXPECT_EQ(EngineApp::previous_crash()->context, "chosen folder");
    // Collecting the crash removes the file, so the next start does not report it again.
    EXPECT_FALSE(fs::exists(chosen / EngineApp::CRASH_SIDE_FILE));
}

TEST_F(EngineAppRun, APreSetupHookThatFailsEndsTheRunBeforeAnythingStarts)
{
    bool set_up = false;
    Log::set_sink([](Log::Stream, std::string_view) {});
    const int code = EngineApp::run(
        "engine_app_test", {"--headless", "--quit-after=2"},
        [&](SceneTree&, const EngineOptions&)
        {
            set_up = true;
            return true;
        },
        [](EngineOptions&) { return false; });
    Log::set_sink(nullptr);
    // A false answer from the hook ends the run with the platform's failure code, and the flag
    // shows that set-up was not reached.
    EXPECT_EQ(code, EngineApp::EXIT_PLATFORM_FAILED);
    EXPECT_FALSE(set_up);
}

TEST(EngineAppKeys, ThePhoneBackKeyIsTheBackRequestAtOnceAndTheQueuedCancelKey)
{
    SceneTree tree;
    auto* heard = tree.root()->add_child(std::make_unique<BackListener>());
    EngineApp::push_device_key(tree, InputEvent::key_event(Key::BACK, true));
    EXPECT_EQ(heard->back_requests, 1); // before the frame: the notification does not wait for input
    // The key itself waits in the queue until the tree's next iteration, while the notification
    // has already gone out.
    EXPECT_TRUE(heard->keys.empty());
    tree.iterate(0.0);
    ASSERT_EQ(heard->keys.size(), 1U);
    EXPECT_EQ(heard->keys[0], Key::BACK);
    // A held key's repeats, its release and other keys are keys only.
    InputEvent repeat = InputEvent::key_event(Key::BACK, true);
    repeat.echo = true;
    EngineApp::push_device_key(tree, repeat);
    EngineApp::push_device_key(tree, InputEvent::key_event(Key::BACK, false));
    EngineApp::push_device_key(tree, InputEvent::key_event(Key::ESCAPE, false));
    EngineApp::push_device_key(tree, InputEvent::key_event(Key::ENTER, true));
    tree.iterate(0.0);
    EXPECT_EQ(heard->back_requests, 1);
    // The BACK press from before, its repeat and ENTER make three. The two releases reach the
    // listener but are not recorded.
    EXPECT_EQ(heard->keys.size(), 3U);
}

TEST_F(EngineAppRun, ACrashOfThePreviousRunIsFoldedInAndAnnounced)
{
    const pid_t pid = ::fork();
    if (pid == 0)
    {
        CrashHandler::set_context("screen=game");
        CrashHandler::install(user / EngineApp::CRASH_SIDE_FILE);
        std::raise(SIGFPE);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // The child has ended by now, so the file it left is complete and lies in the same folder that
    // run() passes on.
    ASSERT_TRUE(fs::exists(user / EngineApp::CRASH_SIDE_FILE));
    std::vector<std::string> err;
    Log::set_sink(
        [&](Log::Stream s, std::string_view line)
        {
            if (s == Log::Stream::ERR)
            {
                err.emplace_back(line);
            }
        });
    EXPECT_EQ(run({"--headless", "--fixed-step", "--quit-after=3"}), 0);
    Log::set_sink(nullptr);
    ASSERT_TRUE(EngineApp::previous_crash().has_value());
    EXPECT_EQ(EngineApp::previous_crash()->signal, SIGFPE);
    EXPECT_EQ(EngineApp::previous_crash()->context, "screen=game");
    EXPECT_FALSE(fs::exists(user / EngineApp::CRASH_SIDE_FILE));
    ASSERT_FALSE(seen.notes.empty());
    // The announcement must be the first notification the scene hears, ahead of any other from
    // this run.
    EXPECT_EQ(seen.notes.front(), Notification::CRASH);
    EXPECT_FALSE(err.empty());
}

} // namespace
} // namespace razebrook
