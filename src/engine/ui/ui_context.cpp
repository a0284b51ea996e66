/*
 * Tells labels when their looked-up text is stale through a generation number, raised by a new
 * translator or by a changed revision that is noticed only when the generation is asked for.
 */
#include "engine/ui/ui_context.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/font_cache.h"

const std::shared_ptr<Font>& UiContext::default_font() {
    if (!_default_font) _default_font = _fonts.font(FontCache::BASE);
    return _default_font;
}

void UiContext::set_translator(Translator translator, Revision revision) {
    _translator = std::move(translator);
    _revision = std::move(revision);
    // Taking the current revision here keeps the next generation() call from counting the same
    // change twice.
    _seen_revision = _revision ? _revision() : 0;
    _bump();
}

uint32_t UiContext::generation() const {
    if (_revision) {
        const uint32_t now = _revision();
        if (now != _seen_revision) {
            _seen_revision = now;
            _bump();
        }
    }
    return _generation;
}

// Labels keep 0 for "not looked up yet".
void UiContext::_bump() const {
    if (++_generation == 0) _generation = 1;
}

std::string UiContext::translate(std::string_view text) const {
    return _translator ? _translator(text) : std::string(text);
}

void UiContext::set_canvas_size(glm::vec2 size) {
    // NaN or infinity on either axis falls back to the base size; otherwise each axis has its own
    // floor, so 500 x 900 becomes 640 x 900.
    const bool finite = std::isfinite(size.x) && std::isfinite(size.y);
    _canvas_size =
        finite ? glm::max(size, glm::vec2(CANVAS_WIDTH, CANVAS_HEIGHT)) : glm::vec2(CANVAS_WIDTH, CANVAS_HEIGHT);
}
