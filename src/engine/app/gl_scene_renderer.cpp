// Viewports through the GL renderer; the root viewport is copied to the window's back buffer.
#include "engine/app/gl_scene_renderer.h"

#include "engine/app/viewport_frame.h"
#include "engine/tree/viewport.h"

#include <SDL.h>
#include <algorithm>

namespace razebrook
{

namespace
{

// Packs the id into one number that keys the viewport's off-screen target: generation 2 and index
// 5 give 2 * 4294967296 + 5 = 8589934597. With the generation included, an id that reuses an index
// gets a key of its own.
std::uint64_t target_of(const Viewport& viewport)
{
    const NodeId id = viewport.id();
    return (static_cast<std::uint64_t>(id.generation) << 32U) | id.index;
}

} // namespace

// Works from stored ids rather than pointers, so the target's key can be rebuilt after the
// viewport itself is gone. The key must be packed exactly as in target_of.
void GlSceneRenderer::release_gone()
{
    for (auto it = _targets.begin(); it != _targets.end();)
    {
        if (NodeRegistry::resolve(*it) == nullptr)
        {
            _gl.release_target((static_cast<std::uint64_t>(it->generation) << 32U) | it->index);
            it = _targets.erase(it);
        }
        else
        {
            ++it;
        }
    }
}

RenderStats GlSceneRenderer::render(Viewport& viewport)
{
    if (viewport.parent() == nullptr)
    {
        // Tied to the parentless root, which render_all draws once a frame, so the sweep isn't
        // repeated for each nested viewport.
        release_gone();
    }
    if (std::find(_targets.begin(), _targets.end(), viewport.id()) == _targets.end())
    {
        _targets.push_back(viewport.id());
    }
    const RenderFrame frame = build_frame(viewport);
    _last = _gl.render(target_of(viewport), frame);
    RenderStats stats;
    stats.draw_calls = _last.draw_calls;
    stats.objects = _last.objects;
    stats.primitives = _last.primitives;
    stats.pipeline_compilations = _last.compilations.total();
    stats.compilations_canvas = _last.compilations.canvas;
    stats.compilations_mesh = _last.compilations.mesh;
    stats.compilations_surface = _last.compilations.surface;
    stats.compilations_draw = _last.compilations.draw;
    stats.compilations_specialization = _last.compilations.specialization;
    stats.cpu_ms = _last.cpu_ms;
    stats.gpu_ms = _last.gpu_ms;
    viewport.set_render_stats(stats);
    // Without a window there is no back buffer to fill. The size is asked again each time, so the
    // copy follows a resize.
    if (viewport.parent() == nullptr && _window != nullptr)
    {
        int w = 0;
        int h = 0;
        SDL_GL_GetDrawableSize(_window, &w, &h);
        _gl.present(target_of(viewport), glm::ivec2(w, h));
    }
    return stats;
}

void GlSceneRenderer::present()
{
    if (_window != nullptr)
    {
        SDL_GL_SwapWindow(_window);
    }
}

Image GlSceneRenderer::read_back(const Viewport& viewport) { return _gl.read_back(target_of(viewport)); }

} // namespace razebrook
