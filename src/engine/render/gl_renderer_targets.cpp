// The GL renderer's off-screen targets, one per viewport: made and resized as asked, freed, read back as
// images and copied to the window.

#include "engine/render/gl_renderer_internal.h"

#include <cstring>

namespace razebrook
{

// Builds each viewport's framebuffers on demand and keeps them in targets under the viewport's
// key. The scene has its own framebuffer, which may differ in size from the final one and may be
// multisampled; the final texture is what read_back and present use. A change of size or sample
// count frees everything but the timer queries and builds it again through free_target. All of it
// needs the GL context to be current, and building leaves framebuffer 0 bound.
GlRenderer::Impl::Target& GlRenderer::Impl::target(std::uint64_t key, glm::ivec2 size, glm::ivec2 scene_size,
                                                   int samples)
{
    // An unknown key gets a default entry here, which then fails the comparison below and is built
    // like a resized one.
    Target& t = targets[key];
    if (t.size == size && t.scene_size == scene_size && t.samples == samples)
    {
        return t;
    }
    const auto queries = t.queries;
    const bool had_queries = queries[0] != 0;
    // Query names survive a resize: zeroing them in the target makes free_target skip their
    // deletion, and the saved copy is put back afterwards.
    if (had_queries)
    {
        t.queries = {0, 0};
    }
    free_target(t);
    if (had_queries)
    {
        t.queries = queries;
    }
    else if (timer_queries)
    {
        glGenQueries(2, t.queries.data());
    }
    // These must be set after free_target, which resets the whole struct and would wipe them.
    t.size = size;
    t.scene_size = scene_size;
    t.samples = samples;
    auto color_texture = [](glm::ivec2 s)
    {
        GLuint tex = 0;
        glGenTextures(1, &tex);
        glBindTexture(GL_TEXTURE_2D, tex);
        glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, s.x, s.y);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        return tex;
    };
    t.final_tex = color_texture(size);
    glGenFramebuffers(1, &t.final_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.final_fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.final_tex, 0);

    glGenFramebuffers(1, &t.scene_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.scene_fbo);
    glGenRenderbuffers(1, &t.scene_depth_rb);
    glBindRenderbuffer(GL_RENDERBUFFER, t.scene_depth_rb);
    // Multisampled renderbuffers cannot be sampled by a shader, so this path adds a single-sample
    // texture of the same scene size to resolve into. Without multisampling the scene draws
    // straight into a texture and the resolve names stay unset.
    if (samples > 0)
    {
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, scene_size.x,
                                         scene_size.y);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.scene_depth_rb);
        glGenRenderbuffers(1, &t.scene_color_rb);
        glBindRenderbuffer(GL_RENDERBUFFER, t.scene_color_rb);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, scene_size.x, scene_size.y);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.scene_color_rb);
        t.resolve_tex = color_texture(scene_size);
        glGenFramebuffers(1, &t.resolve_fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, t.resolve_fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.resolve_tex, 0);
    }
    else
    {
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, scene_size.x, scene_size.y);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.scene_depth_rb);
        t.scene_color_tex = color_texture(scene_size);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.scene_color_tex, 0);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    {
        log_error("GlRenderer: a viewport's render target is incomplete; its picture will be wrong.");
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return t;
}

void GlRenderer::Impl::free_target(Target& t)
{
    // GL ignores the name 0 in these deletes, so the parts a target never made need no test.
    glDeleteFramebuffers(1, &t.final_fbo);
    glDeleteFramebuffers(1, &t.scene_fbo);
    glDeleteFramebuffers(1, &t.resolve_fbo);
    const GLuint texs[] = {t.final_tex, t.scene_color_tex, t.resolve_tex};
    glDeleteTextures(3, texs);
    const GLuint rbs[] = {t.scene_color_rb, t.scene_depth_rb};
    glDeleteRenderbuffers(2, rbs);
    if (t.queries[0] != 0)
    {
        glDeleteQueries(2, t.queries.data());
    }
    glDeleteTextures(2, t.glow_tex.data());
    glDeleteFramebuffers(2, t.glow_fbo.data());
    // Clearing the names keeps a later free or rebuild from deleting names that GL may have handed
    // out again.
    t = Target{};
}

Image GlRenderer::Impl::read_back(std::uint64_t key) const
{
    const auto found = targets.find(key);
    // An unready renderer, an unknown key or a target with no picture yet gives an empty image,
    // not an error.
    if (!ready || found == targets.end() || !found->second.has_picture)
    {
        return Image();
    }
    const Target& t = found->second;
    Image image(t.size.x, t.size.y, Image::Format::RGBA8);
    std::vector<std::uint8_t> rows(image.bytes().size());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, t.final_fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, t.size.x, t.size.y, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    const std::size_t stride = static_cast<std::size_t>(t.size.x) * 4U;
    // GL returns the bottom row first while the image stores the top row first, so rows are copied
    // in reverse. With a height of 4, image row 0 comes from read row 3 and image row 3 from read
    // row 0.
    for (int y = 0; y < t.size.y; ++y)
    {
        std::memcpy(image.bytes().data() + static_cast<std::size_t>(y) * stride,
                    rows.data() + static_cast<std::size_t>(t.size.y - 1 - y) * stride, stride);
    }
    return image;
}

void GlRenderer::Impl::present(std::uint64_t key, glm::ivec2 window_size)
{
    const auto found = targets.find(key);
    if (!ready || found == targets.end())
    {
        return;
    }
    const Target& t = found->second;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, t.final_fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The picture is stretched over the whole window with no regard for aspect ratio. Equal sizes
    // copy pixel for pixel, and other sizes are smoothed.
    glBlitFramebuffer(0, 0, t.size.x, t.size.y, 0, 0, window_size.x, window_size.y, GL_COLOR_BUFFER_BIT,
                      t.size == window_size ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

} // namespace razebrook
