// The seam between the tree and whatever draws it. A renderer draws one viewport's world per call and
// reports its counters; the null renderer draws nothing but counts what would have been drawn.
#pragma once

#include "engine/draw/image.h"
#include "engine/tree/render_settings.h"

#include <string>

namespace razebrook
{

class Viewport;

class Renderer
{
  public:
    virtual ~Renderer() = default;
    Renderer() = default;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    [[nodiscard]] virtual std::string name() const = 0;
    // Whether there is a GL context behind it.
    [[nodiscard]] virtual bool has_gpu() const = 0;
    // Draws `viewport` (and stores its counters in it); returns the counters.
    virtual RenderStats render(Viewport& viewport) = 0;
    // Shows the window's frame (nothing without a window).
    virtual void present() {}
    // The last picture drawn for `viewport`, top row first; empty without a GPU or before its first frame.
    [[nodiscard]] virtual Image read_back(const Viewport& /*viewport*/) { return Image(); }

    // What the world of `viewport` would cost to draw: visible 3D instances and drawing 2D items, its
    // own world only (nested viewports are drawn on their own).
    [[nodiscard]] static RenderStats count(Viewport& viewport);
};

class NullRenderer : public Renderer
{
  public:
    [[nodiscard]] std::string name() const override { return "null"; }
    [[nodiscard]] bool has_gpu() const override { return false; }
    RenderStats render(Viewport& viewport) override;
    [[nodiscard]] std::int64_t frames_rendered() const { return _frames; }

  private:
    std::int64_t _frames = 0;
};

} // namespace razebrook
