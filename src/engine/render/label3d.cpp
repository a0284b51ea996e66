/*
 * Keeps a label's text and source, and lays out its quads lazily. Setters that affect the layout
 * mark it dirty, and the next quads() call rebuilds and centres it; a glyph source takes
 * precedence over a ready texture.
 */
#include "engine/render/label3d.h"

#include <cmath>

void Label3D::set_text(std::string text) {
    if (text == _text) return;
    _text = std::move(text);
    _dirty = true;
}

void Label3D::set_pixel_size(float metres) {
    // Quads are kept in pixels, so a new scale needs no new layout. NaN, infinity, zero and
    // negative values leave the old one.
    if (std::isfinite(metres) && metres > 0.0f) _pixel_size = metres;
}

void Label3D::set_glyphs(std::shared_ptr<LabelGlyphs> glyphs) {
    _glyphs = std::move(glyphs);
    _dirty = true;
}

void Label3D::set_texture(TextureHandle texture, glm::vec2 size_px) {
    _texture = texture;
    _texture_size = size_px;
    _dirty = true;
}

glm::vec2 Label3D::world_size() const {
    if (_glyphs) return _text.empty() ? glm::vec2(0.0f) : _glyphs->measure(_text) * _pixel_size;
    return _texture.is_valid() ? _texture_size * _pixel_size : glm::vec2(0.0f);
}

const std::vector<LabelQuad>& Label3D::quads(Renderer& renderer) {
    if (!_dirty) return _quads;
    // Cleared before the layout runs, so a failed one stays empty until a setter marks the label
    // dirty again.
    _dirty = false;
    _quads.clear();
    if (_glyphs) {
        if (_text.empty() || !_glyphs->layout(_text, renderer, _quads)) _quads.clear();
    } else if (_texture.is_valid() && _texture_size.x > 0.0f && _texture_size.y > 0.0f) {
        _quads.push_back(LabelQuad{_texture, glm::vec2(0.0f), _texture_size, {0, 0}, {1, 1}, glm::vec4(1.0f)});
    }
    if (_quads.empty()) return _quads;
    glm::vec2 lo = _quads.front().pos, hi = lo;
    for (const auto& q : _quads) {
        lo = glm::min(lo, q.pos);
        hi = glm::max(hi, q.pos + q.size);
    }
    // Centres on the quads' real extent: two quads spanning x 0 to 10 and 12 to 20 have their
    // middle at 10 and move to -10 and 2.
    const glm::vec2 centre = (lo + hi) * 0.5f;
    for (auto& q : _quads) q.pos -= centre;
    return _quads;
}
