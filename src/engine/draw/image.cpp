// Image pixels, resampling and the PNG, JPEG, HDR and EXR codecs (stb and tinyexr).
#include "engine/draw/image.h"

#include "engine/platform/atomic_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stb_image.h>
#include <stb_image_write.h>
#include <system_error>
#include <tinyexr.h>

namespace razebrook
{

namespace
{

// Maps 0..1 to 0..255, clamping first so that the cast cannot wrap. It rounds to the nearest
// value: 0.5 gives 127.5 and then 128. Because of the rounding, a byte read through pixel and
// written back through set_pixel keeps its value.
std::uint8_t to_byte(float v)
{
    const float c = std::clamp(v, 0.0F, 1.0F);
    return static_cast<std::uint8_t>(std::lround(c * 255.0F));
}

// Writes `bytes` whole through a temp file of its own (flushed, synced, renamed over); false leaves an older
// file as it was.
bool write_whole(const std::string& path, const std::uint8_t* bytes, std::size_t size)
{
    AtomicFile file;
    // The && chain fixes the order and stops at the first failure, so commit runs only after a
    // complete write.
    return file.open(path) == FileStatus::OK &&
           file.write(std::string_view(reinterpret_cast<const char*>(bytes), size)) &&
           file.commit() == FileStatus::OK;
}

// Callback for stb's writers, which may deliver a file in several pieces; each call therefore
// appends. The context pointer must be a std::vector<std::uint8_t>, as passed by encode_png and
// save_hdr.
void append_bytes(void* context, void* data, int size)
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* begin = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), begin, begin + size);
}

} // namespace

const char* image_status_name(ImageStatus status)
{
    switch (status)
    {
    case ImageStatus::OK:
        return "ok";
    case ImageStatus::MISSING:
        return "missing";
    case ImageStatus::UNDECODABLE:
        return "undecodable";
    case ImageStatus::EMPTY:
        return "empty";
    case ImageStatus::UNWRITABLE:
        return "unwritable";
    }
    // Reached only for a value that has no case above.
    return "unknown";
}

// Negative sizes become zero, giving an empty image. Only the vector that belongs to the format is
// filled, with zeros, and the other stays empty, so every access has to branch on the format.
Image::Image(int width, int height, Format format)
    : _width(std::max(width, 0)), _height(std::max(height, 0)), _format(format)
{
    // The casts come before the multiplication because 30000 * 30000 * 4 is 3.6 billion, more than
    // a 32-bit int can hold.
    const std::size_t count = static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height) * 4U;
    if (_format == Format::RGBA8)
    {
        _bytes.assign(count, 0);
    }
    else
    {
        _floats.assign(count, 0.0F);
    }
}

// Reads a pixel as four floats in either format, bytes being divided by 255, so 51 reads as 0.2.
// Coordinates outside the image give transparent black, so a caller that wants edge pixels
// repeated must clamp them itself.
glm::vec4 Image::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= _width || y >= _height)
    {
        return glm::vec4(0.0F);
    }
    const std::size_t i = index(x, y);
    if (_format == Format::RGBA8)
    {
        return glm::vec4(_bytes[i], _bytes[i + 1], _bytes[i + 2], _bytes[i + 3]) / 255.0F;
    }
    return glm::vec4(_floats[i], _floats[i + 1], _floats[i + 2], _floats[i + 3]);
}

// Writes outside the image are ignored. RGBA8 clamps each channel to 0..1, while the float format
// stores values as given, including those above 1.
void Image::set_pixel(int x, int y, glm::vec4 rgba)
{
    if (x < 0 || y < 0 || x >= _width || y >= _height)
    {
        return;
    }
    const std::size_t i = index(x, y);
    for (int c = 0; c < 4; ++c)
    {
        const auto ci = i + static_cast<std::size_t>(c);
        if (_format == Format::RGBA8)
        {
            _bytes[ci] = to_byte(rgba[c]);
        }
        else
        {
            _floats[ci] = rgba[c];
        }
    }
}

void Image::fill(glm::vec4 rgba)
{
    for (int y = 0; y < _height; ++y)
    {
        for (int x = 0; x < _width; ++x)
        {
            set_pixel(x, y, rgba);
        }
    }
}

// Returns the part of the rectangle that lies inside the image, so the result can be smaller than
// asked. On an image 10 wide, x = -2 with width 5 covers columns 0 to 2 and gives a width of 3. A
// rectangle wholly outside gives an empty image.
Image Image::cropped(int x, int y, int width, int height) const
{
    const int x0 = std::clamp(x, 0, _width);
    const int y0 = std::clamp(y, 0, _height);
    // The right edge is computed from the unclamped x; using x0 would shift the rectangle when it
    // starts left of the image, not cut it.
    const int x1 = std::clamp(x + std::max(width, 0), 0, _width);
    const int y1 = std::clamp(y + std::max(height, 0), 0, _height);
    Image out(x1 - x0, y1 - y0, _format);
    for (int row = y0; row < y1; ++row)
    {
        for (int col = x0; col < x1; ++col)
        {
            const std::size_t from = index(col, row);
            const std::size_t to = out.index(col - x0, row - y0);
            if (_format == Format::RGBA8)
            {
                // The stored channels are copied directly, so cropping causes no rounding or
                // clamping.
                std::copy_n(_bytes.begin() + static_cast<std::ptrdiff_t>(from), 4,
                            out._bytes.begin() + static_cast<std::ptrdiff_t>(to));
            }
            else
            {
                std::copy_n(_floats.begin() + static_cast<std::ptrdiff_t>(from), 4,
                            out._floats.begin() + static_cast<std::ptrdiff_t>(to));
            }
        }
    }
    return out;
}

// Scales to the given size, averaging source areas if either axis shrinks and interpolating
// between neighbours otherwise. The format is kept.
Image Image::resized(int width, int height) const
{
    Image out(width, height, _format);
    // A zero or negative target size makes out empty, so this return also protects the divisions
    // below. An empty source gives an image of zeros.
    if (is_empty() || out.is_empty())
    {
        return out;
    }
    // Source pixels per destination pixel: above 1 the axis shrinks, below 1 it grows.
    const float sx = static_cast<float>(_width) / static_cast<float>(width);
    const float sy = static_cast<float>(_height) / static_cast<float>(height);
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            glm::vec4 sum(0.0F);
            if (sx > 1.0F || sy > 1.0F)
            {
                // Area average over the source pixels the destination pixel covers.
                const float fx0 = static_cast<float>(x) * sx;
                const float fy0 = static_cast<float>(y) * sy;
                // An axis that is not shrinking still gets a window one source pixel wide, so the
                // average always has some extent there.
                const float fx1 = fx0 + std::max(sx, 1.0F);
                const float fy1 = fy0 + std::max(sy, 1.0F);
                float weight = 0.0F;
                for (int j = static_cast<int>(fy0); j < static_cast<int>(std::ceil(fy1)) && j < _height; ++j)
                {
                    // The weight is the length of overlap between the window and pixel j. Going
                    // from 5 rows to 2, sy is 2.5 and row 1 covers 2.5 to 5, so source row 2
                    // weighs 0.5 and rows 3 and 4 weigh 1 each.
                    const float wy =
                        std::min(fy1, static_cast<float>(j + 1)) - std::max(fy0, static_cast<float>(j));
                    for (int i = static_cast<int>(fx0); i < static_cast<int>(std::ceil(fx1)) && i < _width;
                         ++i)
                    {
                        const float wx =
                            std::min(fx1, static_cast<float>(i + 1)) - std::max(fx0, static_cast<float>(i));
                        const float w = wx * wy;
                        if (w > 0.0F)
                        {
                            sum += pixel(i, j) * w;
                            weight += w;
                        }
                    }
                }
                // Dividing by the weight actually gathered keeps the brightness right where the
                // window was cut off at the image border.
                out.set_pixel(x, y, weight > 0.0F ? sum / weight : sum);
                continue;
            }
            // Sampling is aligned on pixel centres, hence the two halves. From 2 columns to 4, sx
            // is 0.5 and x = 1 maps to 1.5 * 0.5 - 0.5 = 0.25, which is three quarters of column 0
            // and one quarter of column 1. For x = 0 the result is -0.25, clamped to 0.
            const float fx =
                std::clamp((static_cast<float>(x) + 0.5F) * sx - 0.5F, 0.0F, static_cast<float>(_width - 1));
            const float fy =
                std::clamp((static_cast<float>(y) + 0.5F) * sy - 0.5F, 0.0F, static_cast<float>(_height - 1));
            const int x0 = static_cast<int>(fx);
            const int y0 = static_cast<int>(fy);
            // The neighbour is held at the last column, because pixel returns transparent black
            // beyond it and would fade the border.
            const int x1 = std::min(x0 + 1, _width - 1);
            const int y1 = std::min(y0 + 1, _height - 1);
            const float tx = fx - static_cast<float>(x0);
            const float ty = fy - static_cast<float>(y0);
            const glm::vec4 top = glm::mix(pixel(x0, y0), pixel(x1, y0), tx);
            const glm::vec4 bottom = glm::mix(pixel(x0, y1), pixel(x1, y1), tx);
            out.set_pixel(x, y, glm::mix(top, bottom, ty));
        }
    }
    return out;
}

// Converts by way of pixel and set_pixel, with no colour curve applied. Going to RGBA8 loses
// values outside 0..1 and rounds the rest to 256 steps.
Image Image::converted(Format format) const
{
    if (format == _format)
    {
        return *this;
    }
    Image out(_width, _height, format);
    for (int y = 0; y < _height; ++y)
    {
        for (int x = 0; x < _width; ++x)
        {
            out.set_pixel(x, y, pixel(x, y));
        }
    }
    return out;
}

// Averages blocks of two by two pixels. Sizes round down but never below 1: a width of 5 gives 2,
// and column 4 is not sampled. An empty image gives one transparent black pixel.
Image Image::halved() const
{
    const int w = std::max(_width / 2, 1);
    const int h = std::max(_height / 2, 1);
    Image out(w, h, _format);
    for (int y = 0; y < h; ++y)
    {
        for (int x = 0; x < w; ++x)
        {
            glm::vec4 sum(0.0F);
            float n = 0.0F;
            for (int j = 0; j < 2; ++j)
            {
                for (int i = 0; i < 2; ++i)
                {
                    const int sx = x * 2 + i;
                    const int sy = y * 2 + j;
                    // This matters when a side is only 1 long: the missing neighbour is left out
                    // and n counts the real samples, so a 1 by 4 image averages two pixels per
                    // result.
                    if (sx < _width && sy < _height)
                    {
                        sum += pixel(sx, sy);
                        n += 1.0F;
                    }
                }
            }
            // The lower limit of 1 avoids dividing zero by zero when no source pixel was found.
            out.set_pixel(x, y, sum / std::max(n, 1.0F));
        }
    }
    return out;
}

ImageStatus Image::load(const std::string& path, Image& out)
{
    std::error_code ec;
    // This overload reports errors through ec and does not throw. A path whose status cannot be
    // determined counts as not existing in the test below.
    const std::filesystem::file_status kind = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(kind))
    {
        return ImageStatus::MISSING;
    }
    // A folder, pipe or device is no image; a pipe would also block the reader until someone writes.
    if (!std::filesystem::is_regular_file(kind))
    {
        return ImageStatus::UNDECODABLE;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        // The file passed the checks above but did not open. If it is still there, it is
        // unreadable; if it has vanished in the meantime, it is missing.
        return std::filesystem::exists(path, ec) ? ImageStatus::UNDECODABLE : ImageStatus::MISSING;
    }
    const std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
    return decode(data.data(), data.size(), out);
}

// Chooses the decoder from the content alone, never from a file name: EXR first, then HDR, then
// stb's 8-bit formats. EXR and HDR give float images, the rest RGBA8. The out image is assigned
// only on success.
ImageStatus Image::decode(const std::uint8_t* data, std::size_t size, Image& out)
{
    // stb takes the length as an int, so larger data is refused before the cast.
    if (data == nullptr || size == 0 || size > static_cast<std::size_t>(INT32_MAX))
    {
        return ImageStatus::UNDECODABLE;
    }
    const int length = static_cast<int>(size);
    // These four bytes open an EXR file, which stb does not read, so such data goes to tinyexr.
    if (size >= 4 && data[0] == 0x76 && data[1] == 0x2F && data[2] == 0x31 && data[3] == 0x01)
    {
        float* rgba = nullptr;
        int w = 0;
        int h = 0;
        const char* err = nullptr;
        if (LoadEXRFromMemory(&rgba, &w, &h, data, size, &err) != TINYEXR_SUCCESS || rgba == nullptr)
        {
            if (err != nullptr)
            {
                // tinyexr allocates the message, so it must be released with the library's own
                // function.
                FreeEXRErrorMessage(err);
            }
            return ImageStatus::UNDECODABLE;
        }
        Image image(w, h, Format::RGBAF);
        // LoadEXRFromMemory returns four floats per pixel, exactly the size the constructor gave
        // _floats. The buffer is malloc memory owned by this function, hence the free below.
        std::copy_n(rgba, image._floats.size(), image._floats.begin());
        std::free(rgba);
        out = std::move(image);
        return ImageStatus::OK;
    }
    int w = 0;
    int h = 0;
    int channels = 0;
    // The test has to come before the 8-bit load, because stb would also accept HDR data there and
    // squeeze it into bytes.
    if (stbi_is_hdr_from_memory(data, length) != 0)
    {
        // Asking for 4 channels makes stb fill in the ones a file lacks, so the result matches the
        // image layout whatever channels reports.
        float* pixels = stbi_loadf_from_memory(data, length, &w, &h, &channels, 4);
        if (pixels == nullptr)
        {
            return ImageStatus::UNDECODABLE;
        }
        Image image(w, h, Format::RGBAF);
        std::copy_n(pixels, image._floats.size(), image._floats.begin());
        stbi_image_free(pixels);
        out = std::move(image);
        return ImageStatus::OK;
    }
    unsigned char* pixels = stbi_load_from_memory(data, length, &w, &h, &channels, 4);
    if (pixels == nullptr)
    {
        return ImageStatus::UNDECODABLE;
    }
    Image image(w, h, Format::RGBA8);
    std::copy_n(pixels, image._bytes.size(), image._bytes.begin());
    stbi_image_free(pixels);
    out = std::move(image);
    return ImageStatus::OK;
}

// Returns a complete PNG in memory, or an empty vector for an empty image or a failed encode.
// Float images are converted first, so values outside 0..1 are clamped.
std::vector<std::uint8_t> Image::encode_png() const
{
    std::vector<std::uint8_t> file;
    if (is_empty())
    {
        return file;
    }
    const Image rgba8 = converted(Format::RGBA8);
    if (stbi_write_png_to_func(append_bytes, &file, _width, _height, 4, rgba8._bytes.data(), _width * 4) == 0)
    {
        file.clear();
    }
    return file;
}

ImageStatus Image::save_png(const std::string& path) const
{
    // Tested here as well because encode_png answers an empty image and a failure alike, and the
    // two need different statuses.
    if (is_empty())
    {
        return ImageStatus::EMPTY;
    }
    const std::vector<std::uint8_t> file = encode_png();
    if (file.empty() || !write_whole(path, file.data(), file.size()))
    {
        return ImageStatus::UNWRITABLE;
    }
    return ImageStatus::OK;
}

ImageStatus Image::save_hdr(const std::string& path) const
{
    if (is_empty())
    {
        return ImageStatus::EMPTY;
    }
    const Image linear = converted(Format::RGBAF);
    const std::size_t count = static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height);
    std::vector<float> rgb(count * 3U);
    for (std::size_t p = 0; p < count; ++p)
    {
        for (std::size_t c = 0; c < 3U; ++c)
        {
            // Alpha is dropped, since the HDR format stores colour only: the source advances four
            // floats per pixel and the target three.
            rgb[p * 3U + c] = linear._floats[p * 4U + c];
        }
    }
    std::vector<std::uint8_t> file;
    if (stbi_write_hdr_to_func(append_bytes, &file, _width, _height, 3, rgb.data()) == 0 || file.empty() ||
        !write_whole(path, file.data(), file.size()))
    {
        return ImageStatus::UNWRITABLE;
    }
    return ImageStatus::OK;
}

// Writes the image as 32-bit float EXR with ZIP compression, assembled in memory by tinyexr and
// then written whole. Without alpha the file has three channels.
ImageStatus Image::save_exr(const std::string& path, bool with_alpha) const
{
    if (is_empty())
    {
        return ImageStatus::EMPTY;
    }
    const Image linear = converted(Format::RGBAF);
    const int channels = with_alpha ? 4 : 3;
    const std::size_t count = static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height);
    // EXR stores planes; readers expect the channels named in alphabetical order (A, B, G, R).
    std::vector<std::vector<float>> planes(static_cast<std::size_t>(channels), std::vector<float>(count));
    const int order[4] = {3, 2, 1, 0}; // plane k holds source channel order[k] (A, B, G, R)
    // Without alpha, first skips the A entry in both order and names. Plane 0 then takes order[1]
    // = 2, which is blue, and is named names[1], "B".
    const int first = with_alpha ? 0 : 1;
    for (std::size_t p = 0; p < count; ++p)
    {
        for (int k = first; k < 4; ++k)
        {
            planes[static_cast<std::size_t>(k - first)][p] =
                linear._floats[p * 4U + static_cast<std::size_t>(order[k])];
        }
    }
    std::vector<float*> pointers;
    for (auto& plane : planes)
    {
        // tinyexr takes an array of plane pointers, so planes must not be resized from here until
        // the save call is done.
        pointers.push_back(plane.data());
    }
    EXRHeader header;
    // The init calls clear the structures, so fields not set below have defined values.
    InitEXRHeader(&header);
    EXRImage image;
    InitEXRImage(&image);
    image.num_channels = channels;
    image.images = reinterpret_cast<unsigned char**>(pointers.data());
    image.width = _width;
    image.height = _height;
    std::vector<EXRChannelInfo> infos(static_cast<std::size_t>(channels));
    const char* names[4] = {"A", "B", "G", "R"};
    std::vector<int> pixel_types(static_cast<std::size_t>(channels), TINYEXR_PIXELTYPE_FLOAT);
    for (int k = 0; k < channels; ++k)
    {
        // Names follow the same shift by first as the planes; out of step, colours would be stored
        // under the wrong channel.
        std::snprintf(infos[static_cast<std::size_t>(k)].name, sizeof(infos[0].name), "%s", names[k + first]);
    }
    header.num_channels = channels;
    // The header only borrows these arrays from local vectors, which free them on return. Passing
    // the header to tinyexr's own free function would release them a second time.
    header.channels = infos.data();
    header.pixel_types = pixel_types.data();
    // The first array describes the type in memory and this one the type in the file; sharing it
    // stores full floats without reduction to half precision.
    header.requested_pixel_types = pixel_types.data();
    header.compression_type = TINYEXR_COMPRESSIONTYPE_ZIP;
    unsigned char* memory = nullptr;
    const char* err = nullptr;
    const std::size_t size = SaveEXRImageToMemory(&image, &header, &memory, &err);
    if (err != nullptr)
    {
        FreeEXRErrorMessage(err);
    }
    if (size == 0 || memory == nullptr)
    {
        std::free(memory);
        return ImageStatus::UNWRITABLE;
    }
    const bool written = write_whole(path, memory, size);
    // The encoded bytes belong to this function and are released whether or not the write
    // succeeded, which is why the result is kept in a variable first.
    std::free(memory);
    return written ? ImageStatus::OK : ImageStatus::UNWRITABLE;
}

} // namespace razebrook
