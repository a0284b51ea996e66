#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/canvas_layer.h"
#include "round/results/party_vote.h"

class FontCache;
class Label;
class Panel;

// Draws the party vote: a title line over three option boxes side by side, each with the
// option's name, its world and its count line.
class VotePanel final : public CanvasLayer {
public:
    static constexpr int LAYER = 20;
    static constexpr float BOX_X = 50.0f;
    static constexpr float BOX_Y = 114.0f;
    static constexpr float BOX_STEP = 185.0f;
    static constexpr glm::vec2 BOX_SIZE{170.0f, 92.0f};

    explicit VotePanel(FontCache* fonts);

    void show_display(const PartyVote::Display& display);
    void set_shown(bool on) { set_visible(on); }

private:
    struct BoxItems {
        Panel* box = nullptr;
        Label* name = nullptr;
        Label* world = nullptr;
        Label* count = nullptr;
    };
    void _build_box(size_t i);

    FontCache* _fonts;
    Label* _title = nullptr;
    std::vector<BoxItems> _boxes;
};
