// A 3D text as a description: its string, font and size, how many scene units one text pixel spans,
// outline, colours, depth test and wrapping. The glyph quads (in the XY plane, centred on the origin,
// facing +z) are built on the CPU into a mesh over the font's glyph atlas.
#pragma once

#include "engine/draw/mesh.h"
#include "engine/draw/resource.h"
#include "engine/draw/texture.h"

#include <glm/glm.hpp>
#include <memory>
#include <string>

namespace razebrook
{

class Font;

class Text3D : public Resource
{
  public:
    Text3D() = default;

    void set_text(std::string text);
    [[nodiscard]] const std::string& text() const { return _text; }
    void set_font(std::shared_ptr<const Font> font);
    [[nodiscard]] const std::shared_ptr<const Font>& font() const { return _font; }
    void set_font_size(int size_px);
    [[nodiscard]] int font_size() const { return _font_size; }
    // Scene units per text pixel.
    void set_pixel_size(float size);
    [[nodiscard]] float pixel_size() const { return _pixel_size; }
    void set_outline_size(int size_px);
    [[nodiscard]] int outline_size() const { return _outline_size; }
    // Wrapping width in text pixels, 0 for none; lines break between words where they can.
    void set_width(float width_px);
    [[nodiscard]] float width() const { return _width; }

    // Colours (sRGB with alpha) are read at every draw and need no rebuild.
    glm::vec4 modulate{1.0F};
    glm::vec4 outline_modulate{0.0F, 0.0F, 0.0F, 1.0F};
    // false: drawn over everything in front of it.
    bool depth_test = true;

    // The quads: positions in scene units, UVs into `atlas()`. Rebuilt when the text or its look changed.
    [[nodiscard]] std::shared_ptr<Mesh> mesh() const;
    [[nodiscard]] std::shared_ptr<Texture> atlas() const;
    // Lines after wrapping.
    [[nodiscard]] int line_count() const;

  private:
    void rebuild() const;

    std::string _text;
    std::shared_ptr<const Font> _font;
    int _font_size = 32;
    float _pixel_size = 0.005F;
    int _outline_size = 12;
    float _width = 0.0F;

    mutable std::shared_ptr<Mesh> _mesh;
    mutable std::shared_ptr<Texture> _atlas;
    mutable int _lines = 0;
    mutable std::uint64_t _built_version = 0;
};

} // namespace razebrook
