#pragma once

#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "engine/ui/label.h"
#include "engine/ui/panel.h"

class FontCache;
class Node;

// A panel of the bubble screen's style with its soft shadow drawn under it.
class BubblePanel final : public Panel {
public:
    explicit BubblePanel(std::string name = {}) : Panel(std::move(name)) {}
    float shadow_size() const { return _shadow; }
    void set_shadow_size(float s) { _shadow = s; }
    void draw(CanvasPainter& painter, UiContext& ui) override;

private:
    float _shadow = 4.0f;
};

// The widgets every panel of the bubble screen is made of, and its score format.
class BubbleWidgets {
public:
    static constexpr glm::vec4 FILL{0.13f, 0.2f, 0.5f, 0.82f};
    static constexpr glm::vec4 BORDER{0.55f, 0.75f, 1.0f, 1.0f};
    static constexpr glm::vec4 WHITE{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr glm::vec4 GOLD{1.0f, 0.82f, 0.25f, 1.0f};
    static constexpr glm::vec4 SHADOW{0.04f, 0.06f, 0.25f, 0.5f};

    explicit BubbleWidgets(FontCache* fonts) : _fonts(fonts) {}

    BubblePanel* panel(Node& parent, glm::vec2 pos, glm::vec2 size) const;
    // With a size the label takes it and aligns inside it; without one it fits its text.
    Label* text(Node& parent, const std::string& txt, glm::vec2 pos, int px, glm::vec4 col = WHITE,
                glm::vec2 size = glm::vec2(0.0f), HAlign align = HAlign::LEFT) const;
    // A negative outline takes the font's default width.
    void set_px(Label& label, int px, int outline = -1) const;

    // Digits with "." before every full group of three from the right: 1234567 gives 1.234.567.
    static std::string fmt_score(int64_t n);

private:
    FontCache* _fonts;
};
