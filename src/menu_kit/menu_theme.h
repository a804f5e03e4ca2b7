// The menu kit's look: the phone canvas's sizes, the menus' colours and fonts, the corner radius and how
// small buttons are painted, and the builders of every control the sheets are made of. A plain object shared
// by reference; a sheet holds one and builds all its controls through it.
#pragma once

#include "engine/draw/image.h"
#include "engine/ui/button.h"
#include "engine/ui/check_button.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"
#include "engine/ui/style_box.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace razebrook
{

class Font;

// An opaque colour from 0xRRGGBB (sRGB).
[[nodiscard]] glm::vec4 rgb_hex(std::uint32_t rgb);

class MenuTheme
{
  public:
    // All sizes are pixels of the 1080 x 2340 portrait canvas.
    static constexpr float DP = 2.8125F;        // canvas px per dp
    static constexpr float CONTROL_PX = 135.0F; // touch floor: least height of every control, side of the X
    static constexpr float PRIMARY_PX = 202.0F; // least height of a primary button
    static constexpr float GAP_PX = 24.0F;      // gap between controls; sheets put twice it between rows
    static constexpr int BODY_PX = 45;          // body text (16 sp)
    static constexpr int CAPTION_PX = 40;       // captions
    static constexpr int PRIMARY_TEXT_PX = 56;  // primary buttons' words
    static constexpr int TITLE_PX = 68;         // titles; labels from this size up take the display font
    static constexpr float SIDE_PX = 96.0F;     // left and right content margin of a sheet's panel
    static constexpr float TOP_PX = 104.0F;     // top strip (the camera's punch hole)
    static constexpr float BOTTOM_PX = 90.0F;   // bottom strip, added to the panel's bottom margin
    static constexpr int GRABBER_PX = 72;       // the slider grabber's diameter
    static constexpr int SWITCH_W_PX = 135;     // the switch image's width
    static constexpr int SWITCH_H_PX = 76;      // and height
    static constexpr float SWITCH_KNOB_INSET_PX = 9.0F; // knob radius under half the switch height
    static constexpr float BUTTON_BORDER_PX = 4.0F;
    static constexpr float BUTTON_SIDE_MARGIN_PX = 32.0F;
    static constexpr float FOCUS_RING_PX = 6.0F;
    static constexpr float CLOSE_DISC_RADIUS_PX = 67.0F;
    static constexpr float ROW_INSET_PX = 40.0F;
    static constexpr float DISABLED_INK_ALPHA = 0.45F;

    enum class ButtonStyle
    {
        FILLED,
        OUTLINE,
    };

    // Fields, with the kit's defaults. Unset fonts leave controls on the user-interface theme's font.
    std::shared_ptr<const Font> display_font; // titles, primary buttons, labels of TITLE_PX and up
    std::shared_ptr<const Font> text_font;    // every other label and button
    glm::vec4 accent = rgb_hex(0xf2c14e);     // primary fill, focus ring, slider fill and grabber, switch on
    glm::vec4 on_accent = rgb_hex(0x16130c);  // ink on the accent, the grabber's rim, the knob when on
    glm::vec4 surface = rgb_hex(0x15171d);    // a sheet panel's fill, always opaque
    glm::vec4 raised = rgb_hex(0x272a34);     // cards, rows, filled small buttons, the X, tracks
    glm::vec4 text = rgb_hex(0xf4f4f6);       // body ink
    glm::vec4 muted = rgb_hex(0xaeb2bd);      // captions, row values, outlines, the switch when off
    glm::vec4 danger = rgb_hex(0xc62f35);     // danger buttons' fill
    glm::vec4 scrim{0.0F, 0.0F, 0.0F, 0.8F};  // a sheet's backdrop
    float corner_radius = 16.0F;              // dp
    ButtonStyle button_style = ButtonStyle::FILLED;

    // The corner radius in canvas px, the fraction cut off (45 for 16 dp, 11 for 4 dp).
    [[nodiscard]] float corner_px() const;

    // --- control builders: each returns a new control, added nowhere ------------------------------------
    [[nodiscard]] std::unique_ptr<Button> primary(const std::string& words) const;
    [[nodiscard]] std::unique_ptr<Button> danger_primary(const std::string& words) const;
    [[nodiscard]] std::unique_ptr<Button> small(const std::string& words) const;
    [[nodiscard]] std::unique_ptr<Button> small_danger(const std::string& words) const;
    [[nodiscard]] std::unique_ptr<Button> card(float height, bool ringed = false) const;
    // A row: the name at the left and, when there are value words, the "Value" label at the right.
    [[nodiscard]] std::unique_ptr<Button> row_button(const std::string& label_words,
                                                     const std::string& value_words = "") const;
    [[nodiscard]] std::unique_ptr<Button> close_button() const;
    [[nodiscard]] std::unique_ptr<Label> label(const std::string& words, int font_px = BODY_PX,
                                               std::optional<glm::vec4> color = std::nullopt) const;
    [[nodiscard]] std::unique_ptr<Label> caption(const std::string& words) const;
    [[nodiscard]] StyleBox sheet_style(bool top_only = true) const;
    // No fill, a 6 px border drawn 6 px outside the control; the look's corner radius when `radius` < 0.
    [[nodiscard]] StyleBox focus_ring(float radius = -1.0F) const;

    // --- stylers of existing controls -------------------------------------------------------------------
    void style_slider(HSlider& slider) const;
    void style_switch(CheckButton& toggle) const;

    // Paints a button's four states, its focus ring and its ink (border transparent for none).
    void paint_button(Button& button, glm::vec4 fill, glm::vec4 ink, glm::vec4 border) const;

    // --- drawn images
    // --------------------------------------------------------------------------------------- A disc `side`
    // px wide in `fill`, with a 4 px rim in `edge` unless it is transparent.
    [[nodiscard]] static Image disc_image(int side, glm::vec4 fill, glm::vec4 edge);
    // The switch: on or off, the knob on the other side when mirrored, faded when disabled.
    [[nodiscard]] Image switch_image(bool on, bool mirrored, bool disabled) const;

    // White or "#16130c", whichever reads better on `fill` (WCAG contrast, sRGB decoded to linear light).
    [[nodiscard]] static glm::vec4 ink_on(glm::vec4 fill);
    // Each channel moved `share` of the way to white; alpha kept.
    [[nodiscard]] static glm::vec4 lightened(glm::vec4 color, float share);

    // The X's glyph: two anti-aliased lines crossing at the centre, each 0.36 of the smaller side long on
    // each axis, 0.28 of that half-length wide but at least 5 px.
    class CrossGlyph : public Control
    {
      public:
        static constexpr float ARM_SHARE = 0.18F;
        static constexpr float WIDTH_SHARE = 0.28F;
        static constexpr float MIN_WIDTH_PX = 5.0F;

        explicit CrossGlyph(std::string name = "CrossGlyph") : Control(std::move(name))
        {
            set_mouse_filter(MouseFilter::IGNORE);
        }
        glm::vec4 color{1.0F};

        [[nodiscard]] float arm_px() const;
        [[nodiscard]] float width_px() const;
        void draw(DrawList& list) override;
        [[nodiscard]] bool draws_something() const override { return true; }
    };

  private:
    [[nodiscard]] std::unique_ptr<Button> text_button(const std::string& name, const std::string& words,
                                                      int font_px,
                                                      const std::shared_ptr<const Font>& font) const;
};

} // namespace razebrook
