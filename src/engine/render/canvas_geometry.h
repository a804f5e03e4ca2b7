// Turns 2D draw lists into triangles on the CPU: shapes with a one-pixel anti-aliased fringe, textured
// quads and glyph quads, batched by texture and clip rectangle. The GL renderer uploads the result as is.
#pragma once

#include "engine/draw/texture.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <vector>

namespace razebrook
{

class DrawList;

struct CanvasVertex
{
    glm::vec2 position{0.0F}; // viewport pixels, y down
    glm::vec2 uv{0.0F};
    glm::vec4 color{1.0F};
    // 0: texture colour (white for shapes); 1: glyph coverage from red; 2: outline coverage from green.
    float mode = 0.0F;
};

struct CanvasBatch
{
    std::shared_ptr<const Texture> texture; // none: plain white
    std::optional<glm::ivec4> scissor;      // x, y, width, height in viewport pixels, y down
    std::uint32_t first = 0;
    std::uint32_t count = 0;
};

struct CanvasGeometry
{
    std::vector<CanvasVertex> vertices;
    std::vector<CanvasBatch> batches;

    [[nodiscard]] std::int64_t triangle_count() const
    {
        return static_cast<std::int64_t>(vertices.size() / 3U);
    }
};

// Appends the triangles of `list`, placed by `to_viewport` (canvas pixels to viewport pixels).
void tessellate(const DrawList& list, const glm::mat3& to_viewport, glm::ivec2 viewport_size,
                CanvasGeometry& out);

// Triangles of a simple polygon (either winding) as index triples; empty for fewer than three points.
[[nodiscard]] std::vector<std::uint32_t> triangulate(const std::vector<glm::vec2>& points);

} // namespace razebrook
