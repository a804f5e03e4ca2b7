// promo_shots: shots of a list of developer states at chosen frames after each seek, drawn off screen in the
// "high" tier without the developer chrome, into build/promo/. For example
//   SDL_VIDEODRIVER=offscreen promo_shots -- states=start,fall frames=5,40
// Exit code 0 when every shot was written (refused states are skipped), 1 for a failed write or no frames.
#include "engine/tree/scene_tree.h"
#include "tool_start.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace razebrook
{
namespace
{

constexpr std::string_view TOOL = "promo_shots";
constexpr std::string_view OUT_DIR = "build/promo";
constexpr glm::ivec2 DEFAULT_SIZE{1080, 1920};
constexpr std::int64_t DEFAULT_FRAME = 40;

struct Settings
{
    std::vector<std::string> states;
    std::vector<std::int64_t> frames{DEFAULT_FRAME};
    glm::ivec2 size = DEFAULT_SIZE;
};

// One state after another in the one view: seek, count frames, save the listed ones, go on.
class PromoShots : public Node
{
  public:
    PromoShots(Settings settings, Viewport& view)
        : Node("PromoShots"), _s(std::move(settings)), _view(view),
          _last(*std::max_element(_s.frames.begin(), _s.frames.end()))
    {
    }

  protected:
    void process(double /*dt*/) override
    {
        if (_ended)
        {
            return;
        }
        if (_root == nullptr)
        {
            start_next();
            return;
        }
        ++_frame;
        if (std::find(_s.frames.begin(), _s.frames.end(), _frame) != _s.frames.end())
        {
            save();
        }
        if (_frame >= _last)
        {
            start_next();
        }
    }

  private:
    // Seeks states in turn until one is reached; ends the run after the last.
    void start_next()
    {
        _frame = 0;
        while (_next < _s.states.size())
        {
            const std::string& state = _s.states[_next++];
            const auto [root, sought] =
                tool_start::next_capture(TOOL, _view, _root, {.chrome = false, .state = state});
            _root = root;
            if (sought)
            {
                _root->ghost.turn_done = true; // no teaching hint in a promotional picture
                return;
            }
            std::fprintf(stderr, "promo_shots: '%s' refused\n", state.c_str());
        }
        _ended = true;
        std::fflush(stdout);
        tree()->quit(_failed ? 1 : 0);
    }

    void save()
    {
        const std::string path =
            std::string(OUT_DIR) + "/" + _s.states[_next - 1] + "_" + std::to_string(_frame) + ".png";
        const std::optional<std::filesystem::path> host = Files::resolve(path);
        if (!host || tool_start::save_view(_view, host->string()) != ImageStatus::OK)
        {
            std::fprintf(stderr, "promo_shots: could not write %s\n", path.c_str());
            _failed = true;
            return;
        }
        std::printf("promo_shots: wrote %s\n", path.c_str());
    }

    Settings _s;
    Viewport& _view;
    std::int64_t _last;
    Main* _root = nullptr;
    std::size_t _next = 0;
    std::int64_t _frame = 0;
    bool _failed = false;
    bool _ended = false;
};

} // namespace
} // namespace razebrook

int main(int argc, char** argv)
{
    using namespace razebrook;
    const std::vector<std::string> args = tool_start::engine_args(argc, argv, false);
    const std::map<std::string, std::string> kv = tool_start::key_values(tool_start::user_args(args));
    Settings settings;
    if (kv.contains("states"))
    {
        settings.states = tool_start::comma_list(kv.at("states"));
    }
    if (kv.contains("frames"))
    {
        settings.frames = tool_start::frame_list(TOOL, "frames", kv.at("frames"));
        if (settings.frames.empty())
        {
            std::fprintf(stderr,
                         "promo_shots: frames= lists no frame from 1 on, so no shot could be taken\n");
            return 1;
        }
    }
    settings.size = tool_start::size_arg(TOOL, kv, DEFAULT_SIZE);
    if (settings.states.empty())
    {
        return 0; // nothing asked for
    }
    return tool_start::run_on_tree(TOOL, args,
                                   [&settings](SceneTree& tree) -> tool_start::SetUp
                                   {
                                       if (!tool_start::has_pictures(TOOL))
                                       {
                                           return tool_start::SetUp::quits(1);
                                       }
                                       if (Files::make_dirs(std::string(OUT_DIR)) != FileStatus::OK)
                                       {
                                           std::fprintf(stderr, "promo_shots: could not write %s\n",
                                                        std::string(OUT_DIR).c_str());
                                           return tool_start::SetUp::quits(1);
                                       }
                                       Viewport* view = tool_start::make_capture_view(tree, settings.size);
                                       tree.root()->add_child(std::make_unique<PromoShots>(settings, *view));
                                       return tool_start::SetUp::runs();
                                   });
}
