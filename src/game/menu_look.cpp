// The game's menu look and the capitals node.
#include "game/menu_look.h"

#include "engine/draw/font.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/build_stamp.h"
#include "game/ui_theme.h"

#include <optional>

namespace razebrook
{

namespace
{

// UTF-8 of one code point (the engine decodes but has no encoder).
void append_utf8(std::string& out, char32_t c)
{
    const auto byte = [&out](std::uint32_t v) { out.push_back(static_cast<char>(v)); };
    const auto v = static_cast<std::uint32_t>(c);
    if (v < 0x80U)
    {
        byte(v);
    }
    else if (v < 0x800U)
    {
        byte(0xC0U | (v >> 6U));
        byte(0x80U | (v & 0x3FU));
    }
    else if (v < 0x10000U)
    {
        byte(0xE0U | (v >> 12U));
        byte(0x80U | ((v >> 6U) & 0x3FU));
        byte(0x80U | (v & 0x3FU));
    }
    else
    {
        byte(0xF0U | (v >> 18U));
        byte(0x80U | ((v >> 12U) & 0x3FU));
        byte(0x80U | ((v >> 6U) & 0x3FU));
        byte(0x80U | (v & 0x3FU));
    }
}

// The code points of a text encoded again with a-z upper-cased; `size_hint` bytes reserved.
std::string upper_of(const std::u32string& points, std::size_t size_hint)
{
    std::string out;
    out.reserve(size_hint);
    for (char32_t c : points)
    {
        append_utf8(out, c >= U'a' && c <= U'z' ? c - U'a' + U'A' : c);
    }
    return out;
}

// The capitals of a short text, or none when it is long or already reads in capitals.
std::optional<std::string> capitals_of(const std::string& text)
{
    const std::u32string points = utf8_decode(text); // decoded once for both the length and the capitals
    if (points.size() > MenuLook::Caps::LONGEST)
    {
        return std::nullopt;
    }
    std::string up = upper_of(points, text.size());
    if (up == text)
    {
        return std::nullopt;
    }
    return up;
}

} // namespace

std::shared_ptr<MenuTheme> MenuLook::make(float scrim_alpha)
{
    auto look = std::make_shared<MenuTheme>();
    look->display_font = UiTheme::display();
    look->text_font = UiTheme::display_semi();
    look->button_style = MenuTheme::ButtonStyle::OUTLINE;
    look->accent = UiTheme::PLANT;
    look->on_accent = ON_ACCENT;
    look->surface = SURFACE;
    look->raised = RAISED;
    look->text = UiTheme::WHITE;
    look->muted = MUTED;
    look->danger = DANGER;
    look->scrim = glm::vec4(0.0F, 0.0F, 0.0F, scrim_alpha);
    look->corner_radius = CORNER_DP;
    return look;
}

std::string MenuLook::Caps::upper(std::string_view text) { return upper_of(utf8_decode(text), text.size()); }

std::size_t MenuLook::Caps::length(std::string_view text) { return utf8_decode(text).size(); }

void MenuLook::Caps::apply(Node& node)
{
    const std::string build_line = BuildStamp::line();
    node.walk(
        [&build_line](Node& n)
        {
            if (auto* button = dynamic_cast<Button*>(&n))
            {
                if (std::optional<std::string> up = capitals_of(button->text()))
                {
                    button->set_text(std::move(*up));
                }
            }
            else if (auto* label = dynamic_cast<Label*>(&n))
            {
                if (label->text() != build_line)
                {
                    if (std::optional<std::string> up = capitals_of(label->text()))
                    {
                        label->set_text(std::move(*up));
                    }
                }
            }
            return true;
        });
}

void MenuLook::Caps::process(double /*dt*/)
{
    ++_frames;
    if (_frames % EVERY_FRAMES != 0)
    {
        return;
    }
    if (Node* t = target.get())
    {
        apply(*t);
    }
}

} // namespace razebrook
