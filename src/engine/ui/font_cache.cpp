/*
 * Hands out shared fonts keyed by pixel size and outline width, all built on one set of faces.
 * Labels are enlarged by giving them a larger font from the same cache and scaling their geometry
 * to match.
 */
#include "engine/ui/font_cache.h"

#include <algorithm>
#include <cmath>

#include "engine/files/resources.h"
#include "engine/ui/font.h"
#include "engine/ui/font_faces.h"
#include "engine/ui/label.h"

FontCache::FontCache(const Resources& resources)
    : FontCache(std::vector<std::string>{resources.path(FONT_FILE), FontFaces::FALLBACK_PATH}) {}

FontCache::FontCache(const std::vector<std::string>& paths) : _faces(std::make_shared<const FontFaces>(paths)) {}

FontCache::~FontCache() = default;

int FontCache::default_outline(int px) {
    // 15 px gives 1.67, so 2; 4 px rounds to 0 and is raised to 1.
    return std::max(1, static_cast<int>(std::lround(static_cast<double>(px) / 9.0)));
}

std::shared_ptr<Font> FontCache::font(int px, int outline) {
    // Normalising before the lookup lets equal requests share an entry: sizes 400 and 500 both
    // become 400.
    px = std::clamp(px, 1, Font::MAX_PX);
    if (outline < 0) outline = default_outline(px);
    outline = std::min(outline, Font::MAX_OUTLINE);
    auto& slot = _fonts[{px, outline}];
    if (!slot) slot = std::make_shared<Font>(_faces, px, outline, OUTLINE_COLOR);
    return slot;
}

std::shared_ptr<Font> FontCache::make_font(int px, int outline, glm::vec4 outline_color) const {
    return std::make_shared<Font>(_faces, px, std::max(0, outline), outline_color);
}

void FontCache::big(Label& label, float s, std::optional<glm::vec2> pos, std::optional<glm::vec2> size,
                    std::optional<glm::vec2> pivot) {
    if (!std::isfinite(s) || s <= 0.0f) return;
    // Defaults come from the label's current geometry, so a repeated call without arguments
    // multiplies it again, while the font size starts from BASE.
    const glm::vec2 p = pos.value_or(label.position());
    const glm::vec2 sz = size.value_or(label.size());
    const glm::vec2 pv = pivot.value_or(label.pivot());
    label.set_font(font(static_cast<int>(std::lround(BASE * s))));
    label.set_scale({1.0f, 1.0f});
    label.set_size(sz * s);
    label.set_pivot(pv * s);
    // Keeps the pivot point in place: position 10, pivot 20 and s = 2 give position -10 and pivot
    // 40, still meeting at 30.
    label.set_position(p + pv * (1.0f - s));
    const float shadow = static_cast<float>(std::max(1L, std::lround(s)));
    label.set_shadow_offset({shadow, shadow});
}
