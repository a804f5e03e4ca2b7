// 3D text: glyph quads laid out with the font's line layout, centred on the node.
#include "engine/draw/text_3d.h"

#include "engine/draw/font.h"

#include <algorithm>

namespace razebrook
{

// Turns a string into a mesh of textured quads, lazily: the setters only store a value and raise
// the version, and the getters for the mesh, atlas and line count each call the rebuild, which
// does work only when the version has moved. The results are mutable members so that const getters
// can refresh them. Unlike the other setters, the one for the text raises the version only for a
// different string.
void Text3D::set_text(std::string text)
{
    if (text != _text)
    {
        _text = std::move(text);
        mark_changed();
    }
}

void Text3D::set_font(std::shared_ptr<const Font> font)
{
    _font = std::move(font);
    mark_changed();
}

void Text3D::set_font_size(int size_px)
{
    _font_size = std::max(size_px, 1);
    mark_changed();
}

void Text3D::set_pixel_size(float size)
{
    _pixel_size = size;
    mark_changed();
}

void Text3D::set_outline_size(int size_px)
{
    _outline_size = std::max(size_px, 0);
    mark_changed();
}

void Text3D::set_width(float width_px)
{
    _width = std::max(width_px, 0.0F);
    mark_changed();
}

std::shared_ptr<Mesh> Text3D::mesh() const
{
    rebuild();
    return _mesh;
}

std::shared_ptr<Texture> Text3D::atlas() const
{
    rebuild();
    return _atlas;
}

int Text3D::line_count() const
{
    rebuild();
    return _lines;
}

void Text3D::rebuild() const
{
    if (_mesh && _built_version == version())
    {
        return;
    }
    // Recorded before the font check, so a build that finds no font is cached too, as an empty
    // mesh with no atlas and zero lines, until the version moves again.
    _built_version = version();
    // A new mesh is made for each build, so holders of the earlier one keep its old quads.
    _mesh = std::make_shared<Mesh>();
    _atlas.reset();
    _lines = 0;
    // A text that names no face is drawn in the engine's default face.
    const std::shared_ptr<const Font> font = _font ? _font : Font::default_face();
    if (!font)
    {
        return;
    }
    const std::vector<TextLine> lines = layout_lines(*font, _text, _font_size, _width);
    _lines = static_cast<int>(lines.size());
    const Font::Metrics m = font->metrics(_font_size);
    const float block_h = m.height * static_cast<float>(lines.size());
    MeshSurface s;
    // Two lines of height 40 and ascent 30 make a block of 80, so the baselines fall at -10 and
    // 30.
    float baseline = -block_h * 0.5F + m.ascent; // pixels, y down, from the block's centre
    for (const TextLine& line : lines)
    {
        const float left = -line.width * 0.5F;
        for (const GlyphPlacement& gp : line.glyphs)
        {
            const Font::Glyph g = font->glyph(gp.codepoint, _font_size, _outline_size);
            if (!g.valid)
            {
                continue;
            }
            const glm::vec2 tl = glm::vec2(left + gp.pen.x, baseline) + g.offset;
            const glm::vec2 br = tl + g.size;
            const auto base = static_cast<std::uint32_t>(s.positions.size());
            // Pixels are y down; the scene is y up.
            s.positions.emplace_back(tl.x * _pixel_size, -br.y * _pixel_size, 0.0F);
            s.positions.emplace_back(br.x * _pixel_size, -br.y * _pixel_size, 0.0F);
            s.positions.emplace_back(br.x * _pixel_size, -tl.y * _pixel_size, 0.0F);
            s.positions.emplace_back(tl.x * _pixel_size, -tl.y * _pixel_size, 0.0F);
            // UVs follow the corner order of the positions, bottom left first: the bottom corners
            // take uv1.y and the top ones uv0.y.
            s.uvs.emplace_back(g.uv0.x, g.uv1.y);
            s.uvs.emplace_back(g.uv1.x, g.uv1.y);
            s.uvs.emplace_back(g.uv1.x, g.uv0.y);
            s.uvs.emplace_back(g.uv0.x, g.uv0.y);
            s.normals.insert(s.normals.end(), 4, glm::vec3(0, 0, 1));
            // Both triangles share the diagonal from corner 0 to corner 2 and, with a positive
            // pixel size, run counter-clockwise seen from +z.
            s.indices.insert(s.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
        baseline += m.height;
    }
    if (!s.positions.empty())
    {
        _mesh->add_surface(std::move(s));
    }
    _atlas = font->atlas(_font_size, _outline_size);
}

} // namespace razebrook
