#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

class Racer;

// The lamp of a level's signal panel; NONE shows no lamp.
enum class SignalState { NONE, GO, WARN, STOP };

// Optional level behaviour, grouped by who asks. A level offering a group returns itself from the
// matching getter of LevelBase; the callers fall back to the defaults otherwise.

// Survival and final levels that count, end and revive by their own rules.
class SurvivalHooks {
public:
    virtual ~SurvivalHooks() = default;
    [[nodiscard]] virtual int alive_count() const = 0;
    // False for a level that only revives by its own rule: the round counts the racers not out.
    [[nodiscard]] virtual bool offers_alive_count() const { return true; }
    // Once when the round is over, before the results: mark racers out by the level's rules.
    virtual void before_results() {}
    // Where a racer that lost a life revives (0.6 m above it); empty keeps a random spawn point.
    [[nodiscard]] virtual std::optional<glm::vec3> revive_point(const Racer& /*r*/) { return std::nullopt; }
};

// What the live board, rank pill and panels show while the round runs.
class BoardHooks {
public:
    virtual ~BoardHooks() = default;
    [[nodiscard]] virtual std::vector<Racer*> live_sort(const std::vector<Racer*>& rank) { return rank; }
    // Empty text for no tag.
    [[nodiscard]] virtual std::optional<std::string> live_status(const Racer& /*r*/) const { return std::nullopt; }
    [[nodiscard]] virtual std::optional<std::string> hud_rank() const { return std::nullopt; }
    // 0 red, 1 blue; empty for no team colours.
    [[nodiscard]] virtual std::optional<int> team_of(const Racer& /*r*/) const { return std::nullopt; }
    // Empty: no objectives panel.
    [[nodiscard]] virtual std::optional<std::vector<std::pair<std::string, bool>>> objectives() const {
        return std::nullopt;
    }
    [[nodiscard]] virtual SignalState signal_state() const { return SignalState::NONE; }
};

// Results texts of survival levels.
class ResultHooks {
public:
    virtual ~ResultHooks() = default;
    [[nodiscard]] virtual std::optional<std::string> result_title(const Racer* /*player*/) const { return std::nullopt; }
    [[nodiscard]] virtual std::optional<std::string> result_text(const Racer& /*r*/) const { return std::nullopt; }
};

// A camera offset that depends on where the followed racer is; also makes the stick camera-relative.
class CameraHooks {
public:
    virtual ~CameraHooks() = default;
    [[nodiscard]] virtual glm::vec3 cam_offset_for(glm::vec3 target) const = 0;
};

// A finish that is not a whole line across the course: where it counts and where a bot dives for it.
class FinishHooks {
public:
    virtual ~FinishHooks() = default;
    [[nodiscard]] virtual bool at_finish(glm::vec3 pos) const = 0;
    [[nodiscard]] virtual bool dive_spot(glm::vec3 pos) const = 0;
};

// Rolling logs the course bot jumps over.
class LogHooks {
public:
    virtual ~LogHooks() = default;
    [[nodiscard]] virtual bool log_jump(glm::vec3 pos, float lookahead) const = 0;
    [[nodiscard]] virtual std::optional<float> big_log_ahead(glm::vec3 pos) const = 0;
};
