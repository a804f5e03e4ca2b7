// SDL window and GL ES context set-up.
#include "engine/render/gl_context.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>
#include <string>
#include <vector>

namespace razebrook
{

// Opens the SDL window and its GL ES 3.0 context, and keeps the loaded driver libraries mapped.
// Both public factories go through create(), which differs only in title, size and visibility, and
// which pins the driver once the context is current. Pinning walks the loaded objects, collects
// the names that look like GL driver parts, then reopens each one with flags that load nothing new
// but forbid unloading. The names are gathered first so that the loader is not called from inside
// its own walk.
void pin_gl_driver()
{
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data)
        {
            const std::string name = info->dlpi_name == nullptr ? "" : info->dlpi_name;
            for (const char* part : {"mesa", "gallium", "dri", "LLVM", "glapi", "GLX", "EGL"})
            {
                if (name.find(part) != std::string::npos)
                {
                    static_cast<std::vector<std::string>*>(data)->push_back(name);
                    break;
                }
            }
            return 0;
        },
        &names);
    for (const std::string& name : names)
    {
        ::dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    }
}

GlContext::~GlContext()
{
    // Teardown runs in reverse of creation, and the null checks let a half-built object from a
    // failed create() pass through here.
    if (_context != nullptr)
    {
        SDL_GL_DeleteContext(_context);
    }
    if (_window != nullptr)
    {
        SDL_DestroyWindow(_window);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::unique_ptr<GlContext> GlContext::create_offscreen(std::string* error)
{
    return create("razebrook", glm::ivec2(16, 16), false, error);
}

std::unique_ptr<GlContext> GlContext::create_window(const std::string& title, glm::ivec2 size,
                                                    std::string* error)
{
    return create(title, size, true, error);
}

std::unique_ptr<GlContext> GlContext::create(const std::string& title, glm::ivec2 size, bool visible,
                                             std::string* error)
{
    // Reads SDL_GetError() while building the return value, before the local context is destroyed
    // and its own SDL calls can replace the message.
    auto fail = [error](const char* what)
    {
        if (error != nullptr)
        {
            *error = std::string(what) + ": " + SDL_GetError();
        }
        return std::unique_ptr<GlContext>();
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        return fail("no video subsystem");
    }
    // Made only after the subsystem started, so the destructor's quit pairs with exactly one
    // successful init.
    std::unique_ptr<GlContext> ctx(new GlContext());
    // SDL reads these attributes when it creates the window and context, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    const Uint32 flags = SDL_WINDOW_OPENGL | (visible ? SDL_WINDOW_RESIZABLE : SDL_WINDOW_HIDDEN);
    ctx->_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, size.x,
                                    size.y, flags);
    if (ctx->_window == nullptr)
    {
        return fail("no window");
    }
    ctx->_context = SDL_GL_CreateContext(ctx->_window);
    if (ctx->_context == nullptr)
    {
        return fail("no GL ES 3.0 context");
    }
    SDL_GL_MakeCurrent(ctx->_window, ctx->_context);
    pin_gl_driver();
    return ctx;
}

void GlContext::make_current() { SDL_GL_MakeCurrent(_window, _context); }

void GlContext::swap() { SDL_GL_SwapWindow(_window); }

glm::ivec2 GlContext::drawable_size() const
{
    int w = 0;
    int h = 0;
    // Asked afresh on each call, since a visible window can be resized.
    SDL_GL_GetDrawableSize(_window, &w, &h);
    return {w, h};
}

} // namespace razebrook
