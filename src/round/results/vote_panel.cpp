/*
 * Shows a ready-made vote display as a title and a row of option boxes. The constructor makes the
 * title alone; `show_display` adds boxes when a display needs more than exist, then rewrites their
 * texts, colours and visibility. Boxes are kept for later displays and hidden when not needed.
 */
#include "round/results/vote_panel.h"

#include "engine/ui/font_cache.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"

namespace {

constexpr glm::vec4 GOLD{1.0f, 0.84f, 0.25f, 1.0f};
constexpr glm::vec4 FAINT{1.0f, 1.0f, 1.0f, 0.3f};
constexpr glm::vec4 DARK{0.08f, 0.1f, 0.22f, 0.82f};
constexpr glm::vec4 OWN{0.16f, 0.3f, 0.6f, 0.88f};
constexpr glm::vec4 WINNER{0.15f, 0.55f, 0.25f, 0.92f};
constexpr glm::vec4 SHADOW{0.0f, 0.0f, 0.0f, 0.6f};

Label* add_text(Node& parent, glm::vec2 pos, glm::vec2 size, const std::shared_ptr<Font>& font) {
    auto* l = parent.make_child<Label>("", "vote_text");
    l->set_position(pos);
    l->set_size(size);
    l->set_align(HAlign::CENTER, VAlign::CENTER);
    l->set_shadow_color(SHADOW);
    l->set_translated(false);  // the vote's texts come translated
    l->set_autowrap(true);
    if (font) l->set_font(font);
    return l;
}

}  // namespace

VotePanel::VotePanel(FontCache* fonts) : CanvasLayer(LAYER, "vote"), _fonts(fonts) {
    // A null font cache is allowed; the labels are then left without a font set here.
    _title = add_text(*this, {0.0f, 88.0f}, {640.0f, 24.0f}, _fonts ? _fonts->font(19) : nullptr);
    _title->set_color(GOLD);
}

void VotePanel::_build_box(size_t i) {
    // Boxes start at x 50, 235 and 420. The third ends at 590, which leaves the same 50 margin on
    // both sides of the 640-wide interface.
    const glm::vec2 at{BOX_X + BOX_STEP * static_cast<float>(i), BOX_Y};
    BoxItems b;
    b.box = make_child<Panel>("vote_box");
    b.box->set_position(at);
    b.box->set_size(BOX_SIZE);
    b.box->set_corner_radius(10.0f);
    // The labels are children of the layer, not of the box, so they need the box position added
    // and have to be hidden one by one.
    b.name = add_text(*this, at + glm::vec2(6.0f, 6.0f), {BOX_SIZE.x - 12.0f, 40.0f}, _fonts ? _fonts->font(16) : nullptr);
    b.world = add_text(*this, at + glm::vec2(6.0f, 46.0f), {BOX_SIZE.x - 12.0f, 20.0f}, _fonts ? _fonts->font(13) : nullptr);
    b.world->set_color({0.75f, 0.9f, 1.0f, 1.0f});
    b.count = add_text(*this, at + glm::vec2(6.0f, 64.0f), {BOX_SIZE.x - 12.0f, 22.0f}, _fonts ? _fonts->font(14) : nullptr);
    _boxes.push_back(b);
}

void VotePanel::show_display(const PartyVote::Display& display) {
    while (_boxes.size() < display.boxes.size()) _build_box(_boxes.size());
    _title->set_text(display.title);
    // Runs over the boxes built, not those in the display: with three built and two given, the
    // third gets hidden. The index test must come before the access to `display.boxes`.
    for (size_t i = 0; i < _boxes.size(); ++i) {
        const BoxItems& items = _boxes[i];
        const bool on = i < display.boxes.size() && display.boxes[i].visible;
        for (CanvasItem* c : {static_cast<CanvasItem*>(items.box), static_cast<CanvasItem*>(items.name),
                              static_cast<CanvasItem*>(items.world), static_cast<CanvasItem*>(items.count)}) {
            c->set_visible(on);
        }
        if (!on) continue;
        const PartyVote::Box& b = display.boxes[i];
        items.name->set_text(b.name);
        items.world->set_text(b.world);
        items.count->set_text(b.count);
        items.box->set_border_color(b.gold ? GOLD : FAINT);
        items.box->set_border_width(b.thick ? 4.0f : 2.0f);
        using Fill = PartyVote::Box::Fill;
        // The winner's colour goes before the player's own choice.
        items.box->set_fill_color(b.fill == Fill::WINNER ? WINNER : (b.fill == Fill::OWN ? OWN : DARK));
    }
}
