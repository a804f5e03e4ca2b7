// The stand-in renderer for runs with a GL context: it clears each frame to the viewport's clear colour,
// shows it, and counts draws as the null renderer does. The real renderer replaces it.
#pragma once

#include "engine/renderer.h"

struct SDL_Window;

namespace razebrook
{

class GlClearRenderer : public Renderer
{
  public:
    explicit GlClearRenderer(SDL_Window* window) : _window(window) {}

    [[nodiscard]] std::string name() const override { return "gl-clear"; }
    [[nodiscard]] bool has_gpu() const override { return true; }
    RenderStats render(Viewport& viewport) override;
    void present() override;
    // The GL_VERSION text of the context, for the start-up line.
    [[nodiscard]] static std::string gl_version();

  private:
    SDL_Window* _window;
};

} // namespace razebrook
