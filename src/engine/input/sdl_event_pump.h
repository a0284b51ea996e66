#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/input_codes.h"

struct _SDL_GameController;
union SDL_Event;

// Drains SDL's event queue into `Input` once a frame: keys, typed text, mouse, fingers, game
// controllers (opened as they are plugged in) and the window's size; reports quit requests.
class SdlEventPump {
public:
    explicit SdlEventPump(Input& input) : _input(input) {}
    ~SdlEventPump();
    SdlEventPump(const SdlEventPump&) = delete;
    SdlEventPump& operator=(const SdlEventPump&) = delete;

    // Starts SDL's event and game-controller parts; false when SDL cannot.
    [[nodiscard]] bool open();
    // Begins the input frame, then handles every queued event.
    void poll();

    bool quit_requested() const { return _quit; }
    // The window changed size during the last poll.
    bool resized() const { return _resized; }

private:
    struct Controller {
        _SDL_GameController* handle = nullptr;
        int id = -1;
    };
    struct Finger {
        int64_t touch = 0;
        int64_t finger = 0;
        bool down = false;
    };

    void _handle(const SDL_Event& event);
    void _key(int32_t sym, bool down, bool repeat);
    void _window_event(const SDL_Event& event);
    void _finger(const SDL_Event& event);
    int _finger_index(int64_t touch, int64_t finger, bool claim);
    void _controller_added(int device_index);
    void _controller_removed(int id);

    Input& _input;
    bool _open = false;
    bool _quit = false;
    bool _resized = false;
    std::array<Controller, Input::MAX_PADS> _controllers;
    std::array<Finger, 10> _fingers;
    // Physical keys down by their SDL code: both Shift keys (or both Enter keys) are one key to
    // the action map, held until the last of them is let go.
    std::vector<std::pair<int32_t, Key>> _keys_down;
};
