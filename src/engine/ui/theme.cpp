// Theme item storage and the fallback look.
#include "engine/ui/theme.h"

#include "engine/draw/font.h"

namespace razebrook
{

namespace
{

// Stores theme items in one map per kind, keyed by control type and item name, and builds the
// fallback look. Setters go through put and getters through find, so a lookup matches both strings
// exactly or reports a miss; the default font and default size are not filled in by the getters.
// Theme::fallback keeps one shared theme, fills its items on the first call and asks for a font on
// any call that finds none set.
template <typename M, typename V> void put(M& map, const std::string& type, const std::string& name, V value)
{
    // operator[] makes a default value before the assignment, so an item type needs a default
    // constructor. Setting a key again replaces its value.
    map[Theme::Key{type, name}] = std::move(value);
}

// The iterator belongs to the map passed in, so a caller must compare it with the end of that same
// map.
template <typename M> auto find(const M& map, const std::string& type, const std::string& name)
{
    return map.find(Theme::Key{type, name});
}

void build_fallback(Theme& t)
{
    const glm::vec4 ink(0.875F, 0.875F, 0.875F, 1.0F);
    const glm::vec4 bright(0.95F, 0.95F, 0.95F, 1.0F);
    const glm::vec4 faded(0.875F, 0.875F, 0.875F, 0.5F);
    // Stored as the theme-wide size, not per type, so font_size() still reports a miss for "Label"
    // in this theme.
    t.set_default_font_size(Theme::FALLBACK_FONT_SIZE_PX);
    t.set_color("Label", "font_color", glm::vec4(1.0F));
    t.set_color("Label", "font_outline_color", glm::vec4(0.0F, 0.0F, 0.0F, 1.0F));
    t.set_constant("Label", "outline_size", 0.0F);
    t.set_constant("Label", "line_spacing", 0.0F);

    StyleBox normal = StyleBox::flat(glm::vec4(0.1F, 0.1F, 0.1F, 0.6F));
    normal.content_margin = Sides{8.0F, 4.0F, 8.0F, 4.0F};
    normal.corner_radius = Corners::all(3.0F);
    // Copied after the margin and corners are set, so the button states share them and differ only
    // in background colour. A later change to normal would not reach the copies.
    StyleBox hover = normal;
    hover.bg_color = glm::vec4(0.225F, 0.225F, 0.225F, 0.6F);
    StyleBox pressed = normal;
    pressed.bg_color = glm::vec4(0.0F, 0.0F, 0.0F, 0.6F);
    StyleBox disabled = normal;
    disabled.bg_color = glm::vec4(0.1F, 0.1F, 0.1F, 0.3F);
    // With the centre off and a transparent background this box carries only its border, and the
    // same box serves Button, CheckButton and HSlider.
    StyleBox focus = StyleBox::flat(glm::vec4(0.0F));
    focus.draw_center = false;
    focus.border_width = Sides::all(2.0F);
    focus.border_color = glm::vec4(1.0F, 1.0F, 1.0F, 0.75F);
    focus.expand_margin = Sides::all(2.0F);
    focus.corner_radius = Corners::all(3.0F);
    for (const char* type : {"Button", "CheckButton"})
    {
        // The std::string makes this compare characters; two const char pointers would compare
        // addresses. CheckButton gets empty boxes for its states but shares the focus box and text
        // colours below.
        t.set_style(type, "normal", type == std::string("Button") ? normal : StyleBox::empty());
        t.set_style(type, "hover", type == std::string("Button") ? hover : StyleBox::empty());
        t.set_style(type, "pressed", type == std::string("Button") ? pressed : StyleBox::empty());
        t.set_style(type, "disabled", type == std::string("Button") ? disabled : StyleBox::empty());
        t.set_style(type, "focus", focus);
        t.set_color(type, "font_color", ink);
        t.set_color(type, "font_hover_color", bright);
        t.set_color(type, "font_pressed_color", glm::vec4(1.0F));
        t.set_color(type, "font_hover_pressed_color", glm::vec4(1.0F));
        t.set_color(type, "font_focus_color", bright);
        t.set_color(type, "font_disabled_color", faded);
        t.set_color(type, "font_outline_color", glm::vec4(0.0F, 0.0F, 0.0F, 1.0F));
        t.set_constant(type, "outline_size", 0.0F);
        t.set_constant(type, "h_separation", 4.0F);
    }
    t.set_style("Panel", "panel", StyleBox::flat(glm::vec4(0.1F, 0.1F, 0.1F, 0.6F)));
    t.set_style("PanelContainer", "panel", StyleBox::flat(glm::vec4(0.1F, 0.1F, 0.1F, 0.6F)));
    t.set_constant("BoxContainer", "separation", 4.0F);
    for (const char* side : {"margin_left", "margin_top", "margin_right", "margin_bottom"})
    {
        // An explicit zero is a found item: constant() returns an optional holding 0, not nullopt,
        // so a search through themes can end here.
        t.set_constant("MarginContainer", side, 0.0F);
    }
    t.set_style("ScrollContainer", "panel", StyleBox::empty());
    StyleBox track = StyleBox::flat(glm::vec4(0.1F, 0.1F, 0.1F, 0.5F));
    track.content_margin = Sides::all(2.0F);
    t.set_style("ScrollBar", "scroll", track);
    t.set_style("ScrollBar", "grabber", StyleBox::flat(glm::vec4(1.0F, 1.0F, 1.0F, 0.4F)));
    t.set_style("ScrollBar", "grabber_highlight", StyleBox::flat(glm::vec4(1.0F, 1.0F, 1.0F, 0.6F)));
    t.set_constant("ScrollBar", "width", 12.0F);
    StyleBox slider = StyleBox::flat(glm::vec4(0.3F, 0.3F, 0.3F, 1.0F));
    slider.content_margin = Sides{0.0F, 2.0F, 0.0F, 2.0F};
    t.set_style("HSlider", "slider", slider);
    t.set_style("HSlider", "grabber_area", StyleBox::flat(glm::vec4(0.6F, 0.6F, 0.6F, 1.0F)));
    t.set_style("HSlider", "grabber_area_highlight", StyleBox::flat(glm::vec4(0.7F, 0.7F, 0.7F, 1.0F)));
    t.set_style("HSlider", "focus", focus);
    t.set_constant("HSlider", "grabber_size", 16.0F);
    t.set_color("HSlider", "grabber_color", glm::vec4(0.9F, 0.9F, 0.9F, 1.0F));
    t.set_constant("CheckButton", "switch_width", 40.0F);
    t.set_constant("CheckButton", "switch_height", 22.0F);
    t.set_color("CheckButton", "switch_on", glm::vec4(0.45F, 0.65F, 0.95F, 1.0F));
    t.set_color("CheckButton", "switch_off", glm::vec4(0.35F, 0.35F, 0.35F, 1.0F));
    t.set_color("CheckButton", "knob", glm::vec4(0.95F, 0.95F, 0.95F, 1.0F));
    t.set_color("TooltipLabel", "font_color", glm::vec4(1.0F));
}

} // namespace

void Theme::set_color(const std::string& type, const std::string& name, glm::vec4 color)
{
    put(_colors, type, name, color);
}
void Theme::set_constant(const std::string& type, const std::string& name, float value)
{
    put(_constants, type, name, value);
}
void Theme::set_font_size(const std::string& type, const std::string& name, int size_px)
{
    put(_font_sizes, type, name, size_px);
}
// A null font can be stored, but font() then returns null just as it does for a missing item, so
// callers cannot tell the two apart. Icons behave the same way.
void Theme::set_font(const std::string& type, const std::string& name, std::shared_ptr<const Font> font)
{
    put(_fonts, type, name, std::move(font));
}
void Theme::set_style(const std::string& type, const std::string& name, StyleBox style)
{
    put(_styles, type, name, style);
}
void Theme::set_icon(const std::string& type, const std::string& name, std::shared_ptr<const Texture> icon)
{
    put(_icons, type, name, std::move(icon));
}

std::optional<glm::vec4> Theme::color(const std::string& type, const std::string& name) const
{
    const auto it = find(_colors, type, name);
    // The optional is spelled out because nullopt and a bare colour have no common type for the
    // conditional. The empty result keeps a missing item distinct from a real transparent black.
    return it == _colors.end() ? std::nullopt : std::optional<glm::vec4>(it->second);
}
std::optional<float> Theme::constant(const std::string& type, const std::string& name) const
{
    const auto it = find(_constants, type, name);
    return it == _constants.end() ? std::nullopt : std::optional<float>(it->second);
}
// A miss does not turn into _default_font_size; the caller has to ask default_font_size() itself.
std::optional<int> Theme::font_size(const std::string& type, const std::string& name) const
{
    const auto it = find(_font_sizes, type, name);
    return it == _font_sizes.end() ? std::nullopt : std::optional<int>(it->second);
}
std::shared_ptr<const Font> Theme::font(const std::string& type, const std::string& name) const
{
    const auto it = find(_fonts, type, name);
    return it == _fonts.end() ? nullptr : it->second;
}
std::optional<StyleBox> Theme::style(const std::string& type, const std::string& name) const
{
    const auto it = find(_styles, type, name);
    return it == _styles.end() ? std::nullopt : std::optional<StyleBox>(it->second);
}
std::shared_ptr<const Texture> Theme::icon(const std::string& type, const std::string& name) const
{
    const auto it = find(_icons, type, name);
    return it == _icons.end() ? nullptr : it->second;
}

// The reference is to one mutable theme for the whole process. Items are built once, so a caller's
// change to a colour or style stays for all later users and is not reset by another call.
Theme& Theme::fallback()
{
    static Theme theme;
    static bool built = false;
    static std::string tried;
    if (!built)
    {
        built = true;
        build_fallback(theme);
    }
    // Kept outside the one-time build: if default_face() yields null, the next call tries again. A
    // font set by a caller is left in place.
    if (!theme.default_font())
    {
        theme.set_default_font(Font::default_face());
    }
    return theme;
}

} // namespace razebrook
