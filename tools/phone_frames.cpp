// phone_frames: frames, films and shots of one developer state at phone size, drawn off screen, with
// scripted taps and button presses, a settled shot once a fall's dust has cleared, and the button texts'
// measurements. For example
//   SDL_VIDEODRIVER=offscreen phone_frames -- seek=fall settled=settled.png size=540x1170
// Exit code 0 when every file asked for was written, 1 for a refused state or a failed write.
#include "engine/tree/scene_tree.h"
#include "engine/ui/button.h"
#include "game/yard_view.h"
#include "tool_start.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>

namespace razebrook
{
namespace
{

constexpr std::string_view TOOL = "phone_frames";
constexpr glm::ivec2 DEFAULT_SIZE{1080, 2340};
constexpr std::int64_t DEFAULT_FRAMES = 40;
// Dust alpha the settled test compares against from both sides: it must first rise above this
// value and then fall below it. Both comparisons are strict, so exactly 0.1 counts as neither.
constexpr double SETTLED_DUST = 0.1;
// Share of the font size taken as the height of a capital letter in the measure lines; a 40 px
// font prints a cap of 28.0 px.
constexpr double CAP_HEIGHT_SHARE = 0.7;
// The collapse demo's clock set far back, so it keeps the fallen building instead of starting the next.
constexpr double LOOP_HELD_S = -1000.0;

struct Settings
{
    std::string seek;
    std::string out;
    std::int64_t frames = DEFAULT_FRAMES;
    // A film frame is saved on each multiple of this number; 0 turns filming off.
    std::int64_t every = 0;
    std::set<std::int64_t> shots;
    std::set<std::int64_t> taps;
    // A multimap, so one frame can press several buttons, in the order they were given.
    std::multimap<std::int64_t, std::string> presses;
    glm::ivec2 size = DEFAULT_SIZE;
    tool_start::CaptureStart start;
    bool caps = true;
    bool measure = false;
    std::string settled;
};

// Turns the key=value arguments into Settings. A bad number or press pair is reported on stderr
// and passed over, so the run goes on with the fallback or without that press.
Settings read(const std::vector<std::string>& user)
{
    const std::map<std::string, std::string> kv = tool_start::key_values(user);
    const auto get = [&kv](const std::string& key, const std::string& fallback)
    {
        const auto it = kv.find(key);
        return it == kv.end() ? fallback : it->second;
    };
    Settings s;
    s.seek = get("seek", "");
    // Needs seek to be read first, since the default folder is named after it: seek=fall gives
    // build/frames/fall.
    s.out = get("out", "build/frames/" + s.seek);
    const auto number = [&](const std::string& key, std::int64_t fallback, std::int64_t least)
    {
        const auto it = kv.find(key);
        if (it == kv.end())
        {
            return fallback;
        }
        const std::optional<std::int64_t> n = ProbeText::whole(it->second);
        if (!n || *n < least)
        {
            std::fprintf(stderr, "phone_frames: %s='%s' is not a whole number from %lld; %lld kept\n",
                         key.c_str(), it->second.c_str(), static_cast<long long>(least),
                         static_cast<long long>(fallback));
            return fallback;
        }
        return *n;
    };
    // The last argument is the least value accepted: frames=0 is refused and 40 kept, while
    // every=0 passes because it means no film.
    s.frames = number("frames", DEFAULT_FRAMES, 1);
    s.every = number("every", 0, 0);
    for (const std::int64_t f : tool_start::frame_list(TOOL, "shots", get("shots", "")))
    {
        s.shots.insert(f);
    }
    for (const std::int64_t f : tool_start::frame_list(TOOL, "tap", get("tap", "")))
    {
        s.taps.insert(f);
    }
    for (const std::string& pair : tool_start::comma_list(get("press", "")))
    {
        const std::size_t colon = pair.find(':');
        // Splits at the first colon, so a name may hold further colons: "12:a:b" presses "a:b" on
        // frame 12. Without a colon the frame stays empty, and the test below stops at !f before
        // it does arithmetic on npos. "12:" is skipped as well, since nothing follows the colon.
        const std::optional<std::int64_t> f = colon == std::string::npos
                                                  ? std::nullopt
                                                  : ProbeText::whole(std::string_view(pair).substr(0, colon));
        if (!f || *f < 1 || colon + 1 >= pair.size())
        {
            std::fprintf(stderr, "phone_frames: skipped '%s' in press=, not a frame:name pair\n",
                         pair.c_str());
            continue;
        }
        s.presses.emplace(*f, pair.substr(colon + 1));
    }
    s.size = tool_start::size_arg(TOOL, kv, DEFAULT_SIZE);
    s.start.tier = get("visuals", "high");
    s.start.chrome = get("chrome", "1") != "0";
    s.start.state = s.seek;
    s.caps = get("caps", "1") != "0";
    s.measure = get("measure", "0") == "1";
    s.settled = get("settled", "");
    return s;
}

// Steps after the game each frame: taps, presses, the settled test, films and shots, the end.
class PhoneFrames : public Node
{
  public:
    PhoneFrames(Settings settings, Viewport& view, Main& root, std::filesystem::path folder)
        : Node("PhoneFrames"), _s(std::move(settings)), _view(view), _root(root), _folder(std::move(folder))
    {
    }

  protected:
    void process(double /*dt*/) override
    {
        // Keeps any step that still comes after end() from saving files or asking to quit again.
        if (_ended)
        {
            return;
        }
        // Counted before use, so the first step is frame 1, in line with the least values read()
        // accepts for frames and presses.
        ++_frame;
        if (_s.taps.contains(_frame))
        {
            // Finger down and up at the middle of the view, both pushed within the same frame.
            const glm::vec2 centre = glm::vec2(_view.size()) * 0.5F;
            _view.push_input(InputEvent::touch(0, centre, true));
            _view.push_input(InputEvent::touch(0, centre, false));
        }
        const auto [first, last] = _s.presses.equal_range(_frame);
        for (auto it = first; it != last; ++it)
        {
            press(it->second);
        }
        // Tested after the frame's taps and presses. When it holds, the run ends here and the
        // film, shot and measure steps below are not reached. The name check comes first because
        // settled() changes the game's state, which runs without a settled shot must not get.
        if (!_s.settled.empty() && settled())
        {
            save(_s.settled);
            if (_failed == 0)
            {
                std::printf("phone_frames: settled at frame %lld, dust alpha %.3f, %d chunks\n",
                            static_cast<long long>(_frame), _root.view()->dust_alpha(),
                            static_cast<int>(_root.view()->debris_positions().size()));
            }
            end();
            return;
        }
        if (_s.every > 0 && _frame % _s.every == 0)
        {
            // Films are numbered by count, not by frame, so the sequence has no gaps: with
            // every=5, frame 10 becomes film_00002.png. The 32 bytes hold even the longest 64-bit
            // number.
            char name[32];
            std::snprintf(name, sizeof name, "film_%05lld.png", static_cast<long long>(_frame / _s.every));
            save(name);
        }
        if (_s.shots.contains(_frame))
        {
            save("shot_" + std::to_string(_frame) + ".png");
        }
        // Comes after the film and shot steps, so the last frame can still be saved.
        if (_frame >= _s.frames)
        {
            if (_s.measure)
            {
                measure();
            }
            std::printf("phone_frames: %d file(s) in %s\n", _written, _folder.string().c_str());
            end();
        }
    }

  private:
    // Emits the button's pressed signal directly instead of sending a touch, so its place on the
    // screen plays no part. A name that matches no button is reported and the run goes on.
    void press(const std::string& name)
    {
        BaseButton* button = nullptr;
        _view.walk(
            [&](Node& n)
            {
                if (n.name() == name)
                {
                    button = dynamic_cast<BaseButton*>(&n);
                    return button == nullptr; // on to a button of that name further down
                }
                return true;
            });
        if (button == nullptr)
        {
            std::fprintf(stderr, "phone_frames: no button named %s on frame %lld\n", name.c_str(),
                         static_cast<long long>(_frame));
            return;
        }
        button->pressed.emit();
    }

    // Must run on every frame, because it holds the demo's clock and remembers whether dust has
    // been seen, besides giving the answer.
    bool settled()
    {
        YardView* yard_view = _root.view();
        if (yard_view == nullptr || !_root.yard || !_root.yard->building)
        {
            return false;
        }
        const double dust = yard_view->dust_alpha();
        // Done before the landing test, so the clock is held during the fall too, and set again on
        // each call.
        if (_root.collapse_loop())
        {
            _root.collapse_loop()->since = LOOP_HELD_S;
        }
        if (!_root.yard->building->is_landed)
        {
            return false;
        }
        _root.yard->is_cleared = true; // no clear, score or card after the landing
        // Dust may still be thin at the landing, and a plain low reading would pass as settled too
        // early. With readings of 0.05, 0.6 and 0.09 after the landing, the first is refused, the
        // second sets the flag and the third settles, provided there are debris chunks.
        _dust_seen = _dust_seen || dust > SETTLED_DUST;
        return _dust_seen && dust < SETTLED_DUST && !yard_view->debris_positions().empty();
    }

    // A failed write is counted and does not stop the run; end() turns the count into the exit
    // code. An absolute name replaces the folder, as the path operator / does.
    void save(const std::string& name)
    {
        const std::filesystem::path path = _folder / name;
        const ImageStatus status = tool_start::save_view(_view, path.string());
        if (status != ImageStatus::OK)
        {
            std::fprintf(stderr, "phone_frames: could not write %s\n", path.string().c_str());
            ++_failed;
            return;
        }
        ++_written;
    }

    void measure()
    {
        _root.walk(
            [](Node& n)
            {
                const auto* b = dynamic_cast<const Button*>(&n);
                if (b == nullptr || !b->is_visible_in_tree() || b->text().empty())
                {
                    return true;
                }
                std::string text = b->text();
                // Keeps each button on one line of output.
                std::replace(text.begin(), text.end(), '\n', ' ');
                const double width = b->size().x;
                const double text_px = b->text_width();
                // Text width as a whole percentage of the button's width: 180 px in 240 px gives
                // 75, and over 100 means the text is wider than its button. The floor of 1 px
                // avoids dividing by zero.
                const int share = static_cast<int>(std::lround(100.0 * text_px / std::max(width, 1.0)));
                std::printf(
                    "measure: %-24s size %3d  cap %5.1f px  text %6.1f of %6.1f px (%3d%%)  h %5.1f\n",
                    text.c_str(), b->font_size(), CAP_HEIGHT_SHARE * b->font_size(), text_px, width, share,
                    static_cast<double>(b->size().y));
                return true;
            });
    }

    void end()
    {
        _ended = true;
        std::fflush(stdout);
        tree()->quit(_failed > 0 ? 1 : 0);
    }

    Settings _s;
    Viewport& _view;
    Main& _root;
    std::filesystem::path _folder;
    std::int64_t _frame = 0;
    int _written = 0;
    int _failed = 0;
    bool _dust_seen = false;
    bool _ended = false;
};

} // namespace
} // namespace razebrook

int main(int argc, char** argv)
{
    using namespace razebrook;
    const std::vector<std::string> args = tool_start::engine_args(argc, argv, false);
    const Settings settings = read(tool_start::user_args(args));
    return tool_start::run_on_tree(
        TOOL, args,
        [&settings](SceneTree& tree) -> tool_start::SetUp
        {
            // Checks for pictures and makes the folder before the game is built, so either failure
            // quits with 1 early.
            if (!tool_start::has_pictures(TOOL))
            {
                return tool_start::SetUp::quits(1);
            }
            const std::optional<std::filesystem::path> folder = Files::resolve(settings.out);
            if (!folder || Files::make_dirs(folder->string()) != FileStatus::OK)
            {
                std::fprintf(stderr, "phone_frames: could not write %s\n", settings.out.c_str());
                return tool_start::SetUp::quits(1);
            }
            Viewport* view = tool_start::make_capture_view(tree, settings.size);
            Main* root = tool_start::make_root_in(*view);
            if (!tool_start::start_capture(TOOL, *root, *view, settings.start).seek)
            {
                std::fprintf(stderr, "phone_frames: state '%s' refused; one of %s\n", settings.seek.c_str(),
                             tool_start::state_names(*root).c_str());
                return tool_start::SetUp::quits(1);
            }
            if (!settings.caps)
            {
                tool_start::remove_caps(*view);
            }
            // The tree root takes ownership of the node, which copies the settings and folder but
            // keeps references to the view and the game; both must outlive it.
            tree.root()->add_child(std::make_unique<PhoneFrames>(settings, *view, *root, *folder));
            return tool_start::SetUp::runs();
        });
}
