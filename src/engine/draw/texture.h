// A texture as a CPU image plus sampling settings; the renderer uploads it on first use and again after
// `mark_changed`. Float images become half-float textures (linear light), 8-bit ones sRGB or linear data.
#pragma once

#include "engine/draw/image.h"
#include "engine/draw/resource.h"

#include <memory>
#include <string>

namespace razebrook
{

class Texture : public Resource
{
  public:
    Texture() = default;
    explicit Texture(Image image) : _image(std::move(image)) {}

    // Loads an image file (PNG, JPEG, HDR, EXR); nullptr and the status when it does not load.
    static std::shared_ptr<Texture> load(const std::string& path, ImageStatus* status = nullptr);
    static std::shared_ptr<Texture> from_image(Image image);

    [[nodiscard]] const Image& image() const { return _image; }
    // Replaces the pixels; the GPU copy follows before the next draw.
    void set_image(Image image)
    {
        _image = std::move(image);
        mark_changed();
    }

    bool mipmaps = true;
    bool filter_linear = true;
    bool repeat = true;
    // Largest anisotropy asked for; the renderer uses it where the extension is present.
    float anisotropy = 8.0F;
    // 8-bit colour images hold sRGB values (decoded when sampled); normal maps and data hold linear values.
    bool srgb = true;

  private:
    Image _image;
};

} // namespace razebrook
