// The GL renderer's shadow map: the depth atlas and the pass that draws each split's casters into its tile.
#include "engine/render/gl_renderer_internal.h"

namespace razebrook
{

// Keeps one depth texture as a row of square tiles, one per split, and refills it on each pass.
// shadow_pass works out the row's size from the plan, ensure_shadow_map rebuilds the texture and
// framebuffer only when that size changes, and each split is then drawn through the shared state
// in fu. set_shadow_sampling acts on whatever is bound to GL_TEXTURE_2D, so it must run after the
// bind.
void GlRenderer::Impl::set_shadow_sampling()
{
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
}

void GlRenderer::Impl::ensure_shadow_map(glm::ivec2 size)
{
    if (shadow_size == size && shadow_tex != 0)
    {
        return;
    }
    // Storage from glTexStorage2D cannot be resized, so a new size needs a new texture and
    // framebuffer.
    if (shadow_tex != 0)
    {
        glDeleteTextures(1, &shadow_tex);
        glDeleteFramebuffers(1, &shadow_fbo);
    }
    shadow_size = size;
    glGenTextures(1, &shadow_tex);
    glBindTexture(GL_TEXTURE_2D, shadow_tex);
    // 16-bit depth: the sun's box is at most a few hundred metres deep, and it halves the fill cost.
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_DEPTH_COMPONENT16, size.x, size.y);
    set_shadow_sampling();
    glGenFramebuffers(1, &shadow_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow_tex, 0);
    // There is no colour attachment, so colour output is switched off and only depth is kept.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::Impl::shadow_pass(const RenderFrame& frame, const FramePlan& plan)
{
    const int tile = plan.shadow_tile_px;
    // Two splits with 1024-pixel tiles need a 2048 by 1024 texture, and the second split's
    // viewport starts at x = 1024.
    ensure_shadow_map(glm::ivec2(tile * static_cast<int>(plan.splits.size()), tile));
    glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo);
    glViewport(0, 0, shadow_size.x, shadow_size.y);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5F, 2.0F);
    fu.depth_only = true;
    for (std::size_t s = 0; s < plan.splits.size(); ++s)
    {
        // Each split gets a new serial, as does whatever follows the pass, because view_proj or
        // depth_only has just changed.
        ++serial;
        glViewport(static_cast<GLint>(s) * tile, 0, tile, tile);
        fu.view_proj = plan.splits[s].view_projection;
        for (const PlanItem& item : plan.splits[s].casters)
        {
            draw_item(frame, item);
        }
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    fu.depth_only = false;
    ++serial;
}

} // namespace razebrook
