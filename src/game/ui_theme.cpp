// Loading the game's faces once and making its styled controls.
#include "game/ui_theme.h"

#include "engine/draw/font.h"
#include "engine/draw/image.h"
#include "engine/draw/texture.h"
#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "engine/ui/theme.h"

#include <filesystem>
#include <map>
#include <system_error>

namespace razebrook
{

// Loads font faces on first use and builds controls that already carry the game's look. The four
// public face getters go through this method, whose static map holds each font for the rest of the
// run, so callers share one object per file. The control makers keep nothing: each call returns a
// new control that the caller owns and still has to place in a tree.
std::shared_ptr<const Font> UiTheme::face(const char* path)
{
    // Keyed by the host path, so a changed project folder loads its own files.
    static std::map<std::string, std::shared_ptr<const Font>> loaded;
    const std::optional<std::filesystem::path> host = Files::resolve(path);
    // A path that does not resolve is keyed by its own text, so its failure is remembered as well.
    const std::string key = host ? host->string() : std::string(path);
    const auto it = loaded.find(key);
    if (it != loaded.end())
    {
        return it->second;
    }
    std::shared_ptr<const Font> font;
    // With an error code the file check returns false for a missing or unreadable path instead of
    // throwing, and the fallback below takes over.
    std::error_code ec;
    // Only regular files: a pipe at the path would stall the read.
    if (host && std::filesystem::is_regular_file(*host, ec))
    {
        font = Font::load(host->string());
    }
    if (!font)
    {
        Log::error(format_text(
            "UiTheme: the face %s does not load, so its texts use the engine's default face.", path));
        font = Theme::fallback().default_font();
    }
    // The fallback is stored under the same key, even when it is null. A bad file is therefore
    // tried and logged once, and a file put there later is not picked up while the key stays the
    // same.
    loaded.emplace(key, font);
    return font;
}

std::shared_ptr<const Font> UiTheme::display() { return face(DISPLAY_PATH); }

std::shared_ptr<const Font> UiTheme::display_semi() { return face(DISPLAY_SEMI_PATH); }

std::shared_ptr<const Font> UiTheme::text() { return face(TEXT_PATH); }

std::shared_ptr<const Font> UiTheme::text_semi() { return face(TEXT_SEMI_PATH); }

std::array<std::string, 4> UiTheme::all_paths()
{
    return {DISPLAY_PATH, DISPLAY_SEMI_PATH, TEXT_PATH, TEXT_SEMI_PATH};
}

std::unique_ptr<Label> UiTheme::label(std::shared_ptr<const Font> font, int size, glm::vec4 colour,
                                      int outline)
{
    auto l = std::make_unique<Label>();
    l->add_theme_font_override("font", std::move(font));
    l->set_font_size(size);
    l->set_font_color(colour);
    // An outline of 0 or less leaves the label's outline settings untouched.
    if (outline > 0)
    {
        l->set_outline(outline, OUTLINE);
    }
    return l;
}

StyleBox UiTheme::button_box(glm::vec4 background)
{
    StyleBox box = StyleBox::flat(background);
    box.border_width = Sides::all(BUTTON_BORDER_PX);
    box.border_color = AMBER;
    box.corner_radius = Corners::all(BUTTON_RADIUS_PX);
    // Only the side margins are set here; top and bottom keep what flat gives them.
    box.content_margin.left = BUTTON_MARGIN_PX;
    box.content_margin.right = BUTTON_MARGIN_PX;
    return box;
}

std::unique_ptr<Button> UiTheme::button(const std::string& caption)
{
    auto b = std::make_unique<Button>("Button", caption);
    b->add_theme_font_override("font", display_semi());
    b->add_theme_font_size_override("font_size", SIZE_BUTTON);
    b->add_theme_color_override("font_color", WHITE);
    for (const char* state :
         {"font_hover_color", "font_pressed_color", "font_hover_pressed_color", "font_focus_color"})
    {
        b->add_theme_color_override(state, AMBER);
    }
    // A disabled button keeps the resting box with dim text, which still clears the contrast floor.
    b->add_theme_color_override("font_disabled_color", DIM);
    b->add_theme_style_override("normal", button_box(BUTTON_NORMAL));
    b->add_theme_style_override("disabled", button_box(BUTTON_NORMAL));
    b->add_theme_style_override("pressed", button_box(BUTTON_PRESSED));
    b->add_theme_style_override("hover", button_box(BUTTON_HOVER));
    // Focus reuses the hover box and the amber text, so a button reached without a pointer is
    // marked just as a hovered one is.
    b->add_theme_style_override("focus", button_box(BUTTON_HOVER));
    b->set_custom_minimum_size(glm::vec2(BUTTON_MIN_WIDTH_PX, static_cast<float>(MIN_TOUCH_PX)));
    return b;
}

std::unique_ptr<TextureRect> UiTheme::shade(bool from_top, float px, float alpha)
{
    Image image(SHADE_TEXTURE_WIDTH, SHADE_TEXTURE_HEIGHT);
    for (int y = 0; y < SHADE_TEXTURE_HEIGHT; ++y)
    {
        // Row 0 is the strip's top: the dark end for a top strip, the clear end for a bottom one.
        const float k = static_cast<float>(y) / static_cast<float>(SHADE_TEXTURE_HEIGHT - 1);
        // k runs from 0 in row 0 to exactly 1 in row 255, since it divides by the height less one.
        // With alpha 0.6 a top strip fades from 0.6 to 0 and a bottom strip rises from 0 to 0.6,
        // so the clear end is fully clear.
        const float a = alpha * (from_top ? 1.0F - k : k);
        for (int x = 0; x < SHADE_TEXTURE_WIDTH; ++x)
        {
            image.set_pixel(x, y, glm::vec4(SHADE.r, SHADE.g, SHADE.b, a));
        }
    }
    auto texture = Texture::from_image(std::move(image));
    texture->mipmaps = false;
    // With repeat on, filtering at the strip's ends could blend the dark row into the clear one
    // and leave a faint line.
    texture->repeat = false;
    auto strip = std::make_unique<TextureRect>("Shade");
    strip->set_texture(std::move(texture));
    strip->set_stretch(TextureRect::Stretch::SCALE);
    strip->set_ignore_texture_size(true);
    strip->set_mouse_filter(Control::MouseFilter::IGNORE);
    if (from_top)
    {
        strip->set_anchors(0.0F, 0.0F, 1.0F, 0.0F);
        strip->set_offsets(0.0F, 0.0F, 0.0F, px);
        strip->set_grow_vertical(Control::GrowDirection::END);
    }
    else
    {
        // Both vertical anchors sit on the parent's bottom edge and the top offset reaches up by
        // px: in a parent 2340 px high, a px of 300 covers y 2040 to 2340.
        strip->set_anchors(0.0F, 1.0F, 1.0F, 1.0F);
        strip->set_offsets(0.0F, -px, 0.0F, 0.0F);
        strip->set_grow_vertical(Control::GrowDirection::BEGIN);
    }
    return strip;
}

std::unique_ptr<ColorRect> UiTheme::scrim()
{
    auto s = std::make_unique<ColorRect>("Scrim", SCRIM);
    s->set_anchors_preset(Control::Preset::FULL_RECT);
    s->set_mouse_filter(Control::MouseFilter::STOP);
    return s;
}

} // namespace razebrook
