// A font file read with FreeType: family name, glyph coverage, metrics and text widths at a pixel size,
// and glyph atlases kept as CPU images (red: the glyph, green: the glyph with its outline) that the
// renderer uploads when they change. Also the UTF-8 decoder and the line layout with word wrapping.
#pragma once

#include "engine/draw/texture.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace razebrook
{

enum class [[nodiscard]] FontStatus{
    OK,
    MISSING,
    UNDECODABLE,
};

// Code points of a UTF-8 text; malformed bytes become U+FFFD.
[[nodiscard]] std::u32string utf8_decode(std::string_view text);

class Font
{
  public:
    struct Metrics
    {
        float ascent = 0.0F;  // above the baseline, pixels
        float descent = 0.0F; // below the baseline, pixels (positive)
        float height = 0.0F;  // line to line
    };
    struct Glyph
    {
        bool valid = false;
        glm::vec2 offset{0.0F}; // from the pen on the baseline to the quad's top-left corner (y down)
        glm::vec2 size{0.0F};   // pixels
        glm::vec2 uv0{0.0F};
        glm::vec2 uv1{0.0F};
        float advance = 0.0F;
    };

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    static std::shared_ptr<Font> load(const std::string& path, FontStatus* status = nullptr);

    // The project's text face, under the UI's fallback theme and every 3D text that names no face of its own:
    // loaded at first use from the project folder, the system's face when that is missing, none (with a log
    // line) when both are. Tried again when the project folder moved since a failed try.
    [[nodiscard]] static std::shared_ptr<Font> default_face();
    static constexpr const char* DEFAULT_FACE_PATH = "assets/fonts/Barlow/Barlow-Regular.ttf";
    // Desktop runs outside the project folder still get a face.
    static constexpr const char* SYSTEM_FACE_PATH = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    [[nodiscard]] const std::string& family_name() const { return _family; }
    [[nodiscard]] const std::string& style_name() const { return _style; }
    [[nodiscard]] const std::string& path() const { return _path; }
    [[nodiscard]] bool has_char(char32_t c) const;
    [[nodiscard]] Metrics metrics(int size_px) const;
    [[nodiscard]] float advance(char32_t c, int size_px) const;
    [[nodiscard]] float string_width(std::string_view utf8, int size_px) const;

    // The glyph's quad in the atlas of (size, outline), rasterised on first use.
    [[nodiscard]] Glyph glyph(char32_t c, int size_px, int outline_px) const;
    // The atlas texture of (size, outline); glyphs asked for later are added to it.
    [[nodiscard]] std::shared_ptr<Texture> atlas(int size_px, int outline_px) const;

  private:
    struct Page
    {
        std::shared_ptr<Texture> texture;
        Image image;
        int cursor_x = 1;
        int cursor_y = 1;
        int row_height = 0;
        std::map<char32_t, Glyph> glyphs;
        bool dirty = false;
    };

    Font() = default;
    void set_size(int size_px) const;
    Page& page(int size_px, int outline_px) const;

    std::vector<std::uint8_t> _data;
    void* _library = nullptr; // FT_Library
    void* _face = nullptr;    // FT_Face
    std::string _family;
    std::string _style;
    std::string _path;
    mutable int _current_size = 0;
    mutable std::map<std::pair<int, int>, Page> _pages;
    // Advances already read, by (size, code point): laying out a long list of wrapped labels asks for the
    // same few letters thousands of times, and FreeType loads the glyph on every ask.
    mutable std::map<std::pair<int, char32_t>, float> _advances;
};

struct GlyphPlacement
{
    char32_t codepoint = 0;
    glm::vec2 pen{0.0F}; // on the baseline, pixels from the line's left end
};

struct TextLine
{
    std::vector<GlyphPlacement> glyphs;
    float width = 0.0F;
};

// Lines of `text` at `size_px`: breaks at "\n", and with `wrap_width_px` above 0 between words (a word
// wider than the width is broken between letters). Pens run along each line from x = 0.
[[nodiscard]] std::vector<TextLine> layout_lines(const Font& font, std::string_view text, int size_px,
                                                 float wrap_width_px);

} // namespace razebrook
