// A texture shown in a rectangle: stretched, or scaled to fit with its aspect kept and centred. It asks
// for the texture's size unless told to ignore it.
#pragma once

#include "engine/ui/control.h"

#include <memory>

namespace razebrook
{

class Texture;

class TextureRect : public Control
{
  public:
    enum class Stretch
    {
        SCALE,                // fill the rectangle
        KEEP_ASPECT_CENTERED, // as large as fits, aspect kept, centred
        KEEP_CENTERED,        // its own size, centred
    };

    explicit TextureRect(std::string name = "TextureRect") : Control(std::move(name))
    {
        set_mouse_filter(MouseFilter::PASS);
    }

    void set_texture(std::shared_ptr<const Texture> texture) { _texture = std::move(texture); }
    [[nodiscard]] const std::shared_ptr<const Texture>& texture() const { return _texture; }
    void set_stretch(Stretch stretch) { _stretch = stretch; }
    [[nodiscard]] Stretch stretch() const { return _stretch; }
    // true: the minimum size is the custom one only, not the texture's.
    void set_ignore_texture_size(bool ignore) { _ignore_size = ignore; }
    [[nodiscard]] bool ignores_texture_size() const { return _ignore_size; }

    [[nodiscard]] glm::vec2 texture_size() const;
    // Where the texture is drawn inside the control.
    [[nodiscard]] Rect2 drawn_rect() const;

    [[nodiscard]] std::string theme_type() const override { return "TextureRect"; }
    [[nodiscard]] glm::vec2 minimum_size() const override
    {
        return _ignore_size ? glm::vec2(0.0F) : texture_size();
    }
    void draw(DrawList& list) override;
    [[nodiscard]] bool draws_something() const override { return _texture != nullptr; }

  private:
    std::shared_ptr<const Texture> _texture;
    Stretch _stretch = Stretch::SCALE;
    bool _ignore_size = false;
};

} // namespace razebrook
