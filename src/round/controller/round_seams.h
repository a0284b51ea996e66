#pragma once

#include <cstdint>
#include <string_view>

#include <glm/glm.hpp>

class LevelBase;
class Main;
class Node;
class Value;

// Where the parts of the round that come later plug into the controller. Each has a null back end
// (round_nulls.h) that the round uses while the part is not plugged in.

// Camera and heads-up display: built at start-up, updated every frame of countdown and race.
class RoundHud {
public:
    virtual ~RoundHud() = default;
    virtual void setup(Main& main) = 0;
    virtual void update(Main& main, double delta) = 0;
    virtual void toast(std::string_view text) = 0;
    virtual void center_text(std::string_view text, double seconds) = 0;
    // The local stick turned relative to the round camera; unchanged by default.
    [[nodiscard]] virtual glm::vec2 cam_input(const Main& /*main*/, glm::vec2 v) const { return v; }
};

// The results screen of the round: podium, table, qualifiers, continuation.
class RoundResults {
public:
    virtual ~RoundResults() = default;
    virtual void present(Main& main) = 0;
    virtual void frame(Main& main, double delta) = 0;
    // A client takes the host's results record (`from_peer`: the transport's sender).
    virtual void net_results(Main& /*main*/, const Value& /*data*/, int /*from_peer*/) {}
    // The party vote: a client takes the host's vote state; the host takes a client's vote.
    virtual void net_vote(Main& /*main*/, const Value& /*data*/) {}
    virtual void vote_from(Main& /*main*/, int /*peer*/, int /*option*/) {}
    // True while the party vote of these results runs.
    [[nodiscard]] virtual bool vote_running() const { return false; }
};

// The network side of a round: the host's ready wait and snapshots, the client's mirroring.
class RoundNetLink {
public:
    virtual ~RoundNetLink() = default;
    // Host: true while still waiting for the clients' ready reports (the step ends there).
    [[nodiscard]] virtual bool ready_wait(Main& main, double delta) = 0;
    virtual void send_snapshot(Main& main) = 0;
    virtual void client_tick(Main& main, double delta) = 0;
    virtual void send_client_ready(int64_t round_no) = 0;
    // Every frame: a client counts its presses here, so none is lost between two steps.
    virtual void frame(Main& /*main*/, double /*delta*/) {}
};

// Screenshots, measurement switches and unattended play.
class RoundTestSwitches {
public:
    virtual ~RoundTestSwitches() = default;
    virtual void prepare(Main& main) = 0;
    virtual void tick(Main& main) = 0;
    virtual void frame(Main& main, double delta) = 0;
};

// Boost pads, pickups and gates added to course levels after their build.
class RaceExtras {
public:
    virtual ~RaceExtras() = default;
    virtual void add(Main& main, LevelBase& level, bool gates) = 0;
};

// The graphics-quality service as the round uses it.
class RoundGfx {
public:
    virtual ~RoundGfx() = default;
    virtual void enhance(Node& level) = 0;
    [[nodiscard]] virtual bool hq() const = 0;
};

// Music of the round.
class MusicSink {
public:
    virtual ~MusicSink() = default;
    virtual void play_music(std::string_view name) = 0;
    virtual void duck(bool on) = 0;
};
