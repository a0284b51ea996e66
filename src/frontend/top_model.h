#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "api/answer_handle.h"

class HttpRequests;
class Translator;
struct HttpAnswer;

// The model of the online leaderboard screen: the 68 course boards (a course with worlds has ten),
// the period, the country filter and a cache of every view received while the screen is open.
// It sends one read at a time and turns the answers into the screen's lines; an answer is
// untrusted: only strings and numbers are read from it, at most ten entries are shown and every
// text is shown as plain text.
class TopModel {
public:
    static constexpr double TIMEOUT = 8.0;
    static constexpr size_t ROWS = 10;
    static constexpr size_t SHOWN_MAX = 16;   // bytes of a name or a code shown
    struct PeriodRow {
        std::string_view key;
        std::string_view text;
    };
    static constexpr std::array<PeriodRow, 4> PERIODS = {{
        {"all", "Tot timpul"},
        {"day", "Ultimele 24 de ore"},
        {"week", "Saptamana asta"},
        {"month", "Luna asta"},
    }};

    struct Entry {
        std::string name = "?";
        std::string cc;
        double time = 0.0;
    };
    // What the screen shows.
    struct Shown {
        std::string board_line;
        std::string info;
        std::array<std::string, ROWS> rows;
        std::array<bool, ROWS> gold{};
    };

    // `http` may be null (every read fails to start). `country` may be empty (no filter).
    TopModel(HttpRequests* http, std::string server_url, std::string my_name, std::string country,
             const Translator& tr);
    TopModel(const TopModel&) = delete;
    TopModel& operator=(const TopModel&) = delete;

    // The board names in order.
    [[nodiscard]] static std::vector<std::string> board_names();
    [[nodiscard]] const std::vector<std::string>& levels() const { return _levels; }
    [[nodiscard]] size_t idx() const { return _idx; }
    [[nodiscard]] size_t period() const { return _period; }
    [[nodiscard]] bool only_cc() const { return _only_cc; }
    [[nodiscard]] const Shown& shown() const { return _shown; }
    [[nodiscard]] std::string key() const;
    [[nodiscard]] std::string url() const;
    [[nodiscard]] std::string display_name(std::string_view board) const;

    // Each moves, then loads the view.
    void step_board(int by);
    void step_period(int by);
    void toggle_country();
    void show_board(std::string_view board);
    // Loads the view now chosen: from the cache, else by a read.
    void load();
    // The row text of the entry at a place (from 1).
    [[nodiscard]] static std::string row_text(int place, const Entry& e);

    // Reads an answer body: nothing unless it is a JSON object.
    struct Reply {
        std::string key;
        std::vector<Entry> top;
    };
    [[nodiscard]] static std::optional<Reply> read(std::string_view body);

private:
    void _lines();
    void _clear_rows();
    void _fail(std::string text);
    void _show(const std::vector<Entry>& list);
    void _answer(uint64_t generation, const HttpAnswer& a);
    [[nodiscard]] std::string _t(std::string_view text) const;

    HttpRequests* _http;
    std::string _url;
    std::string _my_name;
    std::string _country;
    const Translator& _tr;
    std::vector<std::string> _levels;
    size_t _idx = 0;
    size_t _period = 0;
    bool _only_cc = false;
    std::map<std::string, std::vector<Entry>> _cache;
    Shown _shown;
    uint64_t _generation = 0;
    AnswerHandle _answers;  // answers after the model has gone find nothing to call
};
