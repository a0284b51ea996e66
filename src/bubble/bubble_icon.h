#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/canvas_list.h"
#include "engine/ui/canvas_item.h"

// A square control that paints one of the bubble HUD's icons each time it is drawn: "bomb",
// "rainbow", "crystal", "star", "clock", "bars" or "balls". It lets pointer input through.
class BubbleIcon final : public CanvasItem {
public:
    BubbleIcon(std::string kind, float size);

    const std::string& kind() const { return _kind; }
    // Multiplies every colour of the drawing (a dimmed star).
    void set_tint(glm::vec4 tint) { _tint = tint; }
    void draw(CanvasPainter& painter, UiContext& ui) override;

    // The triangles of an icon of side `s` in local coordinates (tests look at them too).
    static std::vector<CanvasVertex> paint(std::string_view kind, float s, glm::vec4 tint = glm::vec4(1.0f));
    // A ten-cornered star around `o`, corners alternating between r and 0.45 r, the first up.
    static void star(std::vector<CanvasVertex>& out, glm::vec2 o, float r, glm::vec4 col);

private:
    std::string _kind;
    glm::vec4 _tint{1.0f};
};
