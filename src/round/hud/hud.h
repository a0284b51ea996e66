#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/render/texture.h"
#include "round/controller/round_seams.h"
#include "round/hud/hud_model.h"
#include "round/hud/live_board.h"
#include "round/hud/round_camera.h"
#include "round/services/keys.h"

class FontCache;
class HudView;
class Racer;
class ResultsShow;
struct ResultsModel;

// What the display needs beyond the controller. Every member may stay empty: no fonts means no
// drawing layer (the text model is still kept), no platform is worked out from the input.
struct HudDeps {
    const ResultsShow* show = nullptr;
    FontCache* fonts = nullptr;
    std::optional<KeyPlatform> platform;  // whose buttons the legends name
    bool touch = false;
    float touch_top_reserved = 0.0f;
    std::function<float()> dx;  // side margin of the centred canvas
    bool unseen = false;        // a room server's: nobody sees it, so frames leave the model be
};

// The heads-up display and the camera of a round: keeps the text model of every element,
// updates it each frame of countdown and race, and draws it when there are fonts.
class Hud final : public RoundHud {
public:
    static constexpr double TOAST_TIME = 2.2;
    static constexpr double INTRO_TIME = 1.0;
    static constexpr double BANNER_TIME = 2.0;
    static constexpr double START_TEXT_TIME = 1.0;
    static constexpr float TOUCH_SHIFT = 54.0f;
    static constexpr float TOUCH_GAP = 6.0f;
    static constexpr glm::vec4 HEART_OUTLINE{0.13f, 0.11f, 0.3f, 1.0f};
    static constexpr glm::vec4 HEART_FULL{1.0f, 0.3f, 0.42f, 1.0f};
    static constexpr glm::vec4 HEART_EMPTY{0.45f, 0.45f, 0.55f, 0.8f};

    explicit Hud(HudDeps deps = {});
    ~Hud() override;

    void setup(Main& main) override;
    void update(Main& main, double delta) override;
    void toast(std::string_view text) override;
    void center_text(std::string_view text, double seconds) override;

    // The local stick turned camera-relative (for `Main::cam_input`).
    [[nodiscard]] glm::vec2 cam_input(const Main& main, glm::vec2 v) const override {
        return _camera.cam_input(main, v);
    }

    // Every frame in every state: the toast timer and the frame line.
    void tick(double delta);
    // Rearranges the display for the results and moves the camera to the podium.
    void show_results(const ResultsModel& results, glm::vec3 podium_pos);

    const HudModel& model() const { return _model; }
    RoundCamera& camera() { return _camera; }
    const RoundCamera& camera() const { return _camera; }
    KeyPlatform platform() const { return _platform; }
    int beeps() const { return _beeps; }

    // The 32 x 32 heart with alpha: `col` inside, `outline` on the rim.
    [[nodiscard]] static Image heart_image(glm::vec4 col, glm::vec4 outline = HEART_OUTLINE);

private:
    void _update_hud(Main& main, double delta);
    void _race_pills(const Main& main);
    void _other_pills(const Main& main);
    void _center(Main& main);
    void _panels(const Main& main);
    void _update_hearts(const Main& main);
    void _update_board(const Main& main, double delta);
    [[nodiscard]] bool _local_out(const Main& main) const;
    [[nodiscard]] std::string _legend(std::string_view source) const;

    HudDeps _deps;
    HudModel _model;
    RoundCamera _camera;
    LiveBoard _board;
    std::unique_ptr<HudView> _view;
    KeyPlatform _platform = KeyPlatform::PAD;
    const Translator* _tr = &PASS_THROUGH_TRANSLATOR;  // the round's, from `setup`
    double _toast_t = 0.0;
    double _out_t = 0.0;
    std::string _out_text;
    int _last_count = -1;
    int _beeps = 0;
    bool _hearts_made = false;
    bool _results = false;
    double _fps_time = 0.0;
    int _fps_frames = 0;
    int _fps = 0;
    TextureHandle _heart_full;
    TextureHandle _heart_empty;
};
