#pragma once

#include "engine/core/os.h"
#include "round/controller/round_seams.h"
#include "round/level/level_context.h"
#include "round/services/offline_session.h"
#include "round/services/sound_sink.h"

// What the round does where a part is not plugged in: one back end per seam that does nothing,
// so the controller never asks whether a part is there.

// No music: nothing plays and nothing ducks.
class NullMusic final : public MusicSink {
public:
    void play_music(std::string_view /*name*/) override {}
    void duck(bool /*on*/) override {}
};

// Low quality and no refinement.
class NullGfx final : public RoundGfx, public LevelGfx {
public:
    void enhance(Node& /*level*/) override {}
    [[nodiscard]] bool hq() const override { return false; }
    void setup_sun(DirectionalLight& /*sun*/) override {}
    void setup_env(Environment& /*env*/) override {}
};

// No display: texts go nowhere; the stick follows the level's camera offset, when it has one.
class NullHud final : public RoundHud {
public:
    void setup(Main& /*main*/) override {}
    void update(Main& /*main*/, double /*delta*/) override {}
    void toast(std::string_view /*text*/) override {}
    void center_text(std::string_view /*text*/, double /*seconds*/) override {}
    [[nodiscard]] glm::vec2 cam_input(const Main& main, glm::vec2 v) const override;
};

// No results screen: the round stops in RESULTS.
class NullResults final : public RoundResults {
public:
    void present(Main& /*main*/) override {}
    void frame(Main& /*main*/, double /*delta*/) override {}
};

// Offline: no ready wait, nothing sent, nothing mirrored.
class NullNetLink final : public RoundNetLink {
public:
    [[nodiscard]] bool ready_wait(Main& /*main*/, double /*delta*/) override { return false; }
    void send_snapshot(Main& /*main*/) override {}
    void client_tick(Main& /*main*/, double /*delta*/) override {}
    void send_client_ready(int64_t /*round_no*/) override {}
};

// No test tooling.
class NullTestSwitches final : public RoundTestSwitches {
public:
    void prepare(Main& /*main*/) override {}
    void tick(Main& /*main*/) override {}
    void frame(Main& /*main*/, double /*delta*/) override {}
};

// No boost pads, pickups or gates.
class NullExtras final : public RaceExtras {
public:
    void add(Main& /*main*/, LevelBase& /*level*/, bool /*gates*/) override {}
};

// The null back ends a RoundServices starts with; its copies share one set.
struct RoundNulls {
    OfflineSession session;
    NullSound sound;
    NullMusic music;
    NullGfx gfx;
    NullHud hud;
    NullResults results;
    NullNetLink net_link;
    NullTestSwitches test_switches;
    NullExtras extras;
    Os os;  // no switches, no environment
};
