#pragma once

#include <string_view>
#include <vector>

#include <glm/glm.hpp>

// One step of the touch layer's tap test: a tap at `at`, or a drag from `at` down by `dy`.
struct TapItem {
    bool drag = false;
    glm::vec2 at{0.0f};
    float dy = 0.0f;
};

// The tap test's list from the command line ("x:y" taps and "d:x:y:dy" drags, comma-separated).
class TapScript {
public:
    static constexpr size_t MAX_ITEMS = 64;
    static constexpr float MAX_COORD = 10000.0f;

    // Items that are not numbers, not finite, too far out or of another shape are dropped and
    // logged; past MAX_ITEMS the rest are dropped.
    [[nodiscard]] static std::vector<TapItem> parse(std::string_view text);
};
