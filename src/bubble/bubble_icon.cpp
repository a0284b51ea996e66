/*
 * Turns an icon's name into a flat list of coloured triangles. paint() picks the branch for the
 * name and adds shapes through the small helpers, which all end in tri(). Within a branch the
 * order matters: later shapes lie over earlier ones, so backgrounds come first and highlights
 * last. Nothing is cached: draw() builds the list again from the stored name, the current width
 * and the tint, so a change of any of them shows at the next draw.
 */
#include "bubble/bubble_icon.h"

#include <cmath>
#include <numbers>

#include "bubble/bubble_tuning.h"
#include "engine/ui/canvas_painter.h"

namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr glm::vec4 GOLD{1.0f, 0.8f, 0.2f, 1.0f};
constexpr glm::vec4 WHITE{1.0f, 1.0f, 1.0f, 1.0f};
constexpr std::array<glm::vec4, 6> BANDS = {{
    {0.95f, 0.2f, 0.2f, 1.0f},
    {1.0f, 0.55f, 0.1f, 1.0f},
    {1.0f, 0.88f, 0.15f, 1.0f},
    {0.25f, 0.8f, 0.3f, 1.0f},
    {0.2f, 0.5f, 1.0f, 1.0f},
    {0.6f, 0.3f, 0.9f, 1.0f},
}};

// Screen angles: 0 points right, positive turns clockwise (y grows downward).
glm::vec2 at(glm::vec2 o, float r, float a) { return o + r * glm::vec2(std::cos(a), std::sin(a)); }

// The texture coordinates are all zero because draw() passes an empty texture handle, which leaves
// the colour to the vertices.
void tri(std::vector<CanvasVertex>& out, glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec4 col) {
    out.push_back({a, {0, 0}, col});
    out.push_back({b, {0, 0}, col});
    out.push_back({c, {0, 0}, col});
}

// The modulo joins the last corner back to the first, so the caller must not repeat it. Each edge
// of the ring must be in straight view of `o`, as with the circle, octagon and star here. An empty
// ring adds nothing.
void fan(std::vector<CanvasVertex>& out, glm::vec2 o, const std::vector<glm::vec2>& ring, glm::vec4 col) {
    for (size_t i = 0; i < ring.size(); ++i) tri(out, o, ring[i], ring[(i + 1) % ring.size()], col);
}

// The corners are 360 / segs degrees apart: 18 with the default of 20, 36 for the small highlights
// that pass 10.
void disc(std::vector<CanvasVertex>& out, glm::vec2 o, float r, glm::vec4 col, int segs = 20) {
    std::vector<glm::vec2> ring;
    for (int i = 0; i < segs; ++i) ring.push_back(at(o, r, 2.0f * PI * static_cast<float>(i) / static_cast<float>(segs)));
    fan(out, o, ring, col);
}

void line(std::vector<CanvasVertex>& out, glm::vec2 a, glm::vec2 b, float w, glm::vec4 col) {
    const glm::vec2 d = b - a;
    const float len = glm::length(d);
    // Equal ends give no direction, and the division by `len` below would yield NaN corners.
    if (len <= 0.0f) return;
    // The perpendicular, half the width long. From (0, 0) to (10, 0) with w = 2 it is (0, 1), so
    // the bar covers y from -1 to 1 and ends flush with both points.
    const glm::vec2 n = glm::vec2(-d.y, d.x) / len * (w * 0.5f);
    tri(out, a + n, b + n, b - n, col);
    tri(out, a + n, b - n, a - n, col);
}

void rect(std::vector<CanvasVertex>& out, glm::vec2 p0, glm::vec2 p1, glm::vec4 col) {
    tri(out, p0, {p1.x, p0.y}, p1, col);
    tri(out, p0, p1, {p0.x, p1.y}, col);
}

// Scales the colour only; alpha stays 1, so a darker shade is still opaque.
glm::vec4 shade(glm::vec3 c, float k) { return glm::vec4(c * k, 1.0f); }

void octagon(std::vector<CanvasVertex>& out, glm::vec2 o, float r, glm::vec4 col) {
    std::vector<glm::vec2> ring;
    // Starting at 22.5 degrees rather than 0 puts flat sides, not corners, at the top, bottom,
    // left and right.
    for (int k = 0; k < 8; ++k) ring.push_back(at(o, r, PI / 8.0f + static_cast<float>(k) * PI / 4.0f));
    fan(out, o, ring, col);
}

}  // namespace

BubbleIcon::BubbleIcon(std::string kind, float size) : CanvasItem("icon"), _kind(std::move(kind)) {
    set_size({size, size});
}

void BubbleIcon::star(std::vector<CanvasVertex>& out, glm::vec2 o, float r, glm::vec4 col) {
    std::vector<glm::vec2> ring;
    // Ten steps of 36 degrees. The start at -90 degrees is straight up because y grows downward.
    for (int i = 0; i < 10; ++i) ring.push_back(at(o, i % 2 == 0 ? r : 0.45f * r, -PI / 2.0f + static_cast<float>(i) * PI / 5.0f));
    fan(out, o, ring, col);
}

// An unknown name matches no branch and returns an empty list. For s = 40 the centre is (20, 20)
// and r is 18. Shapes may pass the square: the bomb's spark reaches 1.33 r above the centre, about
// 4 units over the top edge.
std::vector<CanvasVertex> BubbleIcon::paint(std::string_view kind, float s, glm::vec4 tint) {
    std::vector<CanvasVertex> out;
    const glm::vec2 o(s * 0.5f);
    const float r = 0.45f * s;
    if (kind == "bomb") {
        // The width never drops below 2, which holds up to s of about 33. The fuse starts 0.85 r
        // from the centre, inside the 0.9 r body drawn after it, so its lower end is hidden.
        line(out, o + glm::vec2(0.3f * r, -0.8f * r), o + glm::vec2(0.65f * r, -1.15f * r), std::max(2.0f, 0.06f * s), {0.5f, 0.32f, 0.15f, 1.0f});
        disc(out, o + glm::vec2(0.7f * r, -1.15f * r), 0.18f * r, {1.0f, 0.55f, 0.1f, 1.0f}, 10);
        disc(out, o, 0.9f * r, {0.08f, 0.08f, 0.1f, 1.0f});
        disc(out, o - glm::vec2(0.38f * r), 0.18f * r, {0.55f, 0.55f, 0.6f, 1.0f}, 10);
        star(out, o + glm::vec2(0.0f, 0.08f * r), 0.45f * r, GOLD);
    } else if (kind == "rainbow") {
        for (int w = 0; w < 6; ++w) {
            std::vector<glm::vec2> arc;
            const float a0 = -0.4f + static_cast<float>(w) * PI / 3.0f;
            // Seven points bound six slices of 10 degrees. The last point of one band is the first
            // of the next, so the six bands close the circle.
            for (int k = 0; k < 7; ++k) arc.push_back(at(o, 0.92f * r, a0 + static_cast<float>(k) * (PI / 3.0f) / 6.0f));
            for (size_t k = 0; k + 1 < arc.size(); ++k) tri(out, o, arc[k], arc[k + 1], BANDS[static_cast<size_t>(w)]);
        }
        disc(out, o - glm::vec2(0.38f * r), 0.2f * r, {1.0f, 1.0f, 1.0f, 0.85f}, 10);
    } else if (kind == "crystal") {
        octagon(out, o, 0.92f * r, {0.7f, 0.92f, 1.0f, 1.0f});
        octagon(out, o, 0.5f * r, {0.95f, 0.98f, 1.0f, 1.0f});
        for (int k = 0; k < 8; ++k) {
            // The same angles as in octagon(), so each line joins a corner of the outer shape to
            // the matching inner one.
            const float a = PI / 8.0f + static_cast<float>(k) * PI / 4.0f;
            line(out, at(o, 0.92f * r, a), at(o, 0.5f * r, a), 1.5f, {0.3f, 0.55f, 0.9f, 1.0f});
        }
    } else if (kind == "star") {
        star(out, o, r, GOLD);
    } else if (kind == "clock") {
        disc(out, o, 0.85f * r, {0.55f, 0.58f, 0.65f, 1.0f});
        disc(out, o, 0.68f * r, WHITE);
        rect(out, o + glm::vec2(-0.15f * r, -1.12f * r), o + glm::vec2(0.15f * r, -0.9f * r), {0.55f, 0.58f, 0.65f, 1.0f});
        line(out, o, o + glm::vec2(0.0f, -0.5f * r), 2.0f, {0.15f, 0.15f, 0.2f, 1.0f});
        line(out, o, o + glm::vec2(0.38f * r, 0.1f * r), 2.0f, {0.9f, 0.2f, 0.2f, 1.0f});
    } else if (kind == "bars") {
        for (int k = 0; k < 3; ++k) {
            // The bars share a base line at 0.8 r below the centre and are 0.6, 1.1 and 1.6 r
            // high. A step of 0.62 r with a width of 0.45 r leaves gaps of 0.17 r.
            const float left = o.x - 0.85f * r + 0.62f * r * static_cast<float>(k);
            const float h = r * (0.6f + 0.5f * static_cast<float>(k));
            rect(out, {left, o.y + 0.8f * r - h}, {left + 0.45f * r, o.y + 0.8f * r}, WHITE);
        }
    } else if (kind == "balls") {
        // Each entry is an index into COLORS and an offset in units of r.
        const std::array<std::pair<int, glm::vec2>, 3> balls = {{{1, {-0.35f, 0.25f}}, {4, {0.35f, 0.25f}}, {5, {0.0f, -0.32f}}}};
        for (const auto& [col, off] : balls) {
            const glm::vec3 c = COLORS[static_cast<size_t>(col)];
            const glm::vec2 p = o + off * r;
            disc(out, p, 0.42f * r, shade(c, 0.8f));
            // The shift up and left by one unit, whatever the icon's size, leaves a darker rim at
            // the lower right.
            disc(out, p - glm::vec2(1.0f), 0.38f * r, glm::vec4(c, 1.0f));
            disc(out, p - glm::vec2(0.15f * r), 0.1f * r, {1.0f, 1.0f, 1.0f, 0.8f}, 8);
        }
    }
    // Alpha is multiplied too: a highlight of 0.8 under a tint alpha of 0.5 ends at 0.4.
    for (CanvasVertex& v : out) v.color *= tint;
    return out;
}

void BubbleIcon::draw(CanvasPainter& painter, UiContext& /*ui*/) {
    // Only the width sets the scale; the constructor makes both sides equal.
    const std::vector<CanvasVertex> tris = paint(_kind, size().x, _tint);
    painter.triangles(TextureHandle{}, tris);
}
