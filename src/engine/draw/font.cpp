// FreeType glyph loading, outline stroking and shelf-packed atlas pages.
#include "engine/draw/font.h"

#include "engine/platform/files.h"
#include "engine/platform/log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ft2build.h>
#include <iterator>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

namespace razebrook
{

namespace
{

// Turns font files into measured text and textured glyph quads. A loaded font keeps its file
// bytes, one FreeType face and its caches. Since the face holds a single current size, metrics,
// advances and glyphs all set the size before reading from it. Glyphs are rendered once into a CPU
// page chosen by size and outline, which marks the page dirty, and the texture is refreshed the
// next time the atlas is requested. Line layout decodes UTF-8 first, then places code points using
// the cached advances alone, so measuring text rasterises nothing into the pages.
constexpr int ATLAS_PX = 1024;

FT_Library lib(void* p) { return static_cast<FT_Library>(p); }

FT_Face face_of(void* p) { return static_cast<FT_Face>(p); }

// Copies a glyph bitmap into one channel of the page at (x, y), keeping the larger coverage.
void blit(Image& image, const FT_Bitmap& bitmap, int x, int y, int channel)
{
    auto& bytes = image.bytes();
    for (unsigned row = 0; row < bitmap.rows; ++row)
    {
        for (unsigned col = 0; col < bitmap.width; ++col)
        {
            const int px = x + static_cast<int>(col);
            const int py = y + static_cast<int>(row);
            if (px < 0 || py < 0 || px >= image.width() || py >= image.height())
            {
                continue;
            }
            // Rows are stepped by pitch, which can exceed the width because of padding. Pitch is
            // signed, hence the signed row index.
            const std::uint8_t v = bitmap.buffer[static_cast<std::ptrdiff_t>(row) * bitmap.pitch + col];
            // Four interleaved channels per pixel: in a 1024 wide page, pixel (3, 2) in channel 1
            // is byte (2 * 1024 + 3) * 4 + 1 = 8205.
            const std::size_t i = (static_cast<std::size_t>(py) * static_cast<std::size_t>(image.width()) +
                                   static_cast<std::size_t>(px)) *
                                      4U +
                                  static_cast<std::size_t>(channel);
            // The maximum lets the fill and the outline share a channel without the later copy
            // erasing the earlier one where they overlap.
            bytes[i] = std::max(bytes[i], v);
        }
    }
}

} // namespace

// The lead byte gives the number of continuation bytes, and each of those adds six bits. For
// example E2 82 AC starts with 2, becomes 0x82 after the second byte and 0x20AC after the third.
std::u32string utf8_decode(std::string_view text)
{
    std::u32string out;
    std::size_t i = 0;
    while (i < text.size())
    {
        const auto c = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t cp = 0;
        if (c < 0x80)
        {
            cp = c;
        }
        else if ((c & 0xE0U) == 0xC0U)
        {
            cp = c & 0x1FU;
            extra = 1;
        }
        else if ((c & 0xF0U) == 0xE0U)
        {
            cp = c & 0x0FU;
            extra = 2;
        }
        else if ((c & 0xF8U) == 0xF0U)
        {
            cp = c & 0x07U;
            extra = 3;
        }
        else
        {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // A sequence cut off by the end of the text yields a single U+FFFD and ends decoding, so
        // the loop below can't read past the view.
        if (i + static_cast<std::size_t>(extra) >= text.size())
        {
            out.push_back(U'\uFFFD');
            break;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k)
        {
            const auto cc = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((cc & 0xC0U) != 0x80U)
            {
                ok = false;
                break;
            }
            cp = (cp << 6U) | (cc & 0x3FU);
        }
        if (!ok)
        {
            out.push_back(U'\uFFFD');
            // Only the lead byte is skipped, so the byte that broke the sequence is decoded again
            // in its own right: C3 41 gives U+FFFD and then "A".
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1U;
    }
    return out;
}

Font::~Font()
{
    if (_face != nullptr)
    {
        // The face goes before its library, because closing the library also destroys the faces it
        // still owns. The file bytes are a member and outlive both calls.
        FT_Done_Face(face_of(_face));
    }
    if (_library != nullptr)
    {
        FT_Done_FreeType(lib(_library));
    }
}

// A face that has loaded, the system one included, is kept for the rest of the run. After a
// failure, the remembered path stops every later call from reading the files and logging again
// until the project root changes.
std::shared_ptr<Font> Font::default_face()
{
    static std::shared_ptr<Font> face;
    static std::string tried;
    if (face)
    {
        return face;
    }
    const std::string path = (Files::project_root() / DEFAULT_FACE_PATH).string();
    if (path == tried)
    {
        return face;
    }
    tried = path;
    face = load(path);
    if (!face)
    {
        face = load(SYSTEM_FACE_PATH);
    }
    if (!face)
    {
        Log::error(format_text("Font: neither %s nor %s loads as a font; text without a font of its own is "
                               "not drawn.",
                               path.c_str(), SYSTEM_FACE_PATH));
    }
    return face;
}

std::shared_ptr<Font> Font::load(const std::string& path, FontStatus* status)
{
    auto set = [status](FontStatus s)
    {
        if (status != nullptr)
        {
            *status = s;
        }
    };
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        set(FontStatus::MISSING);
        return nullptr;
    }
    // The constructor is private, so make_shared can't be used here.
    std::shared_ptr<Font> font(new Font());
    font->_data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    font->_path = path;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
    {
        set(FontStatus::UNDECODABLE);
        return nullptr;
    }
    // Stored before the face is opened, so that the destructor releases the library if opening
    // fails.
    font->_library = library;
    FT_Face face = nullptr;
    // FreeType reads from this buffer for as long as the face lives and makes no copy, so the
    // bytes must not be changed or freed before the face is closed.
    if (FT_New_Memory_Face(library, font->_data.data(), static_cast<FT_Long>(font->_data.size()), 0, &face) !=
        0)
    {
        set(FontStatus::UNDECODABLE);
        return nullptr;
    }
    font->_face = face;
    font->_family = face->family_name != nullptr ? face->family_name : "";
    font->_style = face->style_name != nullptr ? face->style_name : "";
    set(FontStatus::OK);
    return font;
}

void Font::set_size(int size_px) const
{
    const int size = std::max(size_px, 1);
    if (size != _current_size)
    {
        FT_Set_Pixel_Sizes(face_of(_face), 0, static_cast<FT_UInt>(size));
        _current_size = size;
    }
}

// Index 0 is the font's missing-glyph shape, so it means the character is not covered.
bool Font::has_char(char32_t c) const { return FT_Get_Char_Index(face_of(_face), c) != 0; }

Font::Metrics Font::metrics(int size_px) const
{
    set_size(size_px);
    const FT_Size_Metrics& m = face_of(_face)->size->metrics;
    // FreeType gives 26.6 fixed point, 64 units to a pixel, with descenders negative below the
    // baseline: -256 becomes a descent of 4.
    return Metrics{static_cast<float>(m.ascender) / 64.0F, -static_cast<float>(m.descender) / 64.0F,
                   static_cast<float>(m.height) / 64.0F};
}

float Font::advance(char32_t c, int size_px) const
{
    const auto key = std::make_pair(size_px, c);
    if (const auto it = _advances.find(key); it != _advances.end())
    {
        return it->second;
    }
    set_size(size_px);
    FT_Face face = face_of(_face);
    const float width = FT_Load_Char(face, c, FT_LOAD_DEFAULT) != 0
                            ? 0.0F
                            : static_cast<float>(face->glyph->advance.x) / 64.0F;
    // A failed load is stored as width 0 too, so it is not tried again.
    _advances.emplace(key, width);
    return width;
}

// With a wrap width of 0 only newlines break the text, so this is the width of the widest line.
float Font::string_width(std::string_view utf8, int size_px) const
{
    float width = 0.0F;
    for (const TextLine& line : layout_lines(*this, utf8, size_px, 0.0F))
    {
        width = std::max(width, line.width);
    }
    return width;
}

Font::Page& Font::page(int size_px, int outline_px) const
{
    // Map nodes don't move, so references to a page stay valid when other sizes are added.
    auto [it, fresh] = _pages.try_emplace({size_px, outline_px});
    if (fresh)
    {
        it->second.image = Image(ATLAS_PX, ATLAS_PX);
        it->second.texture = std::make_shared<Texture>(it->second.image);
        it->second.texture->mipmaps = false;
        it->second.texture->repeat = false;
        it->second.texture->srgb = false;
    }
    return it->second;
}

// Glyphs rasterised after this call stay in the CPU image until the next one, so ask for a run's
// glyphs first and its atlas afterwards. Several new glyphs then cost one texture update.
std::shared_ptr<Texture> Font::atlas(int size_px, int outline_px) const
{
    Page& p = page(size_px, outline_px);
    if (p.dirty)
    {
        p.texture->set_image(p.image);
        p.dirty = false;
    }
    return p.texture;
}

Font::Glyph Font::glyph(char32_t c, int size_px, int outline_px) const
{
    Page& p = page(size_px, outline_px);
    const auto known = p.glyphs.find(c);
    if (known != p.glyphs.end())
    {
        return known->second;
    }
    Glyph g;
    set_size(size_px);
    FT_Face face = face_of(_face);
    if (FT_Load_Char(face, c, FT_LOAD_DEFAULT) != 0)
    {
        // Failures are cached as invalid glyphs, which keeps later draws from repeating the load.
        p.glyphs[c] = g;
        return g;
    }
    g.advance = static_cast<float>(face->glyph->advance.x) / 64.0F;
    FT_Glyph fill = nullptr;
    if (FT_Get_Glyph(face->glyph, &fill) != 0)
    {
        p.glyphs[c] = g;
        return g;
    }
    FT_Glyph outline = nullptr;
    if (outline_px > 0 && fill->format == FT_GLYPH_FORMAT_OUTLINE && FT_Glyph_Copy(fill, &outline) == 0)
    {
        FT_Stroker stroker = nullptr;
        if (FT_Stroker_New(lib(_library), &stroker) == 0)
        {
            // The radius is in 1/64 pixel, so 32 per unit is half a pixel: an outline of 4 gives
            // 128, or 2 pixels on each side of the contour.
            FT_Stroker_Set(stroker, static_cast<FT_Fixed>(outline_px) * 32, FT_STROKER_LINECAP_ROUND,
                           FT_STROKER_LINEJOIN_ROUND, 0);
            FT_Glyph_Stroke(&outline, stroker, 1);
            FT_Stroker_Done(stroker);
        }
        FT_Glyph_To_Bitmap(&outline, FT_RENDER_MODE_NORMAL, nullptr, 1);
    }
    FT_Glyph_To_Bitmap(&fill, FT_RENDER_MODE_NORMAL, nullptr, 1);
    auto* fill_bitmap = reinterpret_cast<FT_BitmapGlyph>(fill);
    auto* outline_bitmap = outline != nullptr ? reinterpret_cast<FT_BitmapGlyph>(outline) : nullptr;
    // The cell covers the fill and the outline; offsets are relative to the pen on the baseline.
    int left = fill_bitmap->left;
    int top = fill_bitmap->top;
    int right = left + static_cast<int>(fill_bitmap->bitmap.width);
    int bottom = top - static_cast<int>(fill_bitmap->bitmap.rows);
    // Bitmap tops count upwards from the baseline. A fill at left 1, top 10, sized 6 x 10, with an
    // outline at left -1, top 12, sized 10 x 14, gives a 10 x 14 cell with the fill 2 pixels in
    // from its left and top.
    if (outline_bitmap != nullptr)
    {
        left = std::min(left, outline_bitmap->left);
        top = std::max(top, outline_bitmap->top);
        right = std::max(right, outline_bitmap->left + static_cast<int>(outline_bitmap->bitmap.width));
        bottom = std::min(bottom, outline_bitmap->top - static_cast<int>(outline_bitmap->bitmap.rows));
    }
    const int w = right - left;
    const int h = top - bottom;
    // A glyph without ink, such as a space, takes no atlas room and stays invalid, but keeps its
    // advance.
    if (w > 0 && h > 0)
    {
        // Cells fill shelves from left to right with a one pixel gap, which keeps filtering from
        // picking up a neighbour. A new shelf starts below the tallest cell of the last: from y 1
        // with height 20 it starts at 22.
        if (p.cursor_x + w + 1 > ATLAS_PX)
        {
            p.cursor_x = 1;
            p.cursor_y += p.row_height + 1;
            p.row_height = 0;
        }
        if (p.cursor_y + h + 1 > ATLAS_PX)
        {
            Log::error(format_text("Font: the glyph atlas of %s at %d px is full; a glyph is left out.",
                                   _family.c_str(), size_px));
        }
        else
        {
            const int x = p.cursor_x;
            const int y = p.cursor_y;
            blit(p.image, fill_bitmap->bitmap, x + fill_bitmap->left - left, y + top - fill_bitmap->top, 0);
            // The stroke is a band along the contour, so the fill is added to the second channel
            // to make the outlined shape solid.
            blit(p.image, fill_bitmap->bitmap, x + fill_bitmap->left - left, y + top - fill_bitmap->top, 1);
            if (outline_bitmap != nullptr)
            {
                blit(p.image, outline_bitmap->bitmap, x + outline_bitmap->left - left,
                     y + top - outline_bitmap->top, 1);
            }
            p.cursor_x += w + 1;
            p.row_height = std::max(p.row_height, h);
            p.dirty = true;
            g.valid = true;
            // Flipped from FreeType's upward y to the y-down offset of the quad.
            g.offset = glm::vec2(static_cast<float>(left), -static_cast<float>(top));
            g.size = glm::vec2(static_cast<float>(w), static_cast<float>(h));
            g.uv0 = glm::vec2(static_cast<float>(x), static_cast<float>(y)) / static_cast<float>(ATLAS_PX);
            g.uv1 = glm::vec2(static_cast<float>(x + w), static_cast<float>(y + h)) /
                    static_cast<float>(ATLAS_PX);
        }
    }
    FT_Done_Glyph(fill);
    if (outline != nullptr)
    {
        FT_Done_Glyph(outline);
    }
    p.glyphs[c] = g;
    return g;
}

std::vector<TextLine> layout_lines(const Font& font, std::string_view text, int size_px, float wrap_width_px)
{
    std::vector<TextLine> lines;
    const std::u32string chars = utf8_decode(text);
    // Starting with one paragraph means empty text still gives one empty line, and "a\n" gives
    // two.
    std::vector<std::u32string> paragraphs(1);
    for (const char32_t c : chars)
    {
        if (c == U'\n')
        {
            paragraphs.emplace_back();
        }
        else if (c != U'\r')
        {
            paragraphs.back().push_back(c);
        }
    }
    for (const std::u32string& para : paragraphs)
    {
        TextLine line;
        float pen = 0.0F;
        std::size_t i = 0;
        while (i <= para.size())
        {
            // One word and the spaces after it.
            std::size_t end = i;
            while (end < para.size() && para[end] != U' ')
            {
                ++end;
            }
            float word_width = 0.0F;
            for (std::size_t k = i; k < end; ++k)
            {
                word_width += font.advance(para[k], size_px);
            }
            // Requiring a pen above 0 avoids an empty line before a word that is too wide. At
            // width 100, a 40 pixel word at pen 70 would reach 110 and moves down.
            if (wrap_width_px > 0.0F && pen > 0.0F && pen + word_width > wrap_width_px)
            {
                lines.push_back(std::move(line));
                line = TextLine{};
                pen = 0.0F;
            }
            for (std::size_t k = i; k < end; ++k)
            {
                const float adv = font.advance(para[k], size_px);
                // Only words wider than a whole line are split. At width 50, four letters of 20
                // pixels become two lines of two, and a letter wider than the limit still gets a
                // line to itself.
                if (wrap_width_px > 0.0F && pen > 0.0F && pen + adv > wrap_width_px &&
                    word_width > wrap_width_px)
                {
                    lines.push_back(std::move(line));
                    // Moving a line out leaves its old width behind, so it has to be reset.
                    line = TextLine{};
                    pen = 0.0F;
                }
                line.glyphs.push_back(GlyphPlacement{para[k], glm::vec2(pen, 0.0F)});
                pen += adv;
                // Only letters update the width, so spaces at the end of a line don't count
                // towards it.
                line.width = pen;
            }
            if (end >= para.size())
            {
                break;
            }
            // The space: kept inside a line, dropped where the line breaks.
            const float space = font.advance(U' ', size_px);
            if (!(wrap_width_px > 0.0F && pen + space > wrap_width_px))
            {
                line.glyphs.push_back(GlyphPlacement{U' ', glm::vec2(pen, 0.0F)});
                pen += space;
            }
            i = end + 1;
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

} // namespace razebrook
