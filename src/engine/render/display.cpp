/*
 * Owns the SDL video subsystem, one window and its OpenGL context. Opening first closes whatever
 * was open, then builds the three in that order; a failure at any step logs a warning, undoes the
 * earlier steps and returns false. The other calls check for a window first, so they do nothing or
 * give zero sizes while closed.
 */
#include "engine/render/display.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/core/log.h"

Display::~Display() { _close(); }

// Releases in reverse order of creation, as the context belongs to the window and the window to
// the video subsystem. Resetting the members makes a second call harmless and lets a half-finished
// open be undone here.
void Display::_close() {
    if (_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    if (_window) SDL_DestroyWindow(_window);
    if (_video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    _context = nullptr;
    _window = nullptr;
    _video = false;
}

bool Display::open(const DisplayOptions& options) {
    _close();
    _offscreen = options.offscreen;
    // SDL reads this hint when video starts, so it must be set before SDL_InitSubSystem.
    if (_offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    else SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        zlog::warn("render", strf("no video: %s", SDL_GetError()));
        return false;
    }
    _video = true;
    // SDL applies these attributes while creating the window and context, so they come before
    // both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // the scene has its own depth buffer
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const glm::ivec2 size = glm::clamp(options.size, glm::ivec2(64), glm::ivec2(16384));
    _window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y, flags);
    if (!_window) {
        zlog::warn("render", strf("no window: %s", SDL_GetError()));
        _close();
        return false;
    }
    _context = SDL_GL_CreateContext(_window);
    if (!_context) {
        zlog::warn("render", strf("no OpenGL 3.3 context: %s", SDL_GetError()));
        _close();
        return false;
    }
    // epoxy needs a current context, which SDL_GL_CreateContext has just provided. It gives the
    // version as major times ten plus minor, so 33 means 3.3.
    if (epoxy_gl_version() < 33) {
        zlog::warn("render", strf("OpenGL %d.%d is too old", epoxy_gl_version() / 10, epoxy_gl_version() % 10));
        _close();
        return false;
    }
    SDL_GL_SetSwapInterval(options.vsync && !_offscreen ? 1 : 0);
    return true;
}

glm::ivec2 Display::window_size() const {
    glm::ivec2 s(0);
    if (_window) SDL_GetWindowSize(_window, &s.x, &s.y);
    return s;
}

glm::ivec2 Display::drawable_size() const {
    glm::ivec2 s(0);
    if (_window) SDL_GL_GetDrawableSize(_window, &s.x, &s.y);
    return s;
}

void Display::set_size(glm::ivec2 size) {
    // Sizes out of range are ignored here, whereas open clamps them.
    if (_window && size.x > 0 && size.y > 0 && size.x <= 16384 && size.y <= 16384) SDL_SetWindowSize(_window, size.x, size.y);
}

void Display::set_title(const std::string& title) {
    if (_window) SDL_SetWindowTitle(_window, title.c_str());
}

void Display::swap() {
    if (_window) SDL_GL_SwapWindow(_window);
}

std::string Display::driver() const {
    const char* d = SDL_GetCurrentVideoDriver();
    return d ? d : "";
}
