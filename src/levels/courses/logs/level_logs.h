#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/node_ref.h"
#include "round/level/level_base.h"
#include "round/level/level_events.h"

class Props;
class RollingLog;

// "logs": an uphill climb in two laps of three slopes each, logs rolling down every slope. Also the
// base of the log-slope family, which reuses its slopes, its log spawner with the "log" event, its
// bot queries and its height profile.
class LevelLogs : public LevelBase, public LogHooks {
public:
    static constexpr std::string_view ID = "logs";
    static constexpr float LOGS_LAP = 142.0f;
    static constexpr float WIDTH = 14.0f;
    static constexpr float BIG_R = 0.8f;
    static constexpr float SMALL_R = 0.45f;
    // Logs above this radius are big: jumped by nobody, dodged by lane.
    static constexpr float BIG_FROM = 0.6f;

    static constexpr glm::vec4 C_MEADOW{0.45f, 0.74f, 0.36f, 1.0f};
    static constexpr glm::vec4 C_SLOPE{0.76f, 0.58f, 0.38f, 1.0f};
    static constexpr glm::vec4 C_TIMBER{0.5f, 0.33f, 0.2f, 1.0f};
    static constexpr glm::vec4 C_LOG{0.65f, 0.42f, 0.22f, 1.0f};

    // One slope; its index in `slopes` names it in "log" events.
    struct Slope {
        float z0 = 0.0f, z1 = 0.0f;  // lower edge (where racers arrive), upper edge
        float y0 = 0.0f, y1 = 0.0f;
        glm::vec3 n{0.0f, 1.0f, 0.0f};
        glm::vec3 down{0.0f, 0.0f, 1.0f};
        float len = 0.0f;
        float every = 1.0f;
        float speed = 5.0f;
        float big = 0.0f;
        float t = 0.0f;  // seconds until the next log
    };

    LevelLogs() : LevelBase("level_logs") {}

    float finish_line_z = -168.0f;
    glm::vec4 slope_color{0.85f, 0.7f, 0.45f, 1.0f};
    float lap_start = -18.0f;
    float lap_len = 0.0f;
    float lap_rise = 0.0f;
    std::vector<Slope> slopes;
    std::vector<NodeRef<RollingLog>> logs;

    void build() override;
    [[nodiscard]] std::optional<float> finish_z() const override { return finish_line_z; }
    [[nodiscard]] std::unique_ptr<Brain> make_brain(Main& main, double skill) override;
    void net_event(const Value::Array& args) override;
    LogHooks* log_hooks() override { return this; }

    // The log spawner; runs on the host and offline only (clients switch the step off).
    void physics_process(double delta) override;

    [[nodiscard]] bool log_jump(glm::vec3 pos, float lookahead) const override;
    [[nodiscard]] std::optional<float> big_log_ahead(glm::vec3 pos) const override;

    // A sloped track piece from its lower end (z0, y0) up to (z1, y1), with its slope record.
    void slope(float z0, float z1, float y0, float y1, float every, float speed, float big);

    // Track height over both laps, and over the first.
    [[nodiscard]] float _hgt(float z) const;
    [[nodiscard]] virtual float _hgt1(float z) const;

    // Chooses a log for slope si, makes it and tells the clients.
    virtual void _spawn_log(int si);
    // Creates the rolling hazard at the top of slope si; the values are checked first.
    virtual void _make_log(int si, float x, float r, float half, float speed);

    // One flat floor or slope of the scenery: z0, z1, y0, y1 (y0 == y1 on flat floors).
    struct SpanRow {
        float z0, z1, y0, y1;
    };
    [[nodiscard]] std::vector<SpanRow> _logs_spans() const;

protected:
    // The "log" event: a slope index and four finite numbers, checked in full by `_make_log`.
    static constexpr EventArg LOG_ARGS[] = {{.min = 0.0, .max = 1000.0, .whole = true}, {}, {}, {}, {}};
    void _on_log(const EventValues& e);
    // The level's random draw in [a, b); the middle without a generator.
    [[nodiscard]] float _rand(float a, float b) const;
    // The checks every family member's `_make_log` applies to event values.
    [[nodiscard]] bool _log_values_ok(int si, float x, float r, float half, float speed) const;
    // Adds a made log to `logs`.
    void _track(RollingLog* log);

    virtual void _story();

private:
    void _start();
    void _logs_lap(float o, float dy, int h);
    void _finish();

    void _slope_decor(Props& p, const SpanRow& s) const;
    void _floor_decor(Props& p, const SpanRow& s) const;
    void _pillars(Props& p) const;
    void _far(Props& p) const;
    void _finish_decor(Props& p) const;
    void _clouds();
};

// The rolling-logs course for the level registry.
[[nodiscard]] std::unique_ptr<LevelBase> make_level_logs();
