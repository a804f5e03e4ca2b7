// Clearing and presenting through GL ES 3.
#include "engine/gl_clear_renderer.h"

#include "engine/viewport.h"

#include <GLES3/gl3.h>
#include <SDL.h>

namespace razebrook
{

RenderStats GlClearRenderer::render(Viewport& viewport)
{
    RenderStats stats = count(viewport);
    // Only the window's own viewport has a surface here; nested viewports are counted, not drawn.
    if (viewport.parent() == nullptr)
    {
        const RenderSettings& s = viewport.render_settings();
        glViewport(0, 0, viewport.size().x, viewport.size().y);
        glClearColor(s.clear_color[0], s.clear_color[1], s.clear_color[2], s.clear_color[3]);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        stats.draw_calls += 1;
    }
    viewport.set_render_stats(stats);
    return stats;
}

void GlClearRenderer::present() { SDL_GL_SwapWindow(_window); }

std::string GlClearRenderer::gl_version()
{
    const auto* text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return text == nullptr ? std::string("unknown") : std::string(text);
}

} // namespace razebrook
