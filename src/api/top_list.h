#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/value.h"

// One entry of a top list: a player's name and country code (controls dropped, at most 64
// bytes kept; "?" and "" when missing or not texts) and their score: the race time in seconds
// (finite and under 1e7 either way, else none) or the bubble points (whole, held to 0..1e9,
// else none). The server sends the one its board keeps.
struct TopEntry {
    static constexpr double TIME_LIMIT = 1.0e7;
    static constexpr int64_t POINTS_MAX = 1'000'000'000;

    std::string name = "?";
    std::string cc;
    std::optional<double> time;
    std::optional<int64_t> points;

    [[nodiscard]] Value to_value() const;
    // None unless a dictionary; a field of the wrong type keeps its default.
    [[nodiscard]] static std::optional<TopEntry> from_value(const Value& v);
};

// The reply of GET /api/top: the board, period and country filter it answers ("", "all" and ""
// when missing or not texts, cleaned as entry names) and its entries, best first. Only the first
// 100 entries are read, an entry that is not an object reads as a default one, and a "top" that
// is not a list reads as no entries.
struct TopList {
    static constexpr size_t ENTRIES_READ = 100;

    std::string level;
    std::string period = "all";
    std::string cc;
    std::vector<TopEntry> top;

    [[nodiscard]] Value to_value() const;
    [[nodiscard]] static std::optional<TopList> from_value(const Value& v);
    // The JSON body, its members in name order.
    [[nodiscard]] std::string body() const;
    // None unless the body is a JSON object.
    [[nodiscard]] static std::optional<TopList> read(std::string_view body);
};
