#pragma once

#include <array>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/canvas_item.h"

class FontCache;
class Label;

// The animated title: "Zibo!" as five letters, each in its own colour and tilt, hopping one
// after the other in a wave that runs from left to right.
class Logo final : public CanvasItem {
public:
    static constexpr std::array<std::string_view, 5> LETTERS = {"Z", "i", "b", "o", "!"};
    static constexpr std::array<glm::vec3, 5> COLS = {{
        {1.0f, 0.36f, 0.55f},
        {1.0f, 0.83f, 0.2f},
        {0.35f, 0.86f, 0.42f},
        {0.36f, 0.62f, 1.0f},
        {1.0f, 0.6f, 0.2f},
    }};
    static constexpr std::array<float, 5> TILT = {-0.12f, 0.08f, -0.05f, 0.10f, 0.16f};
    static constexpr glm::vec3 INK{0.13f, 0.11f, 0.3f};

    Logo() : CanvasItem("logo") {}

    // Builds the five letters at `px` pixels; the logo's size follows from their widths.
    void setup(FontCache& fonts, int px = 64);

    int size_px() const { return _size_px; }
    double clock() const { return _t; }
    const std::vector<Label*>& labels() const { return _labels; }
    // The logo's own outline and shadow drop for a letter size.
    static int outline_for(int px);
    static int shadow_drop(int px);

    void process(double delta) override;

private:
    void _hop();

    int _size_px = 64;
    std::vector<Label*> _labels;
    double _t = 0.0;
};
