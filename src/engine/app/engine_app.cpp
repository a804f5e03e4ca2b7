// The platform loop: SDL events become our input events and notifications, SIGTERM and SIGINT become a
// close request, and each frame is stepped, drawn and shown.
#include "engine/app/engine_app.h"

#include "engine/app/gl_scene_renderer.h"
#include "engine/audio/audio_server.h"
#include "engine/input/touch_index_map.h"
#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "engine/platform/os.h"
#include "engine/render/gl_context.h"
#include "engine/tree/scene_tree.h"

#include <SDL.h>
#include <atomic>
#include <csignal>
#include <memory>
#include <thread>

namespace razebrook
{

namespace
{
// The signal handler sets this flag and run's loop reads it once a frame. The type is one the
// language lets a handler write while other code is interrupted, and volatile makes the loop fetch
// it afresh. The close request itself is made from the loop, because very little is allowed inside
// a handler.
volatile std::sig_atomic_t g_close_signal = 0;

extern "C" void razebrook_close_signal(int) { g_close_signal = 1; }

// Handed out as a mutable reference so run can fill it and previous_crash can read it. It outlives
// run, so the record can still be asked for after the loop has ended.
std::optional<CrashRecord>& crash_record()
{
    static std::optional<CrashRecord> instance;
    return instance;
}

// Borrowed, not owned: run stores the pointer once the renderer exists and clears it before
// destroying the renderer, so outside that span callers get null.
Renderer*& current_renderer()
{
    static Renderer* instance = nullptr;
    return instance;
}

// [SECTION] SDL translation

Key key_from_sdl(SDL_Keycode code)
{
    // SDL's keycodes for these are their ASCII values, and the cast passes the number through
    // unchanged: 'a' becomes the Key with value 97. Key therefore has to keep its letters, digits
    // and space at those values.
    if ((code >= 'a' && code <= 'z') || (code >= '0' && code <= '9') || code == SDLK_SPACE)
    {
        return static_cast<Key>(code);
    }
    switch (code)
    {
    case SDLK_ESCAPE:
        return Key::ESCAPE;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return Key::ENTER;
    case SDLK_TAB:
        return Key::TAB;
    case SDLK_BACKSPACE:
        return Key::BACKSPACE;
    case SDLK_UP:
        return Key::UP;
    case SDLK_DOWN:
        return Key::DOWN;
    case SDLK_LEFT:
        return Key::LEFT;
    case SDLK_RIGHT:
        return Key::RIGHT;
    case SDLK_AC_BACK:
        return Key::BACK;
    case SDLK_HOME:
        return Key::HOME;
    case SDLK_END:
        return Key::END;
    case SDLK_PAGEUP:
        return Key::PAGE_UP;
    case SDLK_PAGEDOWN:
        return Key::PAGE_DOWN;
    case SDLK_DELETE:
        return Key::DELETE;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return Key::SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return Key::CTRL;
    case SDLK_LALT:
    case SDLK_RALT:
        return Key::ALT;
    default:
        break;
    }
    // SDL numbers F1 to F12 in one unbroken row, so the distance from F1 carries over: SDLK_F5 is
    // 4 past SDLK_F1 and gives Key::F1 + 4. Key's function keys must keep the same unbroken order.
    if (code >= SDLK_F1 && code <= SDLK_F12)
    {
        return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
    }
    return Key::UNKNOWN;
}

MouseButton button_from_sdl(Uint8 button)
{
    switch (button)
    {
    case SDL_BUTTON_LEFT:
        return MouseButton::LEFT;
    case SDL_BUTTON_RIGHT:
        return MouseButton::RIGHT;
    case SDL_BUTTON_MIDDLE:
        return MouseButton::MIDDLE;
    default:
        return MouseButton::NONE;
    }
}

// Moves the bits, since SDL orders them left 1, middle 2, right 4 while the result is left 1,
// right 2, middle 4. Left and right held together arrive as 5 and leave as 3; side buttons are
// dropped.
std::uint32_t mask_from_sdl(Uint32 state)
{
    std::uint32_t mask = 0;
    mask |= (state & SDL_BUTTON_LMASK) != 0U ? 1U : 0U;
    mask |= (state & SDL_BUTTON_RMASK) != 0U ? 2U : 0U;
    mask |= (state & SDL_BUTTON_MMASK) != 0U ? 4U : 0U;
    return mask;
}

// Owns SDL, the window and its GL context for one run. The destructor lets them go in the reverse
// order of open and tests each by itself, because open may have stopped half-way.
class SdlPlatform
{
  public:
    ~SdlPlatform()
    {
        if (_context != nullptr)
        {
            SDL_GL_DeleteContext(_context);
        }
        if (_window != nullptr)
        {
            SDL_DestroyWindow(_window);
        }
        if (_started)
        {
            SDL_Quit();
        }
    }

    // Opens a window with a GL ES 3.0 context; false with a message in `error`.
    bool open(glm::ivec2 size, std::string& error)
    {
        // Hints are set before SDL_Init, as SDL settles its signal handling while starting.
        // Without the first two, one finger or click could reach the tree twice.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0"); // the engine does its own emulation
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1"); // SIGTERM and SIGINT are ours
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        {
            error = SDL_GetError();
            return false;
        }
        // Set as soon as SDL is up, so the destructor shuts it down even when the window or
        // context below fails.
        _started = true;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        _window =
            SDL_CreateWindow("razebrook", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
                             SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (_window == nullptr)
        {
            error = SDL_GetError();
            return false;
        }
        _context = SDL_GL_CreateContext(_window);
        if (_context == nullptr)
        {
            error = SDL_GetError();
            return false;
        }
        SDL_GL_SetSwapInterval(1);
        return true;
    }

    [[nodiscard]] SDL_Window* window() const { return _window; }

    [[nodiscard]] glm::ivec2 drawable_size() const
    {
        int w = 0;
        int h = 0;
        SDL_GL_GetDrawableSize(_window, &w, &h);
        return {w, h};
    }

    // Empty when the window's display can't be found, SDL has no figure for it or the figure isn't
    // positive, so a caller doesn't get a zero to divide by.
    [[nodiscard]] std::optional<float> dpi() const
    {
        float ddpi = 0.0F;
        const int display = SDL_GetWindowDisplayIndex(_window);
        if (display < 0 || SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) != 0 || ddpi <= 0.0F)
        {
            return std::nullopt;
        }
        return ddpi;
    }

    // Turns every waiting SDL event into the tree's input and notifications.
    void poll(SceneTree& tree)
    {
        Viewport& root = *tree.root();
        const glm::vec2 size(root.size());
        SDL_Event e;
        while (SDL_PollEvent(&e) != 0)
        {
            switch (e.type)
            {
            case SDL_QUIT:
                tree.request_close();
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                {
                    tree.notify(Notification::APP_FOCUS_OUT);
                }
                else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                {
                    tree.notify(Notification::APP_FOCUS_IN);
                }
                else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                {
                    root.set_size(drawable_size());
                }
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                tree.notify(Notification::APP_BACKGROUND);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                tree.notify(Notification::APP_FOREGROUND);
                break;
            case SDL_FINGERDOWN:
            {
                if (e.tfinger.touchId == SDL_MOUSE_TOUCHID)
                {
                    break; // SDL's own touch-from-mouse; the engine emulates by itself
                }
                // SDL gives finger positions as shares of the window, so x = 0.5 in a viewport
                // 1920 pixels wide lands at 960.
                const glm::vec2 at(e.tfinger.x * size.x, e.tfinger.y * size.y);
                root.push_input(InputEvent::touch(_fingers.press(e.tfinger.fingerId, at), at, true));
                break;
            }
            case SDL_FINGERMOTION:
            {
                if (e.tfinger.touchId == SDL_MOUSE_TOUCHID)
                {
                    break;
                }
                const glm::vec2 at(e.tfinger.x * size.x, e.tfinger.y * size.y);
                if (auto m = _fingers.move(e.tfinger.fingerId, at))
                {
                    root.push_input(InputEvent::drag(m->index, at, m->relative));
                }
                break;
            }
            case SDL_FINGERUP:
            {
                if (e.tfinger.touchId == SDL_MOUSE_TOUCHID)
                {
                    break;
                }
                const glm::vec2 at(e.tfinger.x * size.x, e.tfinger.y * size.y);
                if (auto index = _fingers.release(e.tfinger.fingerId))
                {
                    root.push_input(InputEvent::touch(*index, at, false));
                }
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID)
                {
                    break; // SDL's own mouse-from-touch; the engine emulates by itself
                }
                root.push_input(InputEvent::mouse_button(
                    button_from_sdl(e.button.button), glm::vec2(e.button.x, e.button.y) * pixel_ratio(root),
                    e.type == SDL_MOUSEBUTTONDOWN));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID)
                {
                    break;
                }
                root.push_input(
                    InputEvent::mouse_motion(glm::vec2(e.motion.x, e.motion.y) * pixel_ratio(root),
                                             glm::vec2(e.motion.xrel, e.motion.yrel) * pixel_ratio(root),
                                             mask_from_sdl(e.motion.state)));
                break;
            case SDL_MOUSEWHEEL:
            {
                int x = 0;
                int y = 0;
                SDL_GetMouseState(&x, &y);
                root.push_input(InputEvent::mouse_wheel(
                    glm::vec2(x, y) * pixel_ratio(root),
                    glm::vec2(static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y))));
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP:
            {
                const Uint16 mod = e.key.keysym.mod;
                KeyMods mods{(mod & KMOD_SHIFT) != 0, (mod & KMOD_CTRL) != 0, (mod & KMOD_ALT) != 0};
                InputEvent k =
                    InputEvent::key_event(key_from_sdl(e.key.keysym.sym), e.type == SDL_KEYDOWN, mods);
                // Marks the repeats of a held key, which lets push_device_key raise one back
                // request for a long press instead of one per repeat.
                k.echo = e.key.repeat != 0;
                EngineApp::push_device_key(tree, k);
                break;
            }
            default:
                break;
            }
        }
    }

  private:
    // Mouse coordinates come in window points; the viewport counts drawable pixels.
    [[nodiscard]] float pixel_ratio(const Viewport& root) const
    {
        // A root 2560 pixels wide in a window 1280 points wide gives 2, so a click at (100, 50)
        // becomes (200, 100). The width alone sets the factor for both axes, and a window reported
        // as 0 wide falls back to 1 instead of dividing by zero.
        int w = 0;
        int h = 0;
        SDL_GetWindowSize(_window, &w, &h);
        return w > 0 ? static_cast<float>(root.size().x) / static_cast<float>(w) : 1.0F;
    }

    bool _started = false;
    SDL_Window* _window = nullptr;
    SDL_GLContext _context = nullptr;
    // Kept across poll calls, because a finger's press, moves and release usually arrive in
    // different frames and have to keep one index.
    TouchIndexMap _fingers;
};

// Gathers the viewports into a list and then draws it backwards, so the tree walk is over before
// any rendering starts. The list is rebuilt on each call and so follows viewports that come and
// go.
void render_all(Renderer& renderer, SceneTree& tree)
{
    std::vector<Viewport*> viewports;
    tree.root()->walk(
        [&viewports](Node& n)
        {
            if (auto* vp = dynamic_cast<Viewport*>(&n))
            {
                viewports.push_back(vp);
            }
            return true;
        });
    // Nested viewports first, so the window could show their pictures.
    for (auto it = viewports.rbegin(); it != viewports.rend(); ++it)
    {
        renderer.render(**it);
    }
}
} // namespace

const std::optional<CrashRecord>& EngineApp::previous_crash() { return crash_record(); }

Renderer* EngineApp::renderer() { return current_renderer(); }

void EngineApp::push_device_key(SceneTree& tree, const InputEvent& key)
{
    tree.root()->push_input(key);
    // The phone's back key is the back request as well as the cancel action.
    if (key.kind == InputKind::KEY && key.key == Key::BACK && key.pressed && !key.echo)
    {
        tree.notify(Notification::BACK_REQUEST);
    }
}

int EngineApp::run_main(int argc, char** argv, const Setup& setup, const PreSetup& pre_setup)
{
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
    {
        args.emplace_back(argv[i]);
    }
    return run(argc > 0 ? argv[0] : "razebrook", args, setup, pre_setup);
}

int EngineApp::run(const std::string& program, const std::vector<std::string>& args, const Setup& setup,
                   const PreSetup& pre_setup)
{
    CommandLineResult parsed = CommandLine::parse(args);
    if (!parsed.ok)
    {
        Log::error(program + ": " + parsed.error);
        return EXIT_BAD_ARGUMENTS;
    }
    if (parsed.options.help)
    {
        Log::info(CommandLine::usage(program));
        return 0;
    }
    // Gets the options by mutable reference before they are bound as const below, so its changes
    // count for the rest of run. An empty function is skipped.
    if (pre_setup && !pre_setup(parsed.options))
    {
        Log::error(program + ": the project's pre-set-up failed; the run ends.");
        return EXIT_PLATFORM_FAILED;
    }
    const EngineOptions& options = parsed.options;
    if (options.project_dir)
    {
        Files::set_project_root(*options.project_dir);
    }
    // Has to come before side_file is built from Files::user_dir() below, or the crash file would
    // be looked for in another folder.
    if (options.user_dir && !Files::set_user_dir(*options.user_dir))
    {
        Log::error(program + ": --user-dir=" + options.user_dir->string() + " is not an existing folder.");
        return EXIT_BAD_ARGUMENTS;
    }
    Os::set_user_args(options.user_args);
    Os::set_headless(options.headless);

    // Fold in what a crashed previous run left, then arm the handler for this one.
    const std::filesystem::path side_file = Files::user_dir() / CRASH_SIDE_FILE;
    crash_record() = CrashHandler::collect(side_file, Os::is_debug_build());
    if (crash_record())
    {
        Log::error("The previous run crashed: " + crash_record()->reason);
    }
    CrashHandler::set_header("razebrook " + Os::build_kind() + " | " + Os::name() + " " + Os::device_model());
    CrashHandler::install(side_file);

    // Clears a signal left over from an earlier run in the same process, which would otherwise ask
    // this run to close on its first frame.
    g_close_signal = 0;
    struct sigaction close_action
    {
    };
    close_action.sa_handler = razebrook_close_signal;
    sigemptyset(&close_action.sa_mask);
    struct sigaction old_term
    {
    };
    struct sigaction old_int
    {
    };
    // Keeps the previous handlers so that both exits below can put them back; the program that
    // called run then reacts to these signals as it did before.
    sigaction(SIGTERM, &close_action, &old_term);
    sigaction(SIGINT, &close_action, &old_int);

    // Declaration order matters for the early return: locals are destroyed in reverse, so the tree
    // goes first, then the renderer, then the platform with the GL context.
    std::unique_ptr<SdlPlatform> platform;
    std::unique_ptr<Renderer> renderer;
    SceneTree tree;
    tree.set_fixed_step(options.fixed_step);
    if (options.headless)
    {
        renderer = std::make_unique<NullRenderer>();
        tree.root()->set_size(options.window_size);
    }
    else
    {
        platform = std::make_unique<SdlPlatform>();
        std::string error;
        if (!platform->open(options.window_size, error))
        {
            Log::error(
                program + ": cannot open a window with a GL ES 3.0 context (" + error +
                "). Run with --headless, or set SDL_VIDEODRIVER=offscreen for a context without a display.");
            // The teardown after the loop isn't reached from here, so the handlers are undone by
            // hand; platform's destructor closes whatever open had managed to create.
            CrashHandler::uninstall();
            sigaction(SIGTERM, &old_term, nullptr);
            sigaction(SIGINT, &old_int, nullptr);
            return EXIT_PLATFORM_FAILED;
        }
        renderer = std::make_unique<GlSceneRenderer>(platform->window());
        tree.root()->set_size(platform->drawable_size());
        tree.root()->set_dpi(platform->dpi());
        pin_gl_driver();
        CrashHandler::refresh_modules(); // the GL driver was loaded just now
    }
    current_renderer() = renderer.get();
    Log::info(format_text("ENGINE renderer=%s size=%dx%d%s", renderer->name().c_str(), tree.root()->size().x,
                          tree.root()->size().y, options.fixed_step ? " fixed-step" : ""));

    // Sound before the project's set-up, so its players find the mixer; no device means a silent run.
    // Headless runs never open one: the mixer still takes every command.
    if (!options.headless)
    {
        AudioServer::start();
    }

    int code = 0;
    // A failed set-up asks the tree to quit instead of returning, so the normal teardown at the
    // end still runs and the exit code comes from the tree.
    if (setup && !setup(tree, options))
    {
        Log::error(program + ": the project's set-up failed; the run ends.");
        tree.quit(EXIT_PLATFORM_FAILED);
    }
    // Sent after set-up, so that nodes the project has just placed are there to hear it.
    if (crash_record())
    {
        tree.notify(Notification::CRASH);
    }
    std::int64_t frames = 0;
    // Taken after set-up, so the first frame's dt leaves out the time spent loading.
    std::int64_t last_us = Os::ticks_usec();
    while (!tree.quit_requested())
    {
        // Checked before the frame, so a value of 3 runs frames 0, 1 and 2 and quits when the
        // count reaches 3; 0 quits without running any.
        if (options.quit_after && frames >= *options.quit_after)
        {
            tree.quit(0);
            break;
        }
        if (g_close_signal != 0)
        {
            // Cleared before the request, so a signal that arrives meanwhile is kept for the next
            // frame. If the tree doesn't quit at once, a second signal asks again.
            g_close_signal = 0;
            tree.request_close();
        }
        if (platform)
        {
            platform->poll(tree);
        }
        const std::int64_t now_us = Os::ticks_usec();
        const double dt = static_cast<double>(now_us - last_us) / 1e6;
        last_us = now_us;
        tree.iterate(dt);
        AudioServer::flush();
        render_all(*renderer, tree);
        renderer->present();
        ++frames;
        // Without vsync (headless, offscreen) keep to the cap so an idle run does not spin a core.
        const int cap = tree.max_fps() > 0 ? tree.max_fps() : (renderer->has_gpu() ? 0 : 60);
        // Fixed-step runs aren't held back here and go as fast as drawing lets them. Testing for
        // cap > 0 also keeps the division below from dividing by zero.
        if (!options.fixed_step && cap > 0)
        {
            // A cap of 60 gives 16666 microseconds; a frame that has used 4000 sleeps for 12666. A
            // frame over budget doesn't sleep, and the excess isn't taken from later ones.
            const std::int64_t budget = 1000000 / cap;
            const std::int64_t spent = Os::ticks_usec() - now_us;
            if (spent < budget)
            {
                std::this_thread::sleep_for(std::chrono::microseconds(budget - spent));
            }
        }
    }
    code = tree.exit_code();
    tree.finish();
    AudioServer::stop();
    // The borrowed pointer is cleared first, so EngineApp::renderer() can't hand out a destroyed
    // object. Then the renderer goes while its GL context still exists, and the platform takes the
    // context and window down last.
    current_renderer() = nullptr;
    renderer.reset();
    platform.reset();
    CrashHandler::uninstall();
    sigaction(SIGTERM, &old_term, nullptr);
    sigaction(SIGINT, &old_int, nullptr);
    return code;
}

} // namespace razebrook
