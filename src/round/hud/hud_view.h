#pragma once

#include <memory>
#include <vector>

#include "engine/core/node_ref.h"
#include "engine/render/texture.h"

class CanvasLayer;
class FontCache;
class Label;
class Node;
class Panel;
class RichLabel;
class TextureRect;
struct HudModel;
struct HudText;
struct ResultsModel;

// The drawing layer of the display: labels, pills and panels on the 640 x 480 canvas, each set
// from the text model every frame. Holds only weak handles; the layer belongs to the round.
class HudView {
public:
    static constexpr int LAYER = 10;
    // The results title's strip along the top edge ends here; the podium's name tags stay below.
    static constexpr float RESULTS_TITLE_BOTTOM = 38.0f;

    HudView(FontCache& fonts, TextureHandle heart_full, TextureHandle heart_empty);
    ~HudView();

    // Hands the layer to its parent; call once, after construction.
    std::unique_ptr<Node> take_layer();

    void sync(const HudModel& model);
    void show_results(const ResultsModel& results);

private:
    struct Pill {
        NodeRef<Panel> box;
        NodeRef<Label> label;
    };

    Pill _pill(float x, float y, float w, float h, float enlarge);
    Label* _label(float x, float y, float w, float h, float enlarge);
    void _sync_pill(const Pill& pill, const HudText& t);
    void _sync_hearts(const HudModel& model);

    FontCache& _fonts;
    TextureHandle _heart_full;
    TextureHandle _heart_empty;
    std::unique_ptr<CanvasLayer> _owned;
    NodeRef<CanvasLayer> _layer;
    Pill _time, _rank, _status, _xp;
    NodeRef<Label> _intro, _title, _goal, _center, _toast, _hint, _frame, _lamp_word, _objectives, _res_title;
    NodeRef<Label> _footer_top, _footer_bottom;
    NodeRef<Panel> _board_box, _lamp_box, _lamp, _objectives_box, _results_box;
    NodeRef<RichLabel> _board;
    std::vector<NodeRef<TextureRect>> _hearts;
};
