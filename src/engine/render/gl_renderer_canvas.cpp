// The GL renderer's 2D pass: the canvas layers' draw lists as batches, in layer order, with their clips.
#include "engine/draw/draw_list.h"
#include "engine/render/canvas_geometry.h"
#include "engine/render/gl_renderer_internal.h"

#include <algorithm>

namespace razebrook
{

// Draws the 2D layers over whatever the bound framebuffer already holds. The layers are sorted,
// tessellated into one shared vertex array, uploaded in one go and drawn batch by batch, each with
// its own texture and clip. The caller must have bound the target and set its viewport; this pass
// sets its own blend, depth and cull state.
void GlRenderer::Impl::draw_canvas(const RenderFrame& frame)
{
    std::vector<const CanvasDraw*> layers;
    for (const CanvasDraw& c : frame.canvas)
    {
        if (c.list)
        {
            layers.push_back(&c);
        }
    }
    if (layers.empty())
    {
        return;
    }
    // Stable, so layers with equal numbers keep the order they have in the frame.
    std::stable_sort(layers.begin(), layers.end(),
                     [](const CanvasDraw* a, const CanvasDraw* b) { return a->layer < b->layer; });
    CanvasGeometry geometry;
    for (const CanvasDraw* c : layers)
    {
        tessellate(*c->list, c->transform, frame.size, geometry);
    }
    if (geometry.batches.empty())
    {
        return;
    }
    Program* p = canvas();
    if (p == nullptr)
    {
        return;
    }
    glUseProgram(p->id);
    glUniform2f(p->loc("u_size"), static_cast<float>(frame.size.x), static_cast<float>(frame.size.y));
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage builds up: 0.5 drawn over 0.5 gives 0.5 + 0.5 *
    // 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(canvas_vao);
    glBindBuffer(GL_ARRAY_BUFFER, canvas_vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(geometry.vertices.size() * sizeof(CanvasVertex)),
                 geometry.vertices.data(), GL_STREAM_DRAW);
    for (const CanvasBatch& b : geometry.batches)
    {
        const GpuTexture* t = gpu_texture(b.texture);
        bind_texture(UNIT_ALBEDO, t != nullptr ? t->id : white_tex);
        // The texture is tested first because a batch may have none.
        const bool encode =
            b.texture && (b.texture->srgb || b.texture->image().format() == Image::Format::RGBAF);
        glUniform1i(p->loc("u_encode_srgb"), encode ? 1 : 0);
        if (b.scissor)
        {
            const glm::ivec4 s = *b.scissor;
            glEnable(GL_SCISSOR_TEST);
            // Clips count y from the top but GL counts from the bottom: in a 600-pixel frame, a
            // clip at y 100 with height 50 starts at 450. Negative sizes become 0, since GL
            // rejects them.
            glScissor(s.x, frame.size.y - (s.y + s.w), std::max(s.z, 0), std::max(s.w, 0));
        }
        else
        {
            glDisable(GL_SCISSOR_TEST);
        }
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
        stats.draw_calls += 1;
        stats.primitives += static_cast<std::int64_t>(b.count / 3U);
    }
    // The scissor also limits glClear, so leaving it on would clip later clears.
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

} // namespace razebrook
