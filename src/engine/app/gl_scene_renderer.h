// The renderer of runs with a GL ES 3 context: draws each viewport's world with the GL renderer into its own
// off-screen target, shows the window's root viewport, and reads any viewport's picture back.
#pragma once

#include "engine/app/renderer.h"
#include "engine/render/gl_renderer.h"
#include "engine/tree/node_id.h"

#include <vector>

struct SDL_Window;

namespace razebrook
{

class GlSceneRenderer : public Renderer
{
  public:
    // Needs the window's context current; `window` may be null for off-screen work.
    explicit GlSceneRenderer(SDL_Window* window = nullptr) : _window(window) {}

    [[nodiscard]] std::string name() const override { return "gl-es3"; }
    [[nodiscard]] bool has_gpu() const override { return _gl.ready(); }
    RenderStats render(Viewport& viewport) override;
    void present() override;
    [[nodiscard]] Image read_back(const Viewport& viewport) override;

    [[nodiscard]] GlRenderer& gl() { return _gl; }
    // The fuller counters of the last frame of `viewport` (shadow draws, visible instances).
    [[nodiscard]] const FrameStats& last_frame() const { return _last; }

  private:
    // Frees the targets of viewports that no longer exist (capture views come and go).
    void release_gone();

    SDL_Window* _window;
    GlRenderer _gl;
    FrameStats _last;
    std::vector<NodeId> _targets;
};

} // namespace razebrook
