/*
 * Drains the SDL event queue once per poll and passes the events on to Input in its own codes. On
 * the way it merges what SDL reports separately: two physical keys with one meaning, finger ids
 * that become small indexes, and controllers that may be announced twice. open must succeed before
 * poll delivers events. The held keys, finger slots and controller handles kept here last across
 * polls.
 */
#include "engine/input/sdl_event_pump.h"

#include <algorithm>
#include <array>
#include <utility>

#include <SDL2/SDL.h>

#include "engine/core/log.h"
#include "engine/input/input.h"

namespace {

constexpr uint32_t SUBSYSTEMS = SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER;

// Left and right modifiers, and both enter keys, share one Key; _key sorts out the case where both
// are down.
constexpr std::array<std::pair<SDL_Keycode, Key>, 16> SPECIAL_KEYS{{
    {SDLK_RETURN, Key::ENTER},
    {SDLK_KP_ENTER, Key::ENTER},
    {SDLK_LEFT, Key::LEFT},
    {SDLK_RIGHT, Key::RIGHT},
    {SDLK_UP, Key::UP},
    {SDLK_DOWN, Key::DOWN},
    {SDLK_LSHIFT, Key::SHIFT},
    {SDLK_RSHIFT, Key::SHIFT},
    {SDLK_LCTRL, Key::CONTROL},
    {SDLK_RCTRL, Key::CONTROL},
    {SDLK_LALT, Key::ALT},
    {SDLK_RALT, Key::ALT},
    {SDLK_HOME, Key::HOME},
    {SDLK_END, Key::END},
    {SDLK_AC_BACK, Key::BACK},
    {SDLK_DELETE, Key::DELETE},
}};

// The table goes first because arrows and modifiers carry the scancode bit, which the check below
// turns into NONE.
Key key_of(SDL_Keycode sym) {
    for (const auto& [code, key] : SPECIAL_KEYS) {
        if (code == sym) return key;
    }
    // Other keys without a character have no binding here.
    if (sym <= 0 || (sym & SDLK_SCANCODE_MASK) != 0) return Key::NONE;
    // SDL gives printable keys their character code, so SDLK_a (97) becomes 'a'. Escape, tab and
    // backspace match their Key values the same way.
    return key_for_letter(static_cast<char32_t>(sym));
}

}  // namespace

SdlEventPump::~SdlEventPump() {
    // Controllers are closed while their subsystem is still running.
    for (Controller& c : _controllers) {
        if (c.handle) SDL_GameControllerClose(c.handle);
    }
    if (_open) SDL_QuitSubSystem(SUBSYSTEMS);
}

bool SdlEventPump::open() {
    if (_open) return true;
    if (SDL_InitSubSystem(SUBSYSTEMS) != 0) {
        zlog::warn("input", strf("no SDL events: %s", SDL_GetError()));
        return false;
    }
    _open = true;
    _input.set_touch_screen(SDL_GetNumTouchDevices() > 0);
    return true;
}

void SdlEventPump::poll() {
    // Runs even when SDL is not open, so that edges set by program presses still end with the
    // frame. It has to come before the events, which it would otherwise wipe.
    _input.begin_frame();
    _resized = false;
    if (!_open) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) _handle(event);
}

void SdlEventPump::_handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT: _quit = true; break;
        case SDL_WINDOWEVENT: _window_event(e); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: _key(e.key.keysym.sym, e.type == SDL_KEYDOWN, e.key.repeat != 0); break;
        case SDL_TEXTINPUT: _input.text_input(e.text.text); break;
        case SDL_MOUSEMOTION:
            // Fingers arrive as touch events; their mouse copies would press twice.
            if (e.motion.which != SDL_TOUCH_MOUSEID) {
                _input.mouse_motion({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID) {
                _input.mouse_button_event(e.button.button, e.type == SDL_MOUSEBUTTONDOWN,
                                          {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: _finger(e); break;
        // Here `which` is a device index; the other controller events carry the instance id that
        // _controller_added stores.
        case SDL_CONTROLLERDEVICEADDED: _controller_added(e.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED: _controller_removed(e.cdevice.which); break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // Newer SDL versions number further buttons, such as paddles, past this range; they
            // are dropped. The cast relies on PadButton keeping SDL's order.
            if (e.cbutton.button < PAD_BUTTON_COUNT) {
                _input.pad_button_event(e.cbutton.which, static_cast<PadButton>(e.cbutton.button),
                                        e.type == SDL_CONTROLLERBUTTONDOWN);
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (e.caxis.axis < PAD_AXIS_COUNT) {
                // SDL's lowest value, -32768, comes out slightly below -1, and Input clamps it.
                _input.pad_axis_event(e.caxis.which, static_cast<PadAxis>(e.caxis.axis),
                                      static_cast<float>(e.caxis.value) / 32767.0f);
            }
            break;
        default: break;
    }
}

void SdlEventPump::_key(int32_t sym, bool down, bool repeat) {
    const Key key = key_of(sym);
    if (key == Key::NONE) return;
    const auto same_sym = [sym](const std::pair<int32_t, Key>& k) { return k.first == sym; };
    const auto held = std::find_if(_keys_down.begin(), _keys_down.end(), same_sym);
    if (down) {
        // A repeat is already listed and is not added again, so one release clears the key.
        if (held == _keys_down.end()) _keys_down.emplace_back(sym, key);
    } else if (held != _keys_down.end()) {
        // With both shifts down, releasing the left one stops at the check below, and releasing
        // the right one then sends the single up event.
        _keys_down.erase(held);
        const auto same_key = [key](const std::pair<int32_t, Key>& k) { return k.second == key; };
        // Another physical key still holds it: letting go of this one changes nothing.
        if (std::any_of(_keys_down.begin(), _keys_down.end(), same_key)) return;
    }
    _input.key_event(key, down, repeat);
}

void SdlEventPump::_window_event(const SDL_Event& e) {
    SDL_Window* window = SDL_GetWindowFromID(e.window.windowID);
    if (e.window.event == SDL_WINDOWEVENT_CLOSE) _quit = true;
    if (!window) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    // Compares against the stored size on every window event, whatever its kind, so _resized is
    // set only by a real change.
    if (glm::ivec2(w, h) != _input.window_size()) {
        _input.set_window_size({w, h});
        _resized = true;
    }
}

// Finds the slot of a finger already down. Only a finger-down event claims a new one, so a motion
// or lift from an untracked finger gets -1 and is dropped by the caller.
int SdlEventPump::_finger_index(int64_t touch, int64_t finger, bool claim) {
    for (size_t i = 0; i < _fingers.size(); ++i) {
        if (_fingers[i].down && _fingers[i].touch == touch && _fingers[i].finger == finger) return static_cast<int>(i);
    }
    if (!claim) return -1;
    // The lowest free index, so the first finger down is 0 again after all are lifted.
    for (size_t i = 0; i < _fingers.size(); ++i) {
        if (!_fingers[i].down) {
            _fingers[i] = {touch, finger, true};
            return static_cast<int>(i);
        }
    }
    return -1;
}

void SdlEventPump::_finger(const SDL_Event& e) {
    const int index = _finger_index(e.tfinger.touchId, e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
    if (index < 0) return;
    const glm::vec2 size(_input.window_size());
    TouchEvent t;
    t.finger = index;
    // SDL gives finger positions as a share of the window: x 0.5 in a window 1280 wide is pixel
    // 640. Until the window size is set, this yields 0.
    t.pos = glm::vec2(e.tfinger.x, e.tfinger.y) * size;
    t.rel = glm::vec2(e.tfinger.dx, e.tfinger.dy) * size;
    t.phase = e.type == SDL_FINGERDOWN ? TouchPhase::DOWN : e.type == SDL_FINGERUP ? TouchPhase::UP : TouchPhase::DRAG;
    // The slot is free from here on, but the UP event still carries its index.
    if (t.phase == TouchPhase::UP) _fingers[index].down = false;
    _input.set_touch_screen(true);
    _input.touch_event(t);
}

void SdlEventPump::_controller_added(int device_index) {
    SDL_GameController* handle = SDL_GameControllerOpen(device_index);
    if (!handle) return;
    // The device index can change as pads come and go; the instance id stays with this pad while
    // it is connected.
    const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(handle));
    auto slot = std::find_if(_controllers.begin(), _controllers.end(), [](const Controller& c) { return !c.handle; });
    const bool known = std::any_of(_controllers.begin(), _controllers.end(), [id](const Controller& c) { return c.handle && c.id == id; });
    if (slot == _controllers.end() || known) {
        // Already open (SDL reports pads present at start once more) or no room: give back this reference.
        SDL_GameControllerClose(handle);
        return;
    }
    *slot = {handle, id};
    const char* name = SDL_GameControllerName(handle);
    _input.pad_connected(id, name ? name : "pad");
    zlog::info("input", strf("pad connected: %s", name ? name : "pad"));
}

void SdlEventPump::_controller_removed(int id) {
    for (Controller& c : _controllers) {
        // Empty slots are skipped by their handle, since their leftover id could equal a real one.
        if (c.handle && c.id == id) {
            SDL_GameControllerClose(c.handle);
            c = {};
        }
    }
    // Makes Input release the buttons and axes the pad still held; an id it does not know is
    // ignored.
    _input.pad_disconnected(id);
}
