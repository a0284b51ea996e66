#pragma once

#include <string>

#include <glm/glm.hpp>

struct SDL_Window;

struct DisplayOptions {
    std::string title = "zibo";
    glm::ivec2 size{1280, 720};
    bool fullscreen = false;
    bool resizable = true;
    bool vsync = true;
    // SDL's offscreen video driver (EGL, no X needed): for screenshots and tests.
    bool offscreen = false;
};

// The window and its OpenGL 3.3 core context. It starts SDL's video part only; events belong to
// the input layer.
class Display {
public:
    Display() = default;
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // False (and logged) when no window or no GL 3.3 context can be had.
    [[nodiscard]] bool open(const DisplayOptions& options);
    bool is_open() const { return _context != nullptr; }
    bool is_offscreen() const { return _offscreen; }

    glm::ivec2 window_size() const;
    // Pixels to draw into (larger than the window size on high-density screens).
    glm::ivec2 drawable_size() const;
    void set_size(glm::ivec2 size);
    void set_title(const std::string& title);
    void swap();
    // The SDL video driver in use ("x11", "wayland", "offscreen").
    std::string driver() const;

private:
    void _close();

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    bool _offscreen = false;
    bool _video = false;
};
