#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/node_ref.h"

class BubbleWidgets;
class Input;
class Label;
class Node;
class Panel;

// The bubble screen's menus: the rows of the active menu (the start menu or a result panel), the
// keys and presses that move and pick them, the start panel itself, and the centring of panels.
class BubbleMenus {
public:
    struct Item {
        std::string text;
        std::string id;
    };
    using Sound = std::function<void(std::string_view name)>;

    explicit BubbleMenus(const BubbleWidgets& widgets) : _w(widgets) {}

    // The rows of `panel` become the active menu, from `y`, 30 px apart; the first is selected.
    void choices(Panel& panel, float y, std::vector<Item> items);
    void refresh();
    // One action a frame: down/up move (wrapping) with "tick"; jump or restart picks with "select".
    [[nodiscard]] std::optional<std::string> keys(const Input& input, const Sound& sound);
    // A press on a row selects and picks it with "select"; elsewhere nothing.
    [[nodiscard]] std::optional<std::string> press(glm::vec2 pos, const Sound& sound);
    // Removes the active menu's panel.
    void close();
    bool is_open() const { return static_cast<bool>(_panel); }
    Panel* panel() const { return _panel.get(); }
    void set_visible(bool on);
    int selected() const { return _sel; }
    const std::vector<Item>& items() const { return _items; }
    Panel* row(size_t i) const { return i < _rows.size() ? _rows[i].get() : nullptr; }

    // The start panel with its record line and four rows, on `parent`; not yet centred.
    Panel* open_start(Node& parent, int64_t best, int64_t today, const std::string& day_text);

    // Scales a panel by 1.35 in portrait and puts it in the middle of the canvas.
    static void center(Panel& panel, glm::vec2 canvas, bool portrait);

private:
    const BubbleWidgets& _w;
    NodeRef<Panel> _panel;
    std::vector<Item> _items;
    std::vector<NodeRef<Panel>> _rows;
    std::vector<NodeRef<Label>> _labels;
    int _sel = 0;
};
