// The GL renderer's glow: a bright pass, blurred both ways, laid over the picture as it is scaled.

#include "engine/render/gl_renderer_internal.h"

#include <algorithm>

namespace razebrook
{

// Turns the 3D picture into the viewport's final picture with glow added. Bright areas go into the
// first of two quarter-size textures, are blurred across into the second and back down into the
// first, and are then combined with the source at full viewport size. All three programs are
// fetched before any state changes, so a false return leaves the target untouched for the caller.
bool GlRenderer::Impl::composite_with_glow(Target& t, GLuint source_tex, const Environment& env)
{
    Program* bright = glow_program("bright");
    Program* blur = glow_program("blur");
    Program* composite = glow_program("composite");
    if (bright == nullptr || blur == nullptr || composite == nullptr)
    {
        return false;
    }
    // A 1920 x 1080 scene gives 480 x 270; a side under 4 pixels divides to 0 and is raised to 1.
    const glm::ivec2 gs = glm::max(t.scene_size / 4, glm::ivec2(1));
    // Starts at 0 x 0, so the first call always builds the pair, and deleting names of 0 does
    // nothing. glTexStorage2D fixes a texture's size, so a resize needs new textures.
    if (t.glow_size != gs)
    {
        glDeleteTextures(2, t.glow_tex.data());
        glDeleteFramebuffers(2, t.glow_fbo.data());
        glGenTextures(2, t.glow_tex.data());
        glGenFramebuffers(2, t.glow_fbo.data());
        for (int i = 0; i < 2; ++i)
        {
            glBindTexture(GL_TEXTURE_2D, t.glow_tex[static_cast<std::size_t>(i)]);
            glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, gs.x, gs.y);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            // Clamping stops the blur from pulling in colour from the opposite edge.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glBindFramebuffer(GL_FRAMEBUFFER, t.glow_fbo[static_cast<std::size_t>(i)]);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                                   t.glow_tex[static_cast<std::size_t>(i)], 0);
        }
        t.glow_size = gs;
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glBindVertexArray(empty_vao);
    auto pass = [this](Program& p, GLuint fbo, glm::ivec2 size, GLuint input, glm::vec2 step)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glViewport(0, 0, size.x, size.y);
        glUseProgram(p.id);
        glUniform2f(p.loc("u_step"), step.x, step.y);
        bind_texture(0, input);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        stats.draw_calls += 1;
        stats.primitives += 1;
    };
    const glm::vec2 texel = 1.0F / glm::vec2(t.scene_size);
    // A uniform goes to the program in use and stays stored in it, so it survives pass() selecting
    // the same program again.
    glUseProgram(bright->id);
    glUniform1f(bright->loc("u_threshold"), std::clamp(env.glow_threshold, 0.0F, 0.99F));
    pass(*bright, t.glow_fbo[0], gs, source_tex, texel);
    const glm::vec2 glow_texel = 1.0F / glm::vec2(gs);
    // Each blur reads one texture and writes the other, since sampling a texture while drawing
    // into it is undefined. Two passes bring the result back to glow_tex[0].
    pass(*blur, t.glow_fbo[1], gs, t.glow_tex[0], glm::vec2(glow_texel.x, 0.0F));
    pass(*blur, t.glow_fbo[0], gs, t.glow_tex[1], glm::vec2(0.0F, glow_texel.y));
    glUseProgram(composite->id);
    glUniform1f(composite->loc("u_intensity"), std::max(env.glow_intensity, 0.0F));
    // pass() only binds unit 0, so the blurred glow is put on unit 1 beforehand.
    bind_texture(1, t.glow_tex[0]);
    pass(*composite, t.final_fbo, t.size, source_tex, glm::vec2(0.0F));
    // Keeps the glow texture from staying bound for sampling when it is next drawn into.
    bind_texture(1, 0);
    glBindVertexArray(0);
    return true;
}

} // namespace razebrook
