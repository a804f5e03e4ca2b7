// Shared helpers of the render tests: one off-screen GL ES context for the test program, image facts
// (centroids and mean colours of matching pixels) and writing each picture into the build folder.
#pragma once

#include "engine/draw/image.h"
#include "engine/render/gl_context.h"
#include "engine/render/gl_renderer.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>

namespace razebrook::test
{

// The context and renderer live for the whole test program; made on first use.
inline GlRenderer* shared_renderer()
{
    static std::unique_ptr<GlContext> context;
    static std::unique_ptr<GlRenderer> renderer;
    static bool tried = false;
    if (!tried)
    {
        tried = true;
        std::string error;
        context = GlContext::create_offscreen(&error);
        if (context)
        {
            renderer = std::make_unique<GlRenderer>();
        }
        else
        {
            ADD_FAILURE() << "no off-screen GL ES context: " << error;
        }
    }
    return renderer && renderer->ready() ? renderer.get() : nullptr;
}

inline std::string save_picture(const Image& image, const std::string& name)
{
    const std::filesystem::path dir = std::filesystem::path(RAZEBROOK_BUILD_DIR) / "render_tests";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::string path = (dir / (name + ".png")).string();
    EXPECT_EQ(image.save_png(path), ImageStatus::OK) << path;
    return path;
}

// Centroid of the pixels for which `match` holds, or none.
inline std::optional<glm::vec2> centroid(const Image& image, const std::function<bool(glm::vec4)>& match)
{
    glm::dvec2 sum(0.0);
    double n = 0.0;
    for (int y = 0; y < image.height(); ++y)
    {
        for (int x = 0; x < image.width(); ++x)
        {
            if (match(image.pixel(x, y)))
            {
                sum += glm::dvec2(x + 0.5, y + 0.5);
                n += 1.0;
            }
        }
    }
    if (n == 0.0)
    {
        return std::nullopt;
    }
    return glm::vec2(sum / n);
}

inline int count_pixels(const Image& image, const std::function<bool(glm::vec4)>& match)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
    {
        for (int x = 0; x < image.width(); ++x)
        {
            n += match(image.pixel(x, y)) ? 1 : 0;
        }
    }
    return n;
}

inline float luminance(glm::vec4 c) { return 0.2126F * c.r + 0.7152F * c.g + 0.0722F * c.b; }

// Mean colour of a small square around (x, y).
inline glm::vec4 mean_around(const Image& image, int x, int y, int radius = 1)
{
    glm::vec4 sum(0.0F);
    float n = 0.0F;
    for (int j = y - radius; j <= y + radius; ++j)
    {
        for (int i = x - radius; i <= x + radius; ++i)
        {
            if (i >= 0 && j >= 0 && i < image.width() && j < image.height())
            {
                sum += image.pixel(i, j);
                n += 1.0F;
            }
        }
    }
    return n > 0.0F ? sum / n : sum;
}

} // namespace razebrook::test
