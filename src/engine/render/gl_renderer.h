// The OpenGL ES 3.0 renderer: draws a RenderFrame into the off-screen target of one viewport (3D at the
// render scale with optional MSAA, resolved at that size, scaled to the viewport, then the 2D layers), reads
// targets back as images and presents one to the window. Resources are uploaded on first use and again
// when their version moves. Needs a current GL ES 3.0 context for its whole life.
#pragma once

#include "engine/draw/image.h"
#include "engine/draw/render_frame.h"
#include "engine/render/frame_plan.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace razebrook
{

// A timer query's elapsed time in milliseconds, or nothing when the reading cannot be trusted: the GPU was
// disjoint while it ran, or the 32-bit result is pinned at its largest value (the driver clamps a longer or
// underflowed 64-bit time there), which would otherwise read as a 4295 ms frame.
[[nodiscard]] std::optional<double> gpu_timer_ms(std::uint64_t elapsed_ns, bool disjoint);

class GlRenderer
{
  public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // False when the context is missing or older than GL ES 3.0; rendering then does nothing.
    [[nodiscard]] bool ready() const;
    [[nodiscard]] std::string device_name() const;
    [[nodiscard]] bool has_timer_queries() const;

    // Draws `frame` into the target named `target` (made or resized as needed).
    FrameStats render(std::uint64_t target, const RenderFrame& frame);
    // The target's last picture, top row first; empty when there is none.
    [[nodiscard]] Image read_back(std::uint64_t target) const;
    // Copies the target's picture over the whole window's back buffer, scaled to `window_size`.
    void present(std::uint64_t target, glm::ivec2 window_size);
    void release_target(std::uint64_t target);

    // Programs built since the renderer was made, by kind.
    [[nodiscard]] CompileCounts compilations() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace razebrook
