// The menu look's builders, stylers and drawn images.
#include "menu_kit/menu_theme.h"

#include "engine/draw/draw_list.h"
#include "engine/draw/texture.h"
#include "engine/ui/box_container.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace razebrook
{

// Builds the menu's buttons, labels, boxes and control styles from one theme's colours and sizes.
// Button builders make a control, size it and, except for the close button, pass it to
// paint_button for its state boxes, focus ring and inks; the danger variants build the ordinary
// button and paint it again. Slider grabbers and switches are drawn pixel by pixel from signed
// distances, then wrapped as textures. Builders hand ownership to the caller, while stylers change
// a control the caller already has.
glm::vec4 rgb_hex(std::uint32_t rgb)
{
    return glm::vec4(static_cast<float>((rgb >> 16U) & 0xffU) / 255.0F,
                     static_cast<float>((rgb >> 8U) & 0xffU) / 255.0F,
                     static_cast<float>(rgb & 0xffU) / 255.0F, 1.0F);
}

namespace
{

// Zero alpha also means "none": paint_button draws no border for it, and disc_image no rim.
constexpr glm::vec4 CLEAR{0.0F};
// Focus is not listed because it takes a ring instead of a filled box.
constexpr std::array<const char*, 4> BUTTON_STATES = {"normal", "hover", "pressed", "disabled"};
constexpr std::array<const char*, 5> INK_NAMES = {"font_color", "font_hover_color", "font_pressed_color",
                                                  "font_focus_color", "font_hover_pressed_color"};

// WCAG relative luminance: each sRGB channel decoded to linear light.
float relative_luminance(glm::vec4 c)
{
    const auto linear = [](float v)
    { return v <= 0.04045F ? v / 12.92F : std::pow((v + 0.055F) / 1.055F, 2.4F); };
    return 0.2126F * linear(c.r) + 0.7152F * linear(c.g) + 0.0722F * linear(c.b);
}

// One pixel's colour for a signed distance `d` from a shape's outline (negative inside): coverage
// anti-aliases the outline, and with `edge_px` > 0 a rim of about that width takes the edge colour.
glm::vec4 shade(float d, glm::vec4 fill, glm::vec4 edge, float edge_px)
{
    // The outline fades over one pixel: d = -0.5 gives full coverage, 0 gives half and 0.5 gives
    // none.
    const float coverage = std::clamp(0.5F - d, 0.0F, 1.0F);
    glm::vec4 c = fill;
    if (edge_px > 0.0F)
    {
        // With edge_px 4 the fill is pure up to d = -4.5, half mixed at -4 and all edge colour
        // from -3.5 outwards.
        c = glm::mix(fill, edge, std::clamp(d + edge_px + 0.5F, 0.0F, 1.0F));
    }
    c.a *= coverage;
    return c;
}

constexpr float RIM_PX = 4.0F;

std::shared_ptr<Texture> ui_texture(Image image)
{
    std::shared_ptr<Texture> t = Texture::from_image(std::move(image));
    // Drawn at their own size: no mipmaps, no wrapping at the edges.
    t->mipmaps = false;
    t->repeat = false;
    return t;
}

} // namespace

float MenuTheme::corner_px() const
{
    // The finite test has to guard the result, since max would return a NaN unchanged. A negative
    // or non-finite radius gives square corners.
    const float px = std::floor(corner_radius * DP);
    return std::isfinite(px) ? std::max(px, 0.0F) : 0.0F;
}

glm::vec4 MenuTheme::ink_on(glm::vec4 fill)
{
    const float l = relative_luminance(fill);
    const float dark = relative_luminance(rgb_hex(0x16130c));
    // Compares the contrast ratio of white ink with that of the dark ink and takes the higher,
    // white on a tie. A grey of 0.5 per channel has luminance 0.21: white reaches about 4.0 and
    // the dark ink about 4.7, so the dark ink wins. Alpha is ignored, so a see-through fill is
    // judged as if opaque.
    return 1.05F / (l + 0.05F) >= (l + 0.05F) / (dark + 0.05F) ? glm::vec4(1.0F) : rgb_hex(0x16130c);
}

glm::vec4 MenuTheme::lightened(glm::vec4 color, float share)
{
    // A share of 0 keeps the colour and 1 gives white; alpha stays as it was.
    return glm::vec4(glm::mix(glm::vec3(color), glm::vec3(1.0F), share), color.a);
}

// [SECTION] Painting and builders

void MenuTheme::paint_button(Button& button, glm::vec4 fill, glm::vec4 ink, glm::vec4 border) const
{
    for (const char* state : BUTTON_STATES)
    {
        StyleBox s = StyleBox::flat(fill);
        s.corner_radius = Corners::all(corner_px());
        if (border.a > 0.0F)
        {
            s.border_width = Sides::all(BUTTON_BORDER_PX);
            s.border_color = border;
        }
        // Only the sides get a margin; the height comes from the minimum size each builder sets.
        s.content_margin = Sides{BUTTON_SIDE_MARGIN_PX, 0.0F, BUTTON_SIDE_MARGIN_PX, 0.0F};
        // Hover and disabled share the normal box. Only a press shows a change of fill: a channel
        // of 0.5 becomes 0.55.
        if (std::string_view(state) == "pressed" && fill.a > 0.0F)
        {
            s.bg_color = lightened(fill, 0.1F);
        }
        button.add_theme_style_override(state, s);
    }
    button.add_theme_style_override("focus", focus_ring());
    for (const char* name : INK_NAMES)
    {
        button.add_theme_color_override(name, ink);
    }
    button.add_theme_color_override("font_disabled_color",
                                    glm::vec4(glm::vec3(ink), ink.a * DISABLED_INK_ALPHA));
}

std::unique_ptr<Button> MenuTheme::text_button(const std::string& name, const std::string& words, int font_px,
                                               const std::shared_ptr<const Font>& font) const
{
    auto b = std::make_unique<Button>(name, words);
    b->set_focusable(true);
    b->add_theme_font_size_override("font_size", font_px);
    // Without a font no override is set, so the button keeps whatever font it would have anyway.
    if (font)
    {
        b->add_theme_font_override("font", font);
    }
    return b;
}

std::unique_ptr<Button> MenuTheme::primary(const std::string& words) const
{
    auto b = text_button("Primary", words, PRIMARY_TEXT_PX, display_font ? display_font : text_font);
    b->set_custom_minimum_size({0.0F, PRIMARY_PX});
    b->set_h_size_flags(Control::SIZE_FILL);
    paint_button(*b, accent, on_accent, CLEAR);
    b->add_to_group("menu_primary");
    return b;
}

std::unique_ptr<Button> MenuTheme::danger_primary(const std::string& words) const
{
    auto b = primary(words);
    // Relies on an override replacing an earlier one of the same name; paint_button writes the
    // same set of names on each call, so none of the accent paint stays.
    paint_button(*b, danger, ink_on(danger), CLEAR);
    return b;
}

std::unique_ptr<Button> MenuTheme::small(const std::string& words) const
{
    auto b = text_button("Small", words, BODY_PX, text_font);
    b->set_custom_minimum_size({2.0F * CONTROL_PX, CONTROL_PX});
    b->set_h_size_flags(Control::SIZE_SHRINK_CENTER);
    // An outlined button has no fill of its own, so the muted border is what marks its bounds.
    if (button_style == ButtonStyle::OUTLINE)
    {
        paint_button(*b, CLEAR, text, muted);
    }
    else
    {
        paint_button(*b, raised, text, CLEAR);
    }
    return b;
}

std::unique_ptr<Button> MenuTheme::small_danger(const std::string& words) const
{
    auto b = small(words);
    // Paints a solid fill without a border in either button style, so an outlined theme still gets
    // a filled danger button.
    paint_button(*b, danger, ink_on(danger), CLEAR);
    return b;
}

std::unique_ptr<Button> MenuTheme::card(float height, bool ringed) const
{
    auto b = std::make_unique<Button>("Card");
    b->set_focusable(true);
    // A card is at least CONTROL_PX high; a NaN or infinite height also falls back to that.
    const float least = std::isfinite(height) ? std::max(height, CONTROL_PX) : CONTROL_PX;
    b->set_custom_minimum_size({0.0F, least});
    b->set_h_size_flags(Control::SIZE_FILL);
    paint_button(*b, raised, text, ringed ? accent : CLEAR);
    return b;
}

std::unique_ptr<Button> MenuTheme::row_button(const std::string& label_words,
                                              const std::string& value_words) const
{
    auto b = std::make_unique<Button>("Row");
    b->set_focusable(true);
    b->set_custom_minimum_size({0.0F, CONTROL_PX});
    b->set_h_size_flags(Control::SIZE_FILL);
    paint_button(*b, raised, text, CLEAR);
    auto* row = b->add_child(std::make_unique<HBoxContainer>("Words"));
    row->set_anchors_preset(Control::Preset::FULL_RECT);
    // The right offset is negative because it counts from the right edge, so both ends come in by
    // ROW_INSET_PX.
    row->set_offsets(ROW_INSET_PX, 0.0F, -ROW_INSET_PX, 0.0F);
    // The row covers the whole button, so it must let the pointer through for presses to reach the
    // button; label() does the same for the words.
    row->set_mouse_filter(Control::MouseFilter::IGNORE);
    row->set_separation(GAP_PX);
    auto* name = row->add_child(label(label_words, BODY_PX, text));
    // label() names what it makes "Label", so the two parts are renamed to be told apart.
    name->set_name("Name");
    // The name takes the spare width, which pushes the value to the right end.
    name->set_h_size_flags(Control::SIZE_EXPAND_FILL);
    name->add_to_group("menu_row_label");
    auto* value = row->add_child(label(value_words, BODY_PX, muted));
    value->set_name("Value");
    value->set_horizontal_alignment(Label::HAlign::RIGHT);
    // An empty value is hidden but still created, so code that fills it in later must also make it
    // visible.
    value->set_visible(!value_words.empty());
    return b;
}

std::unique_ptr<Button> MenuTheme::close_button() const
{
    auto b = std::make_unique<Button>("Close");
    b->set_focusable(true);
    b->set_tooltip("Close");
    b->set_custom_minimum_size({CONTROL_PX, CONTROL_PX});
    // One disc serves all four states, so a press does not lighten it as paint_button would.
    StyleBox disc = StyleBox::flat(raised);
    disc.corner_radius = Corners::all(CLOSE_DISC_RADIUS_PX);
    for (const char* state : BUTTON_STATES)
    {
        b->add_theme_style_override(state, disc);
    }
    // The ring is given the disc's radius, as the theme's corner radius would not follow the round
    // shape.
    b->add_theme_style_override("focus", focus_ring(CLOSE_DISC_RADIUS_PX));
    auto* cross = b->add_child(std::make_unique<CrossGlyph>("Cross"));
    cross->set_anchors_preset(Control::Preset::FULL_RECT);
    cross->color = text;
    b->add_to_group("menu_close");
    return b;
}

std::unique_ptr<Label> MenuTheme::label(const std::string& words, int font_px,
                                        std::optional<glm::vec4> color) const
{
    auto l = std::make_unique<Label>("Label", words);
    l->set_font_size(font_px);
    l->set_font_color(color.value_or(text));
    // The display font serves title sizes and up when there is one; anything smaller, or a theme
    // without it, uses the text font.
    const std::shared_ptr<const Font>& font = font_px >= TITLE_PX && display_font ? display_font : text_font;
    if (font)
    {
        l->add_theme_font_override("font", font);
    }
    l->set_vertical_alignment(Label::VAlign::CENTER);
    l->set_mouse_filter(Control::MouseFilter::IGNORE);
    return l;
}

std::unique_ptr<Label> MenuTheme::caption(const std::string& words) const
{
    auto l = label(words, CAPTION_PX, muted);
    l->add_to_group("menu_caption");
    return l;
}

StyleBox MenuTheme::sheet_style(bool top_only) const
{
    // Alpha is forced to 1, so a translucent surface colour still gives an opaque sheet.
    StyleBox s = StyleBox::flat(glm::vec4(glm::vec3(surface), 1.0F));
    const float r = corner_px();
    // The top pair comes first; top_only squares the bottom pair, for a sheet that rounds only its
    // upper edge.
    s.corner_radius = Corners{r, r, top_only ? 0.0F : r, top_only ? 0.0F : r};
    s.content_margin = Sides{SIDE_PX, 2.0F * GAP_PX, SIDE_PX, BOTTOM_PX + 2.0F * GAP_PX};
    return s;
}

StyleBox MenuTheme::focus_ring(float radius) const
{
    StyleBox s = StyleBox::flat(CLEAR);
    s.draw_center = false;
    s.border_width = Sides::all(FOCUS_RING_PX);
    // Expanding by the border's own width puts the ring around the control instead of over its
    // edge.
    s.expand_margin = Sides::all(FOCUS_RING_PX);
    // A dark accent would vanish on the dark panels: then the ring takes the body ink.
    const float value = std::max({accent.r, accent.g, accent.b});
    // The test takes the brightest channel, not luminance: an accent of (0.1, 0.2, 0.3) peaks at
    // 0.3 and gives way to the text colour, while a pure blue peaks at 1 and stays.
    s.border_color = value > 0.35F ? accent : text;
    // A negative radius asks for the theme's corners; 0 is a real value and gives a square ring.
    s.corner_radius = Corners::all(radius >= 0.0F ? radius : corner_px());
    return s;
}

// [SECTION] Stylers

void MenuTheme::style_slider(HSlider& slider) const
{
    slider.set_custom_minimum_size({2.0F * CONTROL_PX, CONTROL_PX});
    StyleBox track = StyleBox::flat(raised);
    track.corner_radius = Corners::all(8.0F);
    track.content_margin = Sides{0.0F, 8.0F, 0.0F, 8.0F};
    // Copied after the track's shape is set, so both parts share corners and margins and differ
    // only in colour.
    StyleBox filled = track;
    filled.bg_color = accent;
    slider.add_theme_style_override("slider", track);
    slider.add_theme_style_override("grabber_area", filled);
    slider.add_theme_style_override("grabber_area_highlight", filled);
    slider.add_theme_style_override("focus", focus_ring());
    // The images are drawn anew for each slider styled, in the theme's colours at that moment.
    slider.add_theme_icon_override("grabber", ui_texture(disc_image(GRABBER_PX, accent, on_accent)));
    slider.add_theme_icon_override("grabber_highlight",
                                   ui_texture(disc_image(GRABBER_PX, lightened(accent, 0.15F), on_accent)));
    slider.add_theme_icon_override(
        "grabber_disabled",
        ui_texture(disc_image(GRABBER_PX, glm::vec4(glm::vec3(muted), muted.a * DISABLED_INK_ALPHA), CLEAR)));
}

void MenuTheme::style_switch(CheckButton& toggle) const
{
    toggle.set_custom_minimum_size({1.5F * CONTROL_PX, CONTROL_PX});
    toggle.set_focusable(true);
    for (const char* state : BUTTON_STATES)
    {
        // Empty boxes remove the button's panel, leaving the switch image as the whole look.
        toggle.add_theme_style_override(state, StyleBox::empty());
    }
    toggle.add_theme_style_override("focus", focus_ring());
    for (const bool on : {true, false})
    {
        for (const bool disabled : {false, true})
        {
            // The mirrored images are for right-to-left layouts, which the engine does not lay out yet.
            for (const bool mirrored : {false, true})
            {
                // The suffix order is part of the icon's name: on, disabled and mirrored gives
                // "checked_disabled_mirrored". The three loops make eight images.
                std::string name = on ? "checked" : "unchecked";
                name += disabled ? "_disabled" : "";
                name += mirrored ? "_mirrored" : "";
                toggle.add_theme_icon_override(name, ui_texture(switch_image(on, mirrored, disabled)));
            }
        }
    }
}

// [SECTION] Drawn images

Image MenuTheme::disc_image(int side, glm::vec4 fill, glm::vec4 edge)
{
    // Zero or a negative side still gives a one-pixel image, and the upper bound limits the memory
    // and time spent.
    const int s = std::clamp(side, 1, 4096);
    Image image(s, s);
    const float r = static_cast<float>(s) * 0.5F;
    const float rim = edge.a > 0.0F ? RIM_PX : 0.0F;
    for (int y = 0; y < s; ++y)
    {
        for (int x = 0; x < s; ++x)
        {
            const glm::vec2 p(static_cast<float>(x) + 0.5F, static_cast<float>(y) + 0.5F);
            // The outline sits one pixel inside the image so its soft edge is not cut off. With
            // side 32 the radius is 15: in the middle row, the last pixel's centre is about 15.5
            // from the middle and stays clear, while its neighbour at 14.5 is almost fully
            // covered.
            const float d = glm::length(p - glm::vec2(r)) - (r - 1.0F);
            image.set_pixel(x, y, shade(d, fill, edge, rim));
        }
    }
    return image;
}

Image MenuTheme::switch_image(bool on, bool mirrored, bool disabled) const
{
    Image image(SWITCH_W_PX, SWITCH_H_PX);
    const float r = static_cast<float>(SWITCH_H_PX) * 0.5F;
    const float knob_r = r - SWITCH_KNOB_INSET_PX;
    const glm::vec2 left(r, r);
    const glm::vec2 right(static_cast<float>(SWITCH_W_PX) - r, r);
    // Mirroring swaps the ends: on sits right and off left, but a mirrored on sits left and a
    // mirrored off right.
    const bool knob_right = on != mirrored;
    const glm::vec2 knob_at = knob_right ? right : left;
    const glm::vec4 track = on ? accent : raised;
    const glm::vec4 rim = on ? accent : muted;
    const glm::vec4 knob = on ? on_accent : muted;
    const float fade = disabled ? DISABLED_INK_ALPHA : 1.0F;
    for (int y = 0; y < SWITCH_H_PX; ++y)
    {
        for (int x = 0; x < SWITCH_W_PX; ++x)
        {
            const glm::vec2 p(static_cast<float>(x) + 0.5F, static_cast<float>(y) + 0.5F);
            // The nearest point on the line between the two end centres turns a circle's distance
            // into a pill's. SWITCH_W_PX must be no less than SWITCH_H_PX, or the clamp's bounds
            // would cross.
            const glm::vec2 nearest(std::clamp(p.x, left.x, right.x), r);
            const glm::vec4 t = shade(glm::length(p - nearest) - (r - 1.0F), track, rim, RIM_PX);
            const glm::vec4 k = shade(glm::length(p - knob_at) - knob_r, knob, CLEAR, 0.0F);
            const glm::vec3 color = glm::mix(glm::vec3(t), glm::vec3(knob), k.a);
            // Lays the knob over the track: where each covers half a pixel, the result is 0.5 +
            // 0.5 * 0.5 = 0.75. The fade comes last, on the joined picture, so a disabled knob
            // does not let the track show through.
            const float alpha = (t.a + k.a * (1.0F - t.a)) * fade;
            image.set_pixel(x, y, glm::vec4(color, alpha));
        }
    }
    return image;
}

// [SECTION] The X's glyph

float MenuTheme::CrossGlyph::arm_px() const { return ARM_SHARE * std::min(size().x, size().y); }

// The stroke scales with the arm but has a floor, so a small cross does not thin away.
float MenuTheme::CrossGlyph::width_px() const { return std::max(WIDTH_SHARE * arm_px(), MIN_WIDTH_PX); }

void MenuTheme::CrossGlyph::draw(DrawList& list)
{
    const glm::vec2 c = size() * 0.5F;
    // The arm is half the cross's span, measured from the centre along each axis. It comes from
    // the shorter side, so the cross stays square in an oblong control.
    const float w = arm_px();
    list.line(c + glm::vec2(-w, -w), c + glm::vec2(w, w), color, width_px(), true);
    list.line(c + glm::vec2(-w, w), c + glm::vec2(w, -w), color, width_px(), true);
}

} // namespace razebrook
