#pragma once

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "round/level/level_base.h"

class Props;

// The basic race "race": seven obstacle sections, five harder ones in the second lap, and a raised
// finish. The reference layout every obstacle course follows.
class Level : public LevelBase {
public:
    static constexpr std::string_view ID = "race";
    static constexpr float W = 16.0f;
    static constexpr float LAP = 162.4f;
    static constexpr float FINISH_Z = -240.0f - LAP;
    static constexpr float FINISH_TOP = 3.0f;
    static constexpr float START_END = -18.0f;

    static constexpr glm::vec4 C_FLOOR{0.98f, 0.8f, 0.5f, 1.0f};
    static constexpr glm::vec4 C_FLOOR2{0.95f, 0.62f, 0.72f, 1.0f};
    static constexpr glm::vec4 C_ISLAND{0.5f, 0.82f, 0.42f, 1.0f};
    static constexpr glm::vec4 C_PAD{0.22f, 0.42f, 0.88f, 1.0f};
    static constexpr glm::vec4 C_CAP{1.0f, 0.82f, 0.25f, 1.0f};
    static constexpr glm::vec4 C_ROCK{0.62f, 0.5f, 0.42f, 1.0f};

    // What a laid floor is paved with.
    enum class FloorKind { FLOOR, FLOOR2, ISLAND };

    // One floor laid by `_floor`, kept for the paving.
    struct Span {
        float z0 = 0.0f;
        float z1 = 0.0f;
        float top = 0.0f;
        float width = 0.0f;
        bool walls = true;
        FloorKind kind = FloorKind::FLOOR;
    };

    // The obstacle sections in course order.
    enum class Section { SWEEPERS, ISLANDS, PUSHERS, TILES, DOORS, PENDULUMS, CONVEYORS, FINISH };
    struct SectionRow {
        Section section;
        int lap;  // 0 or 1; the finish counts as the second lap
    };
    static constexpr std::array<SectionRow, 13> SECTIONS = {{
        {Section::SWEEPERS, 0},
        {Section::ISLANDS, 0},
        {Section::PUSHERS, 0},
        {Section::TILES, 0},
        {Section::DOORS, 0},
        {Section::PENDULUMS, 0},
        {Section::CONVEYORS, 0},
        {Section::SWEEPERS, 1},
        {Section::ISLANDS, 1},
        {Section::TILES, 1},
        {Section::DOORS, 1},
        {Section::PENDULUMS, 1},
        {Section::FINISH, 1},
    }};

    Level() : LevelBase("level_race") {}

    std::vector<Span> spans;
    // The z where each section of SECTIONS began, and where the last one ended.
    std::vector<float> section_starts;
    // The z of the finish line as laid.
    float built_finish_z = 0.0f;

    void build() override;
    [[nodiscard]] std::optional<float> finish_z() const override { return FINISH_Z; }
    [[nodiscard]] std::unique_ptr<Brain> make_brain(Main& main, double skill) override;

    // The paving palette of a floor kind.
    [[nodiscard]] static std::span<const glm::vec4> pave_colors(FloorKind kind);
    [[nodiscard]] static glm::vec4 floor_color(FloorKind kind);

private:
    void _start();
    // Lays a section starting at z0 and returns where it ends.
    float _section(SectionRow row, float z0);
    float _sweepers(float z0, int lap);
    float _islands(float z0, int lap);
    float _pushers(float z0, int lap);
    float _tiles(float z0, int lap);
    float _doors(float z0, int lap);
    void _door_wall(float z, int real_doors);
    float _pendulums(float z0, int lap);
    float _conveyors(float z0, int lap);
    float _finish(float z0, int lap);
    void _finish_ramp(float z0);
    void _check_finish(float line_z);

    // Records the floor, then lays it.
    void _floor(float z0, float z1, float width, float top, FloorKind kind, bool walls = true);

    // Scenery.
    void _story();
    void _pave_spans(Props& p) const;
    void _stand(Props& p, int k) const;
    void _finish_gate(Props& p) const;
    void _clouds();
    void _balloons();
};

// The basic race for the level registry.
[[nodiscard]] std::unique_ptr<LevelBase> make_level_race();
