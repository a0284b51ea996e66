/*
 * Lays out one label per letter and animates them from a single clock. setup() fixes the size,
 * font, x positions and tilt; process() advances _t, and _hop() derives height and scale from it
 * anew each time, so no error builds up.
 */
#include "frontend/logo.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/font.h"
#include "engine/ui/font_cache.h"
#include "engine/ui/label.h"

// Whole-number division: 64 gives 5, and sizes below 44 stay at the minimum of 3.
int Logo::outline_for(int px) { return std::max(3, px / 11); }

int Logo::shadow_drop(int px) { return px / 14; }

void Logo::setup(FontCache& fonts, int px) {
    px = std::clamp(px, 1, Font::MAX_PX);
    _size_px = px;
    // Lets setup() run again at another size without leaving the old letters behind.
    for (Label* l : _labels) remove_child(l);
    _labels.clear();
    // A font of the logo's own: a heavier, fully opaque outline than the interface fonts.
    const std::shared_ptr<Font> font = fonts.make_font(px, outline_for(px), glm::vec4(INK, 1.0f));
    const float h = 1.2f * static_cast<float>(px);
    float x = 0.0f;
    for (size_t i = 0; i < LETTERS.size(); ++i) {
        auto* label = make_child<Label>(std::string(LETTERS[i]), "letter");
        label->set_translated(false);
        label->set_font(font);
        label->set_color(glm::vec4(COLS[i], 1.0f));
        label->set_shadow_color(glm::vec4(INK, 0.55f));
        label->set_shadow_offset({0.0f, static_cast<float>(shadow_drop(px))});
        label->set_align(HAlign::CENTER, VAlign::CENTER);
        const float w = font->advance(LETTERS[i]);
        label->set_size({w, h});
        // Half the width and half the height (0.6 of 1.2 px), so tilt and scale work around the
        // letter's middle.
        label->set_pivot({w / 2.0f, 0.6f * static_cast<float>(px)});
        label->set_position({x, 0.0f});
        label->set_rotation(TILT[i]);
        _labels.push_back(label);
        // Neighbours overlap by 4 % of the size.
        x += w - 0.04f * static_cast<float>(px);
    }
    set_size({x, h});
    _t = 0.0;
    // Puts the letters in their pose for time 0 before the first process().
    _hop();
}

void Logo::process(double delta) {
    if (std::isfinite(delta) && delta > 0.0) _t += delta;
    _hop();
}

void Logo::_hop() {
    for (size_t i = 0; i < _labels.size(); ++i) {
        // Each letter trails the one before by 0.7 / 3.2, about 0.22 s. The positive half of the
        // wave lifts and stretches it, by up to 7.68 pixels at size 64; the negative half only
        // narrows it.
        const double k = std::sin(3.2 * _t - 0.7 * static_cast<double>(i));
        Label* l = _labels[i];
        const glm::vec2 p = l->position();
        l->set_position({p.x, static_cast<float>(-std::max(0.0, k) * _size_px * 0.12)});
        l->set_scale({static_cast<float>(1.0 - std::max(0.0, -k) * 0.04), static_cast<float>(1.0 + std::max(0.0, k) * 0.05)});
    }
}
