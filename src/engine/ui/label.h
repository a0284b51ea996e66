#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/canvas_item.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text_layout.h"

class Font;
class Renderer;

enum class HAlign { LEFT, CENTER, RIGHT };
enum class VAlign { TOP, CENTER, BOTTOM };

// A text on the canvas: outlined font, colour, drop shadow, alignment in its box, optional
// wrapping at the box width. Its whole text goes through the translation hook when shown, and
// again after the language changes.
class Label : public CanvasItem {
public:
    explicit Label(std::string text = {}, std::string name = {});

    const std::string& text() const { return _text; }
    void set_text(std::string text);
    // None: the interface font at its base size.
    const std::shared_ptr<Font>& font() const { return _font; }
    void set_font(std::shared_ptr<Font> font);

    glm::vec4 color() const { return _color; }
    void set_color(glm::vec4 c) { _color = c; }
    glm::vec4 shadow_color() const { return _shadow_color; }
    void set_shadow_color(glm::vec4 c) { _shadow_color = c; }
    glm::vec2 shadow_offset() const { return _shadow_offset; }
    void set_shadow_offset(glm::vec2 o) { _shadow_offset = o; }
    HAlign h_align() const { return _h_align; }
    VAlign v_align() const { return _v_align; }
    void set_align(HAlign h, VAlign v = VAlign::TOP) {
        _h_align = h;
        _v_align = v;
    }
    bool is_autowrap() const { return _autowrap; }
    void set_autowrap(bool on);
    // Texts that must never be looked up (names, numbers) switch this off.
    bool is_translated() const { return _translated; }
    void set_translated(bool on);

    // The text as shown: looked up through the hook when one is set.
    const std::string& shown_text(UiContext& ui);
    const TextLayout& layout(UiContext& ui);
    glm::vec2 text_size(UiContext& ui) { return layout(ui).size(); }

    void draw(CanvasPainter& painter, UiContext& ui) override;

protected:
    // Splits the shown text into coloured runs; plain labels make one run of it all.
    virtual void make_runs(const std::string& shown, std::vector<TextRun>& runs) const;
    void invalidate() { _layout_valid = false; }

private:
    enum class Pass { SHADOW, OUTLINE, FILL };
    void _draw_pass(CanvasPainter& painter, Renderer& renderer, Pass pass, glm::vec2 origin);
    glm::vec4 _run_color(uint16_t run) const;

    std::string _text;
    std::shared_ptr<Font> _font;
    glm::vec4 _color{1.0f};
    glm::vec4 _shadow_color{0.0f};
    glm::vec2 _shadow_offset{1.0f, 1.0f};
    HAlign _h_align = HAlign::LEFT;
    VAlign _v_align = VAlign::TOP;
    bool _autowrap = false;
    bool _translated = true;

    std::string _shown;
    uint32_t _shown_generation = 0;  // 0: not looked up yet
    std::vector<TextRun> _runs;
    TextLayout _layout;
    std::shared_ptr<Font> _layout_font;  // the font the layout's glyphs belong to
    float _layout_wrap = -1.0f;
    bool _layout_valid = false;
};
