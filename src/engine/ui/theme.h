// A theme: fonts, colours, sizes, constants, style boxes and icons looked up by control type and item name
// ("Button", "font_hover_color"). Controls ask their own overrides first, then the themes of their ancestors,
// then the fallback theme. All of it is plain data that tests and the screen checker read back.
#pragma once

#include "engine/draw/font.h"
#include "engine/ui/style_box.h"

#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace razebrook
{

class Texture;

class Theme
{
  public:
    using Key = std::pair<std::string, std::string>; // control type, item name

    void set_color(const std::string& type, const std::string& name, glm::vec4 color);
    void set_constant(const std::string& type, const std::string& name, float value);
    void set_font_size(const std::string& type, const std::string& name, int size_px);
    void set_font(const std::string& type, const std::string& name, std::shared_ptr<const Font> font);
    void set_style(const std::string& type, const std::string& name, StyleBox style);
    void set_icon(const std::string& type, const std::string& name, std::shared_ptr<const Texture> icon);

    [[nodiscard]] std::optional<glm::vec4> color(const std::string& type, const std::string& name) const;
    [[nodiscard]] std::optional<float> constant(const std::string& type, const std::string& name) const;
    [[nodiscard]] std::optional<int> font_size(const std::string& type, const std::string& name) const;
    [[nodiscard]] std::shared_ptr<const Font> font(const std::string& type, const std::string& name) const;
    [[nodiscard]] std::optional<StyleBox> style(const std::string& type, const std::string& name) const;
    [[nodiscard]] std::shared_ptr<const Texture> icon(const std::string& type, const std::string& name) const;

    // Used by every type when it has no item of its own.
    void set_default_font(std::shared_ptr<const Font> font) { _default_font = std::move(font); }
    [[nodiscard]] const std::shared_ptr<const Font>& default_font() const { return _default_font; }
    void set_default_font_size(int size_px) { _default_font_size = size_px; }
    [[nodiscard]] std::optional<int> default_font_size() const { return _default_font_size; }

    // The engine's own look, under every other theme. Its font is the engine's default face
    // (Font::default_face).
    [[nodiscard]] static Theme& fallback();
    static constexpr const char* FALLBACK_FONT_PATH = Font::DEFAULT_FACE_PATH;
    static constexpr int FALLBACK_FONT_SIZE_PX = 16;
    static constexpr const char* SYSTEM_FONT_PATH = Font::SYSTEM_FACE_PATH;

  private:
    std::map<Key, glm::vec4> _colors;
    std::map<Key, float> _constants;
    std::map<Key, int> _font_sizes;
    std::map<Key, std::shared_ptr<const Font>> _fonts;
    std::map<Key, StyleBox> _styles;
    std::map<Key, std::shared_ptr<const Texture>> _icons;
    std::shared_ptr<const Font> _default_font;
    std::optional<int> _default_font_size;
};

} // namespace razebrook
