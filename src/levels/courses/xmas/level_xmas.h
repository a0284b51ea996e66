#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "levels/courses/logs/level_logs.h"

class Props;

// "xmas": a snowy village at dusk in two laps. Each lap climbs a slope of snowballs and candy-cane
// logs, crosses a pickup square, a level crossing, an ice rink and a pendulum bridge, and ends on a
// wooden square where gift boxes drop from the sky.
class LevelXmas final : public LevelLogs {
public:
    static constexpr std::string_view ID = "xmas";
    static constexpr float LAP = 120.0f;
    static constexpr float RINK_FRICTION = 0.18f;
    static constexpr float CANE_R = 0.42f;
    // Upper bound first, as z falls along the course.
    static constexpr std::array<std::array<float, 2>, 2> RINKS = {{{-80.0f, -94.0f}, {-200.0f, -214.0f}}};
    static constexpr std::array<std::array<float, 2>, 2> DROP_Z = {{{-118.0f, -132.0f}, {-238.0f, -252.0f}}};
    static constexpr std::array<glm::vec4, 4> GIFTS = {{
        {0.85f, 0.12f, 0.15f, 1.0f},
        {0.15f, 0.55f, 0.3f, 1.0f},
        {0.25f, 0.45f, 0.95f, 1.0f},
        {0.95f, 0.75f, 0.2f, 1.0f},
    }};

    static constexpr glm::vec4 C_SNOW{0.95f, 0.97f, 1.0f, 1.0f};
    static constexpr glm::vec4 C_PALE{0.86f, 0.9f, 0.96f, 1.0f};
    static constexpr glm::vec4 C_ICE{0.72f, 0.9f, 1.0f, 1.0f};
    static constexpr glm::vec4 C_RED{0.85f, 0.12f, 0.15f, 1.0f};
    static constexpr glm::vec4 C_BROWN{0.55f, 0.38f, 0.22f, 1.0f};
    static constexpr glm::vec4 C_LIGHT_WOOD{0.75f, 0.55f, 0.38f, 1.0f};
    static constexpr glm::vec4 C_WOOD{0.6f, 0.38f, 0.22f, 1.0f};

    // One piece of track, kept for the village style: a flat floor (y0 == y1) or a slope.
    enum class SpanKind { START, SLOPE, SQUARE, CROSSING, RINK, BRIDGE, DROP, RAMP, FINISH };
    struct Span {
        SpanKind kind;
        float z0, z1, y0, y1, width;
        bool walls;
    };

    LevelXmas() { set_name("level_xmas"); }

    std::vector<Span> spans;
    float _drop_t = 1.0f;

    void build() override;
    [[nodiscard]] float friction_at(glm::vec3 pos) const override;
    void net_client() override;
    void net_event(const Value::Array& args) override;
    // The gift dropper, then the log spawner.
    void physics_process(double delta) override;

    void _spawn_log(int si) override;
    void _make_log(int si, float x, float r, float half, float speed) override;
    [[nodiscard]] float _hgt1(float z) const override;

    // One falling gift box onto (x, z); it lands after `delay` s. Values are checked first.
    void _gift(float x, float z, float delay, int c);
    void _on_gift(const EventValues& e);
    // The floor height under a gift aimed at z: the first or the second drop zone.
    [[nodiscard]] static float gift_base(float z);

protected:
    void _story() override;

private:
    void _start();
    void _lap(float o, float dy, int h);
    void _finish();
    void _floor(SpanKind kind, float z0, float z1, float width, float top, glm::vec4 c, bool walls = true);
    void _drop_gifts(float dt);
    void _add_rings(RollingLog& log, float half, float r);

    bool _client = false;
    std::vector<float> _tracks;  // the z of every level crossing's track, for the paving

    void _village_style(Props& p, Props& g) const;
    void _walled_span(Props& p, Props& g, const Span& s) const;
    void _rink_marks(Props& p, const Span& s) const;
    void _sled_tracks(Props& p, const Span& s) const;
    void _hill_rows(Props& p, Props& g) const;
    void _start_decor(Props& p, Props& g) const;
    void _houses(Props& p, Props& g) const;
    void _finish_decor(Props& p) const;
};

// The winter-village course for the level registry.
[[nodiscard]] std::unique_ptr<LevelBase> make_level_xmas();
