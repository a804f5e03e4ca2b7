// store_feature: the store's 1024 x 500 feature graphic: a band across the middle of the breaking
// screenshot, stretched to fill, under the yellow title plate. Run it from the project folder with a GL
// context, once the screenshot is in the store listing's screenshots folder:
//   SDL_VIDEODRIVER=offscreen store_feature
// Exit code 0 when the graphic was written, 1 for a missing or unreadable source or a failed write.
#include "engine/draw/texture.h"
#include "engine/tree/scene_tree.h"
#include "engine/ui/canvas_layer.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/label.h"
#include "engine/ui/texture_rect.h"
#include "game/ui_theme.h"
#include "tool_start.h"

#include <cstdio>
#include <memory>

namespace razebrook
{
namespace
{

constexpr std::string_view TOOL = "store_feature";
constexpr const char* SHOT = "store/listing/en-US/images/phoneScreenshots/3-breaking.png";
constexpr const char* OUT = "store/listing/en-US/images/featureGraphic.png";
constexpr glm::ivec2 SIZE{1024, 500};
constexpr glm::ivec2 CROP_AT{0, 560};
constexpr glm::ivec2 CROP_SIZE{1080, 520};
constexpr glm::vec2 PLATE_AT{48.0F, 150.0F};
constexpr glm::vec2 PLATE_SIZE{560.0F, 200.0F};
constexpr glm::vec4 PLATE_YELLOW{0.96F, 0.72F, 0.02F, 1.0F};
constexpr glm::vec4 INK{0.09F, 0.08F, 0.06F, 1.0F};
constexpr float OUTLINE_PX = 8.0F;
constexpr const char* TITLE = "OSTREL GANTROW";
constexpr const char* TITLE_FONT = "assets/fonts/Oswald/Oswald-Bold.ttf";
static_assert(std::string_view(TITLE_FONT) == UiTheme::DISPLAY_PATH, "the title is in the display face");
constexpr int TITLE_SIZE = 76;
constexpr std::int64_t SAVE_FRAME = 5;

ColorRect* add_rect(Node& parent, const char* name, const Rect2& rect, glm::vec4 colour)
{
    auto* r = parent.add_child(std::make_unique<ColorRect>(name));
    r->set_color(colour);
    r->set_rect(rect);
    return r;
}

void build(Viewport& view, Image crop)
{
    auto* layer = view.add_child(std::make_unique<CanvasLayer>("Feature", 1));
    auto* picture = layer->add_child(std::make_unique<TextureRect>("Shot"));
    picture->set_texture(Texture::from_image(std::move(crop)));
    picture->set_stretch(TextureRect::Stretch::SCALE); // stretched to the whole view; the aspect is not kept
    picture->set_rect({{0.0F, 0.0F}, glm::vec2(SIZE)});
    const Rect2 plate{PLATE_AT, PLATE_SIZE};
    add_rect(*layer, "Plate", plate, PLATE_YELLOW);
    // The outline along the plate's rectangle, inside its edge.
    add_rect(*layer, "Top", {PLATE_AT, {PLATE_SIZE.x, OUTLINE_PX}}, INK);
    add_rect(*layer, "Bottom",
             {PLATE_AT + glm::vec2(0.0F, PLATE_SIZE.y - OUTLINE_PX), {PLATE_SIZE.x, OUTLINE_PX}}, INK);
    add_rect(*layer, "Left", {PLATE_AT, {OUTLINE_PX, PLATE_SIZE.y}}, INK);
    add_rect(*layer, "Right",
             {PLATE_AT + glm::vec2(PLATE_SIZE.x - OUTLINE_PX, 0.0F), {OUTLINE_PX, PLATE_SIZE.y}}, INK);
    auto* title = layer->add_child(std::make_unique<Label>("Title", TITLE));
    title->add_theme_font_override("font", UiTheme::display());
    title->set_font_size(TITLE_SIZE);
    title->set_font_color(INK);
    title->set_horizontal_alignment(Label::HAlign::CENTER);
    title->set_vertical_alignment(Label::VAlign::CENTER);
    title->set_rect(plate);
}

// Saves the view on its fifth frame and ends the run.
class StoreFeature : public Node
{
  public:
    explicit StoreFeature(Viewport& view) : Node("StoreFeature"), _view(view) {}

  protected:
    void process(double /*dt*/) override
    {
        if (++_frame != SAVE_FRAME)
        {
            return;
        }
        const std::optional<std::filesystem::path> host = Files::resolve(OUT);
        const ImageStatus status =
            host ? tool_start::save_view(_view, host->string()) : ImageStatus::UNWRITABLE;
        std::printf("store_feature: wrote %s (error %d)\n", OUT, static_cast<int>(status));
        std::fflush(stdout);
        tree()->quit(status == ImageStatus::OK ? 0 : 1);
    }

  private:
    Viewport& _view;
    std::int64_t _frame = 0;
};

} // namespace
} // namespace razebrook

int main(int argc, char** argv)
{
    using namespace razebrook;
    const std::vector<std::string> args = tool_start::engine_args(argc, argv, false);
    return tool_start::run_on_tree(
        TOOL, args,
        [](SceneTree& tree) -> tool_start::SetUp
        {
            if (!tool_start::has_pictures(TOOL))
            {
                return tool_start::SetUp::quits(1);
            }
            const std::optional<std::filesystem::path> source = Files::resolve(SHOT);
            Image shot;
            const ImageStatus read = source ? Image::load(source->string(), shot) : ImageStatus::MISSING;
            if (read == ImageStatus::MISSING)
            {
                std::fprintf(stderr, "store_feature: no %s, run store_shots first\n", SHOT);
                return tool_start::SetUp::quits(1);
            }
            if (read != ImageStatus::OK)
            {
                std::fprintf(stderr, "store_feature: %s could not be read (%s)\n", SHOT,
                             image_status_name(read));
                return tool_start::SetUp::quits(1);
            }
            auto* view = tree.root()->add_child(std::make_unique<Viewport>("Capture", SIZE));
            build(*view, shot.cropped(CROP_AT.x, CROP_AT.y, CROP_SIZE.x, CROP_SIZE.y));
            tree.root()->add_child(std::make_unique<StoreFeature>(*view));
            return tool_start::SetUp::runs();
        });
}
