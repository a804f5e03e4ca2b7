// An OpenGL ES 3.0 context through SDL: a hidden window for off-screen rendering (the offscreen video
// driver gives one with no display), or a visible window for the game.
#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>

struct SDL_Window;

namespace razebrook
{

class GlContext
{
  public:
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    // A context with a hidden 16 x 16 window; nullptr (and `error`) when the platform gives none.
    static std::unique_ptr<GlContext> create_offscreen(std::string* error = nullptr);
    // A visible, resizable window of `size` pixels.
    static std::unique_ptr<GlContext> create_window(const std::string& title, glm::ivec2 size,
                                                    std::string* error = nullptr);

    void make_current();
    void swap();
    [[nodiscard]] SDL_Window* window() const { return _window; }
    [[nodiscard]] glm::ivec2 drawable_size() const;

  private:
    GlContext() = default;
    static std::unique_ptr<GlContext> create(const std::string& title, glm::ivec2 size, bool visible,
                                             std::string* error);

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
};

// The GL driver is loaded when a context is made and unloaded with the video subsystem (or at SDL_Quit);
// pinning it keeps it mapped to the end of the process, so a leak report inside it still names its library.
// Call it once a context is current.
void pin_gl_driver();

} // namespace razebrook
