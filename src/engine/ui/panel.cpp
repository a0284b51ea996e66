/*
 * Builds a rounded box as plain triangles: a fan around the centre for the fill and a ring between
 * two outlines for the border. draw() takes them from mesh(), which cleans the current size and
 * style into a Shape and calls _build() only when that differs from the last one built. The
 * setters therefore need no dirty flag.
 */
#include "engine/ui/panel.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/canvas_painter.h"

namespace {

constexpr float HALF_PI = 1.57079632679f;

// Clamped as a float: a huge radius does not fit an int.
int corner_segments(float radius) { return static_cast<int>(std::clamp(std::ceil(radius / 3.0f), 2.0f, 12.0f)); }

// NaN and infinities read as 0, so the shape compares equal to itself and is built once.
float finite_or_zero(float v) { return std::isfinite(v) ? v : 0.0f; }

// The outline of a rounded rectangle inset by `inset`, clockwise from the top-left corner.
void rounded_outline(glm::vec2 size, float radius, float inset, int segments, std::vector<glm::vec2>& out) {
    out.clear();
    // Taking the inset off the radius keeps the arc centre in place: radius 10 with inset 3 gives
    // r 7 and a centre still 10 from each edge, so the border is equally wide round the corner.
    const float r = std::max(0.0f, radius - inset);
    const glm::vec2 lo(inset + r, inset + r);
    const glm::vec2 hi = size - glm::vec2(inset + r);
    const glm::vec2 centres[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
    const int steps = r > 0.0f ? segments : 0;  // a sharp corner is one point
    for (int c = 0; c < 4; ++c) {
        const float start = HALF_PI * static_cast<float>(c + 2);  // the top-left arc starts pointing left
        for (int s = 0; s <= steps; ++s) {
            const float a = start + (steps ? HALF_PI * static_cast<float>(s) / static_cast<float>(steps) : 0.0f);
            out.push_back(centres[c] + r * glm::vec2(std::cos(a), std::sin(a)));
        }
    }
}

}  // namespace

void Panel::make_circle(float radius) {
    radius = std::max(0.0f, radius);
    set_size({2.0f * radius, 2.0f * radius});
    // Set only here, so growing the box later gives a rounded square and not a larger circle.
    _radius = radius;
}

void Panel::draw(CanvasPainter& painter, UiContext& /*ui*/) {
    const auto& m = mesh();
    if (!m.empty()) painter.triangles({}, m);
}

const std::vector<CanvasVertex>& Panel::mesh() {
    const glm::vec2 sz(std::max(finite_or_zero(size().x), 0.0f), std::max(finite_or_zero(size().y), 0.0f));
    // A 100 by 40 box limits radius and border to 20 each. An infinite radius becomes 0 first, so
    // it gives sharp corners.
    const float radius = std::clamp(finite_or_zero(_radius), 0.0f, 0.5f * std::min(sz.x, sz.y));
    const float border = std::clamp(finite_or_zero(_border_width), 0.0f, 0.5f * std::min(sz.x, sz.y));
    const Shape shape{sz, radius, border, _fill, _border};
    // The default _built has size -1, which a clamped size never equals, so the first call builds.
    if (!(shape == _built)) _build(shape);
    return _mesh;
}

void Panel::_build(const Shape& shape) {
    // Stored before the early return, so an empty box counts as built too.
    _built = shape;
    _mesh.clear();
    if (shape.size.x <= 0.0f || shape.size.y <= 0.0f) return;
    const int segments = corner_segments(shape.radius);
    rounded_outline(shape.size, shape.radius, 0.0f, segments, _outer);
    rounded_outline(shape.size, shape.radius, shape.border, segments, _inner);
    const size_t n = _outer.size();
    const glm::vec2 centre = shape.size * 0.5f;
    // The fill stops at the inner outline, so a translucent border does not show it underneath; a
    // border with a width but no alpha leaves a clear rim.
    if (shape.fill.a > 0.0f) {
        for (size_t i = 0; i < n; ++i) {
            const size_t j = (i + 1) % n;
            _mesh.push_back({centre, {0, 0}, shape.fill});
            _mesh.push_back({_inner[i], {0, 0}, shape.fill});
            _mesh.push_back({_inner[j], {0, 0}, shape.fill});
        }
    }
    if (shape.border > 0.0f && shape.border_color.a > 0.0f) {
        const glm::vec4 c = shape.border_color;
        for (size_t i = 0; i < n; ++i) {
            const size_t j = (i + 1) % n;
            _mesh.insert(_mesh.end(), {{_outer[i], {0, 0}, c}, {_outer[j], {0, 0}, c}, {_inner[j], {0, 0}, c}});
            _mesh.insert(_mesh.end(), {{_outer[i], {0, 0}, c}, {_inner[j], {0, 0}, c}, {_inner[i], {0, 0}, c}});
        }
    }
}
