#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "bubble/bubble_layout.h"
#include "bubble/bubble_tuning.h"
#include "bubble/bubble_widgets.h"
#include "engine/core/node_ref.h"

class BubbleGame;
class CanvasItem;
class CanvasLayer;
class Label;
class Node;
class Panel;

// The bubble screen's 2D interface: the left column (logo, mode, score, time, level), the right
// column (balls left, combo, power slots), the hint line and the result panel.
class BubbleHud {
public:
    static constexpr int LAYER = 5;

    struct Slot {
        NodeRef<Panel> panel;
        NodeRef<Panel> badge;
        NodeRef<Label> label;
        BallKind kind = K_BOMB;
    };
    // The result panel's panel and the height of its first choice row.
    struct Results {
        NodeRef<Panel> panel;
        float choices_y = 0.0f;
    };

    BubbleHud(Node& screen, FontCache* fonts);

    // Builds the layer and its columns; `logo` adds the title logo to the left column.
    void build(const std::string& hint, const std::function<void(Node&)>& logo);
    bool is_built() const;
    CanvasLayer* layer() const;
    const BubbleWidgets& widgets() const { return _w; }
    void layout(const LayoutResult& r);

    // Texts and slots from the game; nothing before the HUD exists.
    void update(const BubbleGame& game, const std::string& day_text);
    void set_mode(bool daily);
    // Every frame: the level time and the combo bar.
    void tick(const BubbleGame& game);

    Results show_results(const std::string& title, int stars, const std::vector<std::string>& lines,
                         const std::string& rank_text, size_t choices);
    void close_results();
    Panel* results() const { return _results.get(); }
    Label* rank_label() const { return _rank.get(); }
    const std::array<Slot, 3>& slots() const { return _slots; }
    Label* label(std::string_view which) const;
    // True when the point falls on one of the columns' panels (which take mouse presses).
    bool covers(glm::vec2 pos) const;
    float combo_width() const;
    bool hint_visible() const;

private:
    void _build_left(const std::function<void(Node&)>& logo);
    void _build_right();

    Node& _screen;
    BubbleWidgets _w;
    NodeRef<CanvasLayer> _layer;
    NodeRef<CanvasItem> _left, _right;
    NodeRef<Label> _mode, _score, _time, _level, _shots, _row, _combo, _hint;
    NodeRef<Panel> _combo_fill, _power_panel;
    std::array<Slot, 3> _slots{};
    std::vector<NodeRef<Panel>> _panels;
    NodeRef<Panel> _results;
    NodeRef<Label> _rank;
};
