// store_shots: the four captioned store screenshots, 1080 x 1920, each a developer state held still in the
// "high" tier with a yellow caption band along the bottom, into the store listing's screenshots folder
// (which must exist). Run it from the project folder with a GL context:
//   SDL_VIDEODRIVER=offscreen store_shots
// Exit code 0 after the four, 1 for a refused state, a missing folder or a failed write.
#include "engine/tree/scene_tree.h"
#include "engine/ui/canvas_layer.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/label.h"
#include "game/menu_look.h"
#include "game/ui_theme.h"
#include "tool_start.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <memory>

namespace razebrook
{
namespace
{

// Takes four pictures in one run, using one off-screen view that hosts a fresh game for each row
// of a table. Set-up checks that pictures can be drawn and that the folder exists, then adds the
// view and a node whose per-frame call drives the rest. That node starts a row, counts frames,
// lays the caption over the view, saves, and starts the next row from inside the save. The first
// refused state or failed write ends the run with code 1, leaving the pictures already written in
// place.
constexpr std::string_view TOOL = "store_shots";
constexpr glm::ivec2 SIZE{1080, 1920};
// Keeps its closing slash, because save() appends the file name directly.
constexpr std::string_view OUT_DIR = "store/listing/en-US/images/phoneScreenshots/";
constexpr glm::vec4 CAPTION_YELLOW{0.96F, 0.72F, 0.02F, 1.0F};
constexpr glm::vec4 CAPTION_INK{0.09F, 0.08F, 0.06F, 1.0F};
constexpr float CAPTION_HEIGHT = 150.0F;
constexpr const char* CAPTION_FONT = "assets/fonts/Oswald/Oswald-Bold.ttf";
static_assert(std::string_view(CAPTION_FONT) == UiTheme::DISPLAY_PATH, "the caption is in the display face");
constexpr int CAPTION_SIZE = 76;
constexpr int CAPTION_LAYER = 100;
constexpr std::int64_t CAPTION_FRAME = 40;
constexpr std::int64_t SAVE_FRAME = 43; // three frames for the band to be drawn

// The file has neither folder nor extension, since save() adds both. An empty caption means no
// band, and the picture is then saved at CAPTION_FRAME instead of SAVE_FRAME.
struct Shot
{
    std::string_view file;
    std::string_view state;
    std::string_view caption;
};

constexpr std::array<Shot, 4> SHOTS = {{
    {"5-floors-drop", "pancake", "Floors drop straight down"},
    {"6-earn-stars", "challenge", "Earn stars and finds"},
    {"7-upgrade-the-yard", "yard9", "Upgrade your crane"},
    {"8-beat-the-rival", "rival", "Beat the rival crew"},
}};

// The caption band along the view's bottom edge, in view pixels mapped onto its canvas.
void add_caption(Viewport& view, std::string_view caption)
{
    auto* layer = view.add_child(std::make_unique<CanvasLayer>("Caption", CAPTION_LAYER));
    // With these sizes the band runs from (0, 1770) to (1080, 1920) in view pixels before the
    // mapping.
    const glm::vec2 top_left = view.to_canvas({0.0F, static_cast<float>(SIZE.y) - CAPTION_HEIGHT});
    const glm::vec2 bottom_right = view.to_canvas(glm::vec2(SIZE));
    const Rect2 band{top_left, bottom_right - top_left};
    auto* rect = layer->add_child(std::make_unique<ColorRect>("Band"));
    rect->set_color(CAPTION_YELLOW);
    rect->set_rect(band);
    auto* text = layer->add_child(std::make_unique<Label>("Text", MenuLook::Caps::upper(caption)));
    text->add_theme_font_override("font", UiTheme::display());
    // The label is laid out in canvas units, so the size is divided by the view's scale to come
    // out at about 76 view pixels; at a scale of 0.5 it would be 152.
    text->set_font_size(static_cast<int>(std::lround(CAPTION_SIZE / view.final_scale())));
    text->set_font_color(CAPTION_INK);
    text->set_horizontal_alignment(Label::HAlign::CENTER);
    text->set_vertical_alignment(Label::VAlign::CENTER);
    text->set_rect(band);
}

// One row after another in the one view: seek, hold still, caption, save, go on.
class StoreShots : public Node
{
  public:
    explicit StoreShots(Viewport& view) : Node("StoreShots"), _view(view) {}

  protected:
    void process(double /*dt*/) override
    {
        // A refused state leaves _root set, so without this flag a later call would go on counting
        // and save the wrong picture.
        if (_ended)
        {
            return;
        }
        // A null root means no row has begun. The call that starts a row isn't counted.
        if (_root == nullptr)
        {
            start(0);
            return;
        }
        const Shot& shot = SHOTS[_row];
        // Row 0 starts in call 1 and is saved in call 44, where its frame count is 43. That same
        // call starts row 1, so the later saves fall in calls 87, 130 and 173.
        ++_frame;
        if (_frame == CAPTION_FRAME && !shot.caption.empty())
        {
            add_caption(_view, shot.caption);
        }
        if (_frame == (shot.caption.empty() ? CAPTION_FRAME : SAVE_FRAME))
        {
            save(shot);
        }
    }

  private:
    void start(std::size_t row)
    {
        _row = row;
        _frame = 0;
        // The band is a child of the view, not of the game, so replacing the game would leave the
        // last caption showing under the next one. Row 0 finds none.
        if (Node* caption = _view.find_child("Caption"))
        {
            (void)_view.remove_child(caption);
        }
        const Shot& shot = SHOTS[row];
        const auto [root, sought] =
            tool_start::next_capture(TOOL, _view, _root, {.chrome = false, .state = std::string(shot.state)});
        // next_capture() has freed the old game, so the pointer is replaced before the refusal
        // check.
        _root = root;
        if (!sought)
        {
            std::fprintf(stderr, "store_shots: dev_seek('%s') refused - not one of dev_states()' names\n",
                         std::string(shot.state).c_str());
            end(1);
            return;
        }
        // The root was already frozen before the seek; setting the flag again here makes it hold
        // whatever the seek did.
        _root->frozen = true; // the picture holds still
    }

    void save(const Shot& shot)
    {
        const std::string path = std::string(OUT_DIR) + std::string(shot.file) + ".png";
        // A path that can't be resolved counts as a failed write.
        const std::optional<std::filesystem::path> host = Files::resolve(path);
        const ImageStatus status =
            host ? tool_start::save_view(_view, host->string()) : ImageStatus::UNWRITABLE;
        if (status != ImageStatus::OK)
        {
            std::fprintf(stderr, "store_shots: could not write %s (error %d)\n", path.c_str(),
                         static_cast<int>(status));
            end(1);
            return;
        }
        std::printf("store_shots: wrote %s  state='%s'\n", path.c_str(), std::string(shot.state).c_str());
        // Row 3 gives 4 < 4, which is false, so the run ends with code 0.
        if (_row + 1 < SHOTS.size())
        {
            start(_row + 1);
            return;
        }
        std::printf("store_shots: wrote %d screenshot(s)\n", static_cast<int>(SHOTS.size()));
        end(0);
    }

    void end(int code)
    {
        _ended = true;
        std::fflush(stdout);
        tree()->quit(code);
    }

    // The tree's root owns the view and the view owns the game; this node only borrows both.
    Viewport& _view;
    Main* _root = nullptr;
    std::size_t _row = 0;
    std::int64_t _frame = 0;
    bool _ended = false;
};

} // namespace
} // namespace razebrook

int main(int argc, char** argv)
{
    using namespace razebrook;
    const std::vector<std::string> args = tool_start::engine_args(argc, argv, false);
    return tool_start::run_on_tree(TOOL, args,
                                   [](SceneTree& tree) -> tool_start::SetUp
                                   {
                                       if (!tool_start::has_pictures(TOOL))
                                       {
                                           return tool_start::SetUp::quits(1);
                                       }
                                       // Checked before any game is made, so a missing folder
                                       // doesn't cost a whole capture first.
                                       if (!Files::is_dir(OUT_DIR))
                                       {
                                           std::fprintf(stderr, "store_shots: no folder %s in the project\n",
                                                        std::string(OUT_DIR).c_str());
                                           return tool_start::SetUp::quits(1);
                                       }
                                       Viewport* view = tool_start::make_capture_view(tree, SIZE);
                                       tree.root()->add_child(std::make_unique<StoreShots>(*view));
                                       return tool_start::SetUp::runs();
                                   });
}
