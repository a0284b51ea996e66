#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "bubble/ball_meshes.h"
#include "bubble/bubble_seams.h"

class BubbleScoreServer;
class GfxBubbleQuality;
class Net;
class Os;
class RacerJellies;
class SfxBubbleSound;
class Show;
class ShowBubbleProfile;
class Sfx;
class Gfx;

// The bubble screen's place in the program: whether a run starts on it, and the seams it is
// given over the program's services. The seams and the ball meshes live for the whole run, so
// every visit of the screen reuses them.
class BubbleScreen {
public:
    // The program's second name: an installed link or launcher with this name starts the bubble game.
    static constexpr std::string_view PROGRAM = "zibo-bule";

    // True when the run starts on the bubble screen: started as PROGRAM, or with a bubble switch.
    [[nodiscard]] static bool starts_here(const Os& os, const std::string& exe_path);
    // True for the bubble switches that play or photograph with nobody at the screen.
    [[nodiscard]] static bool unattended(const Os& os);
    [[nodiscard]] static bool wants_pictures(const Os& os);
    // "--window=WxH" (64 to 4096 each side), for pictures of other window shapes; none otherwise.
    [[nodiscard]] static std::optional<glm::ivec2> window_size(const Os& os);

    // `started_at`: the clock at program start (the test player's four minutes).
    BubbleScreen(Sfx* sfx, Show& show, Gfx& gfx, Net& net, std::unique_ptr<RacerJellies> jellies, double started_at);
    ~BubbleScreen();
    BubbleScreen(const BubbleScreen&) = delete;
    BubbleScreen& operator=(const BubbleScreen&) = delete;

    // Fills the seams of `s` that this object keeps.
    void fill(BubbleServices& s);
    BallMeshes& meshes() { return _meshes; }

private:
    BallMeshes _meshes;
    std::unique_ptr<SfxBubbleSound> _sound;
    std::unique_ptr<ShowBubbleProfile> _profile;
    std::unique_ptr<GfxBubbleQuality> _gfx;
    std::unique_ptr<RacerJellies> _jellies;
    std::unique_ptr<BubbleScoreServer> _server;
    double _started_at = 0.0;
};
