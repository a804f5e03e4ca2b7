// The GL ES 3.0 renderer's public face, its setup and teardown on the context, and the frame: the 3D passes,
// then the 2D layers, timed when asked.
#include "engine/render/gl_renderer.h"

#include "engine/render/canvas_geometry.h"
#include "engine/render/gl_renderer_internal.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace razebrook
{

namespace
{

double ms_since(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// Mesa's CPU rasterisers offer anisotropic filtering, but at its cost the ground seen edge-on took over
// 300 ms a frame, and at some camera angles a single ground draw never finished; trilinear serves there.
bool software_rasteriser(const std::string& device)
{
    return device.find("llvmpipe") != std::string::npos || device.find("softpipe") != std::string::npos;
}

} // namespace

std::optional<double> gpu_timer_ms(std::uint64_t elapsed_ns, bool disjoint)
{
    // For example, 16600000 ns gives 16.6 ms, while 4294967295, the largest 32-bit value, gives
    // nothing.
    if (disjoint || elapsed_ns >= std::numeric_limits<GLuint>::max())
    {
        return std::nullopt;
    }
    return static_cast<double>(elapsed_ns) / 1.0e6;
}

// Each early return leaves `ready` false with no GL object made, so there is nothing for the
// destructor to free.
GlRenderer::Impl::Impl()
{
    const GLubyte* version = glGetString(GL_VERSION);
    if (version == nullptr)
    {
        log_error("GlRenderer: no current GL context; nothing will be drawn.");
        return;
    }
    const std::string v(reinterpret_cast<const char*>(version));
    int major = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    // A desktop GL context fails the text test. A context that does not know GL_MAJOR_VERSION
    // leaves `major` at 0 and fails the number test.
    if (v.find("OpenGL ES") == std::string::npos || major < 3)
    {
        log_error("GlRenderer: the context is not GL ES 3.0 (" + v + "); nothing will be drawn.");
        return;
    }
    const GLubyte* renderer = glGetString(GL_RENDERER);
    device = renderer != nullptr ? reinterpret_cast<const char*>(renderer) : "";
    GLint n = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &n);
    for (GLint i = 0; i < n; ++i)
    {
        const char* ext = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (ext == nullptr)
        {
            continue;
        }
        if (std::strcmp(ext, "GL_EXT_disjoint_timer_query") == 0)
        {
            timer_queries = true;
        }
        // Needs `device` already read above; on a software rasteriser max_anisotropy stays 0.
        if (std::strcmp(ext, "GL_EXT_texture_filter_anisotropic") == 0 && !software_rasteriser(device))
        {
            glGetFloatv(MAX_TEXTURE_MAX_ANISOTROPY_EXT, &max_anisotropy);
        }
    }
    glGetIntegerv(GL_MAX_SAMPLES, &max_samples);
    // glGetError hands back one flag per call, so the loop empties whatever the queries above left
    // behind, and later checks start fresh.
    while (glGetError() != GL_NO_ERROR)
    {
    }
    white_tex = solid_texture(255, 255, 255, 255);
    // Decoded as value * 2 - 1, this texel is about (0, 0, 1): a normal that leaves the surface's
    // own direction unchanged.
    flat_normal_tex = solid_texture(128, 128, 255, 255);
    glGenTextures(1, &black_float_tex);
    glBindTexture(GL_TEXTURE_2D, black_float_tex);
    // Zero has the same all-clear bits in half floats as in 16-bit integers, so no conversion is
    // needed.
    const std::uint16_t zero[4] = {0, 0, 0, 0};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, 1, 1, 0, GL_RGBA, GL_HALF_FLOAT, zero);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenTextures(1, &dummy_depth_tex);
    glBindTexture(GL_TEXTURE_2D, dummy_depth_tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 1, 1, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    // Takes no texture argument, so it has to be called while the depth texture is still bound.
    set_shadow_sampling();
    glGenVertexArrays(1, &empty_vao);
    glGenBuffers(1, &stream_vbo);
    glGenVertexArrays(1, &canvas_vao);
    glGenBuffers(1, &canvas_vbo);
    glBindVertexArray(canvas_vao);
    // glVertexAttribPointer records the buffer bound at the time of the call, so canvas_vbo must
    // be bound before the pointers are set. draw_canvas() later refills that same buffer and
    // relies on this layout.
    glBindBuffer(GL_ARRAY_BUFFER, canvas_vbo);
    const auto stride = static_cast<GLsizei>(sizeof(CanvasVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(CanvasVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(CanvasVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(CanvasVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(CanvasVertex, mode)));
    // Unbound so that later vertex set-up cannot alter the canvas layout by accident.
    glBindVertexArray(0);
    ready = true;
}

// Needs the context still current, since the records hold bare GL names that nothing else deletes.
GlRenderer::Impl::~Impl()
{
    if (!ready)
    {
        return;
    }
    for (auto& [key, p] : scene_programs)
    {
        glDeleteProgram(p.id);
    }
    for (auto& [key, p] : sky_programs)
    {
        glDeleteProgram(p.id);
    }
    for (auto& [key, p] : glow_programs)
    {
        glDeleteProgram(p.id);
    }
    glDeleteProgram(canvas_program.id);
    for (auto& [id, m] : meshes)
    {
        free_mesh(m);
    }
    for (auto& [id, t] : textures)
    {
        glDeleteTextures(1, &t.id);
    }
    for (auto& [key, t] : targets)
    {
        free_target(t);
    }
    // Names still at 0, such as a shadow map that was not needed, are ignored by the delete calls.
    const GLuint texs[] = {white_tex, flat_normal_tex, black_float_tex, dummy_depth_tex, shadow_tex};
    glDeleteTextures(5, texs);
    glDeleteFramebuffers(1, &shadow_fbo);
    glDeleteVertexArrays(1, &empty_vao);
    glDeleteVertexArrays(1, &canvas_vao);
    glDeleteBuffers(1, &stream_vbo);
    glDeleteBuffers(1, &canvas_vbo);
}

FrameStats GlRenderer::Impl::render(std::uint64_t key, const RenderFrame& frame)
{
    stats = FrameStats{};
    if (!ready)
    {
        return stats;
    }
    const auto t0 = Clock::now();
    // A copy of the running totals; subtracting it at the end leaves only the programs built
    // during this frame.
    const CompileCounts before = counts;
    ++serial;
    purge();
    const glm::ivec2 size = glm::max(frame.size, glm::ivec2(1));
    // The 3D size is the viewport times this factor, rounded and kept at 1 pixel or more: 1920 x
    // 1080 at 0.5 gives 960 x 540, and a 5-pixel side at 0.05 rounds to 0 and is raised to 1.
    const float scale = std::clamp(frame.settings.scale_3d, 0.05F, 4.0F);
    const glm::ivec2 scene_size =
        glm::max(glm::ivec2(static_cast<int>(std::lround(static_cast<float>(size.x) * scale)),
                            static_cast<int>(std::lround(static_cast<float>(size.y) * scale))),
                 glm::ivec2(1));
    const int samples = std::clamp(frame.settings.msaa_samples, 0, max_samples);
    Target& t = target(key, size, scene_size, samples);

    // The previous frame's GPU time, if the timer has it.
    const bool measure = frame.settings.measure_render_time;
    if (timer_queries && t.query_pending[static_cast<std::size_t>(1 - t.query_index)])
    {
        const std::size_t q = static_cast<std::size_t>(1 - t.query_index);
        GLuint available = 0;
        glGetQueryObjectuiv(t.queries[q], GL_QUERY_RESULT_AVAILABLE, &available);
        // Fetching the result only once it is available keeps the CPU from stalling on the GPU.
        if (available != 0)
        {
            GLuint ns = 0;
            glGetQueryObjectuiv(t.queries[q], GL_QUERY_RESULT, &ns);
            GLint disjoint = 0;
            // Reading this flag also resets it, so it is read once, together with the result it
            // judges.
            glGetIntegerv(GPU_DISJOINT_EXT, &disjoint);
            // An untrusted reading keeps the last good one rather than report a time no frame took.
            if (const std::optional<double> ms = gpu_timer_ms(ns, disjoint != 0))
            {
                t.last_gpu_ms = *ms;
            }
            // Cleared even when the reading was rejected, as the result has been consumed either
            // way.
            t.query_pending[q] = false;
        }
    }
    const bool timing = measure && timer_queries && !t.query_pending[static_cast<std::size_t>(t.query_index)];
    if (timing)
    {
        glBeginQuery(TIME_ELAPSED_EXT, t.queries[static_cast<std::size_t>(t.query_index)]);
    }

    const FramePlan plan = plan_frame(frame);
    if (plan.has_3d)
    {
        render_3d(frame, plan, t);
    }
    else
    {
        // Without 3D nothing else covers the old picture, so the target is cleared directly at
        // viewport size.
        glBindFramebuffer(GL_FRAMEBUFFER, t.final_fbo);
        glViewport(0, 0, size.x, size.y);
        const glm::vec4 c = frame.settings.clear_color;
        glClearColor(c.r, c.g, c.b, c.a);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // The 3D passes bind framebuffers and viewports of their own, so both are set again before the
    // canvas is drawn.
    glBindFramebuffer(GL_FRAMEBUFFER, t.final_fbo);
    glViewport(0, 0, size.x, size.y);
    draw_canvas(frame);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    t.has_picture = true;

    if (timing)
    {
        glEndQuery(TIME_ELAPSED_EXT);
        t.query_pending[static_cast<std::size_t>(t.query_index)] = true;
        // A frame timed in slot 0 moves the index to 1, and the next frame looks for its result in
        // slot 1 - 1 = 0.
        t.query_index = 1 - t.query_index;
    }
    stats.compilations.canvas = counts.canvas - before.canvas;
    stats.compilations.mesh = counts.mesh - before.mesh;
    stats.compilations.surface = counts.surface - before.surface;
    // Taken before any glFinish, so the CPU time leaves out the wait for the GPU.
    stats.cpu_ms = ms_since(t0);
    if (measure)
    {
        if (timer_queries)
        {
            // Belongs to an earlier frame of this target, and is 0 until a first good reading
            // arrives.
            stats.gpu_ms = t.last_gpu_ms;
        }
        else
        {
            // Without timers the figure is wall time from the start of render() until the GPU is
            // idle, so it includes the CPU's share.
            glFinish();
            stats.gpu_ms = ms_since(t0);
        }
    }
    return stats;
}

GlRenderer::GlRenderer() : _impl(std::make_unique<Impl>()) {}

// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
GlRenderer::~GlRenderer() = default;

bool GlRenderer::ready() const { return _impl->ready; }

std::string GlRenderer::device_name() const { return _impl->device; }

bool GlRenderer::has_timer_queries() const { return _impl->timer_queries; }

FrameStats GlRenderer::render(std::uint64_t target, const RenderFrame& frame)
{
    return _impl->render(target, frame);
}

Image GlRenderer::read_back(std::uint64_t target) const { return _impl->read_back(target); }

void GlRenderer::present(std::uint64_t target, glm::ivec2 window_size)
{
    _impl->present(target, window_size);
}

void GlRenderer::release_target(std::uint64_t target)
{
    // An unknown key is ignored. Target has no destructor, so its GL objects must be freed before
    // the entry is erased.
    const auto found = _impl->targets.find(target);
    if (found != _impl->targets.end())
    {
        Impl::free_target(found->second);
        _impl->targets.erase(found);
    }
}

CompileCounts GlRenderer::compilations() const { return _impl->counts; }

} // namespace razebrook
