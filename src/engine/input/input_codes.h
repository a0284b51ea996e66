#pragma once

#include <cstdint>

// Keys by what they type on the user's layout: printable keys are the lowercase code point of the
// character ('a', 'z', '1'); the others have codes above the character range.
enum class Key : uint32_t {
    NONE = 0,
    BACKSPACE = 8,
    TAB = 9,
    ENTER = 13,
    ESCAPE = 27,
    SPACE = 32,
    DELETE = 127,
    LEFT = 0x110000,
    RIGHT,
    UP,
    DOWN,
    SHIFT,
    CONTROL,
    ALT,
    HOME,
    END,
    BACK,  // the platform's back button
};

// The key that types `c` (letters in either case).
constexpr Key key_for_letter(char32_t c) {
    if (c >= U'A' && c <= U'Z') c = c - U'A' + U'a';
    return static_cast<Key>(c);
}

// Pad buttons by position (A is the bottom face button), in the order game controllers number them.
enum class PadButton : uint8_t {
    A,
    B,
    X,
    Y,
    SELECT,
    GUIDE,
    START,
    LEFT_STICK,
    RIGHT_STICK,
    L1,
    R1,
    DPAD_UP,
    DPAD_DOWN,
    DPAD_LEFT,
    DPAD_RIGHT,
};
inline constexpr int PAD_BUTTON_COUNT = 15;

// Stick axes grow right and down (pushed up is toward −1); triggers from 0 to 1.
enum class PadAxis : uint8_t { LEFT_X, LEFT_Y, RIGHT_X, RIGHT_Y, TRIGGER_L, TRIGGER_R };
inline constexpr int PAD_AXIS_COUNT = 6;

inline constexpr int MOUSE_LEFT = 1;
inline constexpr int MOUSE_MIDDLE = 2;
inline constexpr int MOUSE_RIGHT = 3;
