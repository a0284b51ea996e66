/*
 * Creates panels and labels under a given parent in one shared style, and formats scores. A panel
 * makes its shadow from its own mesh, so the shadow follows its shape and rounded corners.
 */
#include "bubble/bubble_widgets.h"

#include <vector>

#include "engine/core/node.h"
#include "engine/ui/canvas_painter.h"
#include "engine/ui/font_cache.h"

void BubblePanel::draw(CanvasPainter& painter, UiContext& ui) {
    if (_shadow > 0.0f) {
        const auto& m = mesh();
        // A copy, because the panel's own vertices must stay as they are for Panel::draw, which
        // runs second and covers the shadow.
        std::vector<CanvasVertex> shade(m.begin(), m.end());
        for (CanvasVertex& v : shade) {
            v.position.y += _shadow;
            // Scaling by the vertex's alpha keeps faded edges faded: 1 becomes 0.28 and 0 stays 0.
            v.color = glm::vec4(0.02f, 0.03f, 0.12f, 0.28f * v.color.a);
        }
        painter.triangles(TextureHandle{}, shade);
    }
    Panel::draw(painter, ui);
}

BubblePanel* BubbleWidgets::panel(Node& parent, glm::vec2 pos, glm::vec2 size) const {
    auto* p = parent.make_child<BubblePanel>("panel");
    p->set_position(pos);
    p->set_size(size);
    p->set_fill_color(FILL);
    p->set_corner_radius(14.0f);
    p->set_border_color(BORDER);
    p->set_border_width(2.0f);
    return p;
}

void BubbleWidgets::set_px(Label& label, int px, int outline) const {
    // Without a font cache the label keeps the font it has.
    if (_fonts) label.set_font(_fonts->font(px, outline));
}

Label* BubbleWidgets::text(Node& parent, const std::string& txt, glm::vec2 pos, int px, glm::vec4 col, glm::vec2 size,
                           HAlign align) const {
    auto* l = parent.make_child<Label>(txt, "text");
    set_px(*l, px);
    l->set_position(pos);
    l->set_color(col);
    l->set_shadow_color(SHADOW);
    l->set_shadow_offset({0.0f, 2.0f});
    if (size.x > 0.0f || size.y > 0.0f) {
        l->set_size(size);
        l->set_align(align, VAlign::CENTER);
    }
    return l;
}

std::string BubbleWidgets::fmt_score(int64_t n) {
    if (n < 0) n = 0;
    const std::string digits = std::to_string(n);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // For 1234567 a dot goes in where six and then three digits remain. The i > 0 test keeps
        // 123456 from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += '.';
        out += digits[i];
    }
    return out;
}
