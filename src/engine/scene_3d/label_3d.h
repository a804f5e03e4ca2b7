// A node that shows a 3D text (font, size, pixel size, outline, colours, depth test, wrapping) in the XY
// plane of its frame, centred on it.
#pragma once

#include "engine/draw/text_3d.h"
#include "engine/scene_3d/visual_instance_3d.h"

#include <memory>

namespace razebrook
{

class Label3D : public VisualInstance3D
{
  public:
    Label3D() : VisualInstance3D("Label3D"), _text(std::make_shared<Text3D>()) {}
    explicit Label3D(std::string name) : VisualInstance3D(std::move(name)), _text(std::make_shared<Text3D>())
    {
    }

    // The description the renderer draws; its setters change the text.
    [[nodiscard]] Text3D& text() { return *_text; }
    [[nodiscard]] const Text3D& text() const { return *_text; }
    [[nodiscard]] const std::shared_ptr<Text3D>& text_resource() const { return _text; }
    void set_layers(std::uint32_t layers) { _layers = layers; }
    [[nodiscard]] std::uint32_t layers() const { return _layers; }

    [[nodiscard]] std::int64_t draw_calls() const override;
    [[nodiscard]] std::int64_t primitive_count() const override;

  private:
    std::shared_ptr<Text3D> _text;
    std::uint32_t _layers = 1;
};

} // namespace razebrook
