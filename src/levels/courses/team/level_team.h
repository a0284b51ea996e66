#pragma once

#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/random.h"
#include "levels/courses/team/coop_course.h"
#include "round/level/level_base.h"

class DrawBridge;
class Lift;
class PlateDoor;
class Props;

// "team": a race through a workshop whose gate, lift and drawbridge come twice, the second time
// 5 m higher and harder. Each opens, rises or comes down while racers stand on its plates (and
// now and then by itself); each has a slower way round that needs nobody.
class LevelTeam final : public LevelBase, public CoopCourse {
public:
    static constexpr std::string_view ID = "team";
    static constexpr float WIDTH = 14.0f;
    static constexpr float UPPER = 5.0f;
    static constexpr float LAP = 84.0f;
    static constexpr float FINISH_Z = -100.0f - LAP;
    static constexpr float FINISH_TOP = 10.0f;
    static constexpr glm::vec4 YELLOW{1.0f, 0.82f, 0.15f, 1.0f};
    static constexpr glm::vec4 STEEL{0.6f, 0.62f, 0.68f, 1.0f};

    // The colours of one world.
    struct Colors {
        glm::vec4 floor{1.0f}, floor2{1.0f}, gate_wall{1.0f}, gate{1.0f}, cliff{1.0f}, wood{1.0f}, steel{1.0f};
    };
    // The values of one lap that worlds 1 to 9 draw.
    struct LapDraws {
        float pz = 0.0f, pz2 = 0.0f;  // gate plates, from the lap's origin
        float sweeper = 0.0f, gate_belt = 0.0f, ramp_belt = 0.0f;  // before the lap's hardness
        float pillar_r = 0.0f;
        float pillar_dx[3] = {0.0f, 0.0f, 0.0f};
    };

    LevelTeam() : LevelBase("level_team") {}

    int v = 0;
    Random rng;
    Colors colors;
    LapDraws draws[2];
    std::vector<CoopZone> coop;
    std::map<const Plate*, const Brain*> claims;
    std::vector<NodeRef<PlateDoor>> doors;
    std::vector<NodeRef<Lift>> lifts;
    std::vector<NodeRef<DrawBridge>> bridges;

    void build() override;
    [[nodiscard]] std::optional<float> finish_z() const override { return FINISH_Z; }
    [[nodiscard]] std::unique_ptr<Brain> make_brain(Main& main, double skill) override;
    [[nodiscard]] std::string status_text() const override;

    [[nodiscard]] std::span<const CoopZone> coop_zones() const override { return coop; }
    [[nodiscard]] const Brain* claimer(const Plate& p) const override;
    void claim(const Plate& p, const Brain& b) override;
    void release(const Plate& p, const Brain& b) override;

    // The zone whose z range holds z, or null.
    [[nodiscard]] const CoopZone* zone_at(float z) const;
    // The floor height the scenery stands on at z.
    [[nodiscard]] static float _floor_y(float z);
    [[nodiscard]] static Colors colors_of(int w);

private:
    void _world();
    void _start();
    void _lap(int s);
    void _gate(int s, float o, float y0);
    void _lift(int s, float o, float y0, float yt);
    void _bridge(int s, float o, float yt);
    void _finish();
    // A tilted slab `width` wide and `thick` thick at x, whose top climbs from `top` at z0 to
    // top + rise at z0 - length.
    void _slope(float x, float z0, float length, float width, float thick, float top, float rise, glm::vec4 c);

    // Scenery.
    void _story();
    void _lap_marks(Props& p, int s) const;
    void _crane(Props& p, float o, float y0) const;
    void _halls(Props& p, Props& gl) const;
    void _gears();
    void _crates(Props& p) const;
    void _robot(Props& p, Props& gl) const;
};

// The co-op workshop course for the level registry.
[[nodiscard]] std::unique_ptr<LevelBase> make_level_team();
