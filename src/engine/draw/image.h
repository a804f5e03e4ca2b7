// Images made and read on the CPU: 8-bit or float RGBA pixels with access, crop and resampling, loaded
// from PNG, JPEG, Radiance HDR and EXR files and written as PNG, EXR or Radiance HDR. Rows run from the top
// down.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace razebrook
{

enum class [[nodiscard]] ImageStatus{
    OK,
    MISSING,     // no file at the path
    UNDECODABLE, // the file is there but is no image the loaders know
    EMPTY,       // nothing to write: the image has no pixels
    UNWRITABLE,  // the encoder or the file system refused; an older file is left as it was
};

[[nodiscard]] const char* image_status_name(ImageStatus status);

class Image
{
  public:
    enum class Format
    {
        RGBA8, // 8 bits per channel, sRGB-encoded colour as stored in PNG and JPEG
        RGBAF, // 32-bit float per channel, linear colour as stored in HDR and EXR
    };

    Image() = default;
    // A black, fully transparent image.
    Image(int width, int height, Format format = Format::RGBA8);

    bool operator==(const Image&) const = default;

    [[nodiscard]] int width() const { return _width; }
    [[nodiscard]] int height() const { return _height; }
    [[nodiscard]] Format format() const { return _format; }
    [[nodiscard]] bool is_empty() const { return _width <= 0 || _height <= 0; }

    // Channel values 0..1 for 8-bit images, unbounded for float ones. Outside the image: zero, and writes
    // are ignored.
    [[nodiscard]] glm::vec4 pixel(int x, int y) const;
    void set_pixel(int x, int y, glm::vec4 rgba);
    void fill(glm::vec4 rgba);

    // The part inside (x, y, width, height), clipped to the image.
    [[nodiscard]] Image cropped(int x, int y, int width, int height) const;
    // Resampled to a new size: area averages where it shrinks, bilinear where it grows.
    [[nodiscard]] Image resized(int width, int height) const;
    // The same pixels in another format (8-bit values are rounded and clamped to 0..1).
    [[nodiscard]] Image converted(Format format) const;
    // Half the size in each direction (at least 1), each pixel the mean of up to four.
    [[nodiscard]] Image halved() const;

    [[nodiscard]] const std::vector<std::uint8_t>& bytes() const { return _bytes; }
    [[nodiscard]] std::vector<std::uint8_t>& bytes() { return _bytes; }
    [[nodiscard]] const std::vector<float>& floats() const { return _floats; }
    [[nodiscard]] std::vector<float>& floats() { return _floats; }

    // Reads PNG, JPEG (8-bit) or Radiance HDR and EXR (float) by content; the status says why it failed.
    static ImageStatus load(const std::string& path, Image& out);
    static ImageStatus decode(const std::uint8_t* data, std::size_t size, Image& out);

    // Writes the whole file (temporary file, then rename). PNG stores 8-bit RGBA; EXR stores float RGB
    // or RGBA (`with_alpha`) at full precision.
    [[nodiscard]] ImageStatus save_png(const std::string& path) const;
    [[nodiscard]] ImageStatus save_exr(const std::string& path, bool with_alpha = false) const;
    // Radiance HDR (RGBE, run-length encoded): linear RGB with 8-bit mantissas and a shared exponent.
    [[nodiscard]] ImageStatus save_hdr(const std::string& path) const;
    // The PNG file's bytes, empty when encoding failed.
    [[nodiscard]] std::vector<std::uint8_t> encode_png() const;

  private:
    [[nodiscard]] std::size_t index(int x, int y) const
    {
        return (static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) +
                static_cast<std::size_t>(x)) *
               4U;
    }

    int _width = 0;
    int _height = 0;
    Format _format = Format::RGBA8;
    std::vector<std::uint8_t> _bytes;
    std::vector<float> _floats;
};

} // namespace razebrook
