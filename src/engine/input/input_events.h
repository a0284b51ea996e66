#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "engine/input/input_codes.h"

// The device events of one frame, as Input keeps them for the screens that read them.
struct KeyEvent {
    Key key = Key::NONE;
    bool pressed = false;
    bool repeat = false;
};

struct MouseButtonEvent {
    int button = 0;
    bool pressed = false;
    glm::vec2 pos{0.0f};
};

enum class TouchPhase { DOWN, DRAG, UP };

// Positions in window pixels; `finger` is a small index (0 for the first finger down).
struct TouchEvent {
    int finger = 0;
    TouchPhase phase = TouchPhase::DOWN;
    glm::vec2 pos{0.0f};
    glm::vec2 rel{0.0f};
};

struct PadInfo {
    int id = 0;
    std::string name;
};

// The window's safe area in window pixels; all zero on desktops.
struct SafeArea {
    float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
};
