#pragma once

#include <optional>
#include <string_view>

#include "level_rows/level_mode.h"

// The pool of a show round a level is drawn for.
enum class LevelPool : int { COURSE = 1, PARTY = 2, FINAL = 3 };

// Plain numbers, so the rows need nothing but the standard library.
struct RowColor {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
};

struct RowVec {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// A sky of `sky_gradient`.
struct RowSky {
    RowColor top{};
    RowColor horizon{};
    RowColor sun{};
    RowColor ambient{0.75f, 0.78f, 0.9f};
    float energy = 1.0f;
};

// One level declared whole: who it is in the show and the menu, and how it plays once built.
// Leave a field out for its default.
struct LevelRow {
    // Identity, for every level.
    std::string_view id{};
    std::string_view title{};  // untranslated menu title
    int diff = 0;              // 1 to 3; 0 = none (counts as 2)
    LevelPool pool = LevelPool::COURSE;
    int cat = 0;              // the category the level belongs to
    bool variant = false;     // built in one of ten worlds
    bool board = false;       // a race leaderboard ("id", or "id_0" to "id_9" for a world level)
    bool race_extras = true;  // the round may lay the race extras on it
    bool low_gates = true;    // the race extras may include the low gates
    bool built = false;       // this build plays it: the registry holds its factory

    // How a built level plays; its class applies these before its own build.
    LevelMode mode = LevelMode::RACE;
    std::string_view title_key{};  // translated on the round screen
    std::string_view goal_key{};   // a world level puts the world's name before it
    std::string_view record_key = "best";
    int lives = 0;
    double round_time = 0.0;
    float kill_y = -12.0f;
    std::optional<RowVec> cam_offset{};
    std::optional<RowVec> cam_look{};
    std::optional<RowColor> env_sky{};  // the sky colour of the environment; a world level's world gives it
    std::optional<RowSky> sky{};
    std::optional<float> fog_begin{};
    std::optional<RowColor> wall{};
    std::optional<RowColor> dust{};
};
