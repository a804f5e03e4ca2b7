// The game's look in one place: its four font files, named colours, text sizes, touch floor and makers of
// ready-styled controls (labels, buttons, shade strips and the menu scrim). No state beyond the loaded
// faces, which every caller shares. Sizes are pixels of the 1080 x 2340 design canvas.
#pragma once

#include "engine/ui/button.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/label.h"
#include "engine/ui/style_box.h"
#include "engine/ui/texture_rect.h"

#include <array>
#include <glm/glm.hpp>
#include <memory>
#include <string>

namespace razebrook
{

class Font;

class UiTheme
{
  public:
    static constexpr const char* DISPLAY_PATH = "assets/fonts/Oswald/Oswald-Bold.ttf";
    static constexpr const char* DISPLAY_SEMI_PATH = "assets/fonts/Oswald/Oswald-SemiBold.ttf";
    static constexpr const char* TEXT_PATH = "assets/fonts/Barlow/Barlow-Regular.ttf";
    static constexpr const char* TEXT_SEMI_PATH = "assets/fonts/Barlow/Barlow-SemiBold.ttf";

    static constexpr glm::vec4 AMBER{1.0F, 0.86F, 0.42F, 1.0F};
    static constexpr glm::vec4 WHITE{0.96F, 0.96F, 0.94F, 1.0F};
    static constexpr glm::vec4 DIM{0.72F, 0.72F, 0.7F, 1.0F};
    static constexpr glm::vec4 ALARM{0.98F, 0.42F, 0.22F, 1.0F};
    static constexpr glm::vec4 PLANT{1.0F, 0.75F, 0.19F, 1.0F};
    static constexpr glm::vec4 OUTLINE{0.0F, 0.0F, 0.0F, 0.9F};
    static constexpr glm::vec4 SHADE{0.02F, 0.02F, 0.03F, 1.0F}; // its alpha is the caller's
    static constexpr glm::vec4 SCRIM{0.02F, 0.02F, 0.03F, 0.78F};

    static constexpr int SIZE_TITLE = 150;
    static constexpr int SIZE_READOUT = 116;
    static constexpr int SIZE_BANNER = 76;
    static constexpr int SIZE_SUMMARY = 52;
    static constexpr int SIZE_BODY = 40;
    static constexpr int SIZE_STAMP = 26;
    static constexpr int SIZE_BUTTON = 52;
    static constexpr int SIZE_HUD = 40;

    static constexpr double S26_ULTRA_PX_PER_DP = 2.8125;
    static constexpr double MIN_TOUCH_PX = 48.0 * S26_ULTRA_PX_PER_DP; // 135 px
    static constexpr float BUTTON_MIN_WIDTH_PX = 520.0F;
    static constexpr int OUTLINE_PX = 14;

    // Button looks: backgrounds by state, each box with a 3 px amber border, radius 6, 28 px side margins.
    static constexpr glm::vec4 BUTTON_NORMAL{0.14F, 0.14F, 0.15F, 0.92F};
    static constexpr glm::vec4 BUTTON_PRESSED{0.28F, 0.22F, 0.08F, 0.96F};
    static constexpr glm::vec4 BUTTON_HOVER{0.2F, 0.19F, 0.17F, 0.94F};
    static constexpr float BUTTON_BORDER_PX = 3.0F;
    static constexpr float BUTTON_RADIUS_PX = 6.0F;
    static constexpr float BUTTON_MARGIN_PX = 28.0F;
    static constexpr int SHADE_TEXTURE_WIDTH = 4;
    static constexpr int SHADE_TEXTURE_HEIGHT = 256;

    // The faces, loaded once and shared. A face that does not load logs one sentence and falls back to the
    // engine's default face, which may be none (a null font lays out nothing).
    [[nodiscard]] static std::shared_ptr<const Font> display();
    [[nodiscard]] static std::shared_ptr<const Font> display_semi();
    [[nodiscard]] static std::shared_ptr<const Font> text();
    [[nodiscard]] static std::shared_ptr<const Font> text_semi();
    [[nodiscard]] static std::array<std::string, 4> all_paths();

    // A label in that face, size (px) and colour; with `outline` above 0 also a black outline of that size.
    [[nodiscard]] static std::unique_ptr<Label> label(std::shared_ptr<const Font> font, int size,
                                                      glm::vec4 colour, int outline = OUTLINE_PX);
    // A button in the game's style, at least 520 x MIN_TOUCH_PX (callers needing another size replace it with
    // `set_custom_minimum_size`).
    [[nodiscard]] static std::unique_ptr<Button> button(const std::string& caption);
    // A full-width strip `px` tall at the top (growing down) or bottom (growing up) edge, dark at opacity
    // `alpha` at the edge and clear at its inner end; touches go through it.
    [[nodiscard]] static std::unique_ptr<TextureRect> shade(bool from_top, float px, float alpha);
    // A dark cover over its whole parent that stops touches, so nothing under an open menu can be touched.
    [[nodiscard]] static std::unique_ptr<ColorRect> scrim();

    // One button state's box.
    [[nodiscard]] static StyleBox button_box(glm::vec4 background);

  private:
    [[nodiscard]] static std::shared_ptr<const Font> face(const char* path);
};

} // namespace razebrook
