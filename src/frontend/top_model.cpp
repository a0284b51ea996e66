/*
 * Keeps the chosen leaderboard view, that is board, period and country filter, and turns server
 * answers into display lines. Each step or toggle calls load(), which rewrites the header lines,
 * then fills the rows from the cache or shows a loading line and starts a read. _answer() later
 * files the reply in the cache under the view it names and shows it if that view is the one
 * chosen. Two things tie this together: key(), whose format must match Reply::key, and
 * _generation, which tells the newest load from older ones.
 */
#include "frontend/top_model.h"

#include "api/api_fields.h"
#include "api/top_list.h"
#include "api/top_request.h"
#include "engine/core/log.h"
#include "engine/ui/translator.h"
#include "kit/themes.h"
#include "net/net_links.h"
#include "round/show/level_table.h"

namespace {

constexpr std::string_view LOADING = "Se incarca...";
constexpr std::string_view CANNOT_START = "Nu ma pot conecta la server.";
constexpr std::string_view NO_ANSWER = "Nu ma pot conecta la server (verifica internetul).";
constexpr std::string_view STRANGE = "Raspuns ciudat de la server.";
constexpr std::string_view SERVER_ERROR = "Eroare de server (%d).";
constexpr std::string_view OTHER_BOARD = "Serverul a trimis alt clasament.";
constexpr std::string_view EMPTY = "Inca nu a terminat nimeni aici. Fii primul!";

// Why a read has no answer, as the player reads it: only a failed connection blames the internet.
struct FailureRow {
    HttpError error;
    std::string_view text;
};
constexpr FailureRow FAILURES[] = {
    {HttpError::BAD_URL, "Adresa serverului nu e buna."},
    {HttpError::BAD_REQUEST, "Adresa serverului nu e buna."},
    {HttpError::NO_TLS, "Conexiunea securizata cu serverul a esuat."},
    {HttpError::TLS_FAILED, "Conexiunea securizata cu serverul a esuat."},
    {HttpError::BAD_RESPONSE, STRANGE},
    {HttpError::TOO_BIG, "Raspunsul serverului e prea mare."},
};

// Errors without a row of their own count as a failed connection.
std::string_view failure_text(HttpError error) {
    for (const FailureRow& row : FAILURES) {
        if (row.error == error) return row.text;
    }
    return NO_ANSWER;
}

}  // namespace

TopModel::TopModel(HttpRequests* http, std::string server_url, std::string my_name, std::string country,
                   const Translator& tr)
    : _http(http),
      _url(std::move(server_url)),
      _my_name(std::move(my_name)),
      _country(std::move(country)),
      _tr(tr),
      _levels(board_names()) {}

std::vector<std::string> TopModel::board_names() {
    std::vector<std::string> out;
    for (std::string_view id : pool_ids(LevelPool::COURSE)) {
        if (!is_variant_level(id)) {
            out.emplace_back(id);
            continue;
        }
        // One board per world, numbered from 0: a level id "x" gives "x_0", "x_1" and so on.
        for (int v = 0; v < VARIANTS; ++v) out.push_back(std::string(id) + "_" + std::to_string(v));
    }
    return out;
}

std::string TopModel::_t(std::string_view text) const { return _tr.t(text); }

std::string TopModel::display_name(std::string_view board) const {
    const size_t cut = board.rfind('_');
    // Only a single digit after the last underscore can be a world: in "x_3" cut is 1, cut + 2
    // equals the size 3, v is 3 and the title shows 4. Other names, and ids without worlds, fall
    // through to the plain lookup.
    if (cut != std::string_view::npos && cut + 2 == board.size() && board[cut + 1] >= '0' && board[cut + 1] <= '9') {
        const std::string_view id = board.substr(0, cut);
        if (is_variant_level(id)) {
            const LevelRow* row = find_level(id);
            const int v = board[cut + 1] - '0';
            return strf("%s - %d: %s", _t(row->title).c_str(), v + 1, _t(Themes::title(v)).c_str());
        }
    }
    const LevelRow* row = find_level(board);
    return row ? _t(row->title) : std::string(board);
}

// Names the view for the cache, such as "x_3|week|" with no filter. read() joins the server's
// fields in the same order, so a change here needs one there.
std::string TopModel::key() const {
    const std::string cc = _only_cc && !_country.empty() ? _country : std::string();
    return _levels[_idx] + "|" + std::string(PERIODS[_period].key) + "|" + cc;
}

std::string TopModel::url() const {
    TopRequest request;
    request.level = _levels[_idx];
    request.period = std::string(PERIODS[_period].key);
    if (_only_cc) request.cc = _country;
    return _url + request.target();
}

void TopModel::step_board(int by) {
    const auto n = static_cast<int>(_levels.size());
    // The added n keeps the index from going negative: from 0 with by -1 and n 68, -1 % 68 is -1,
    // and adding 68 gives 67, the last board.
    _idx = static_cast<size_t>(((static_cast<int>(_idx) + by) % n + n) % n);
    load();
}

void TopModel::step_period(int by) {
    const auto n = static_cast<int>(PERIODS.size());
    _period = static_cast<size_t>(((static_cast<int>(_period) + by) % n + n) % n);
    load();
}

void TopModel::toggle_country() {
    // The filter can only come on with a known country.
    if (_only_cc || !_country.empty()) _only_cc = !_only_cc;
    load();
}

void TopModel::show_board(std::string_view board) {
    // An unknown name leaves the first board chosen.
    _idx = 0;
    for (size_t i = 0; i < _levels.size(); ++i) {
        if (_levels[i] == board) _idx = i;
    }
    load();
}

void TopModel::_lines() {
    _shown.board_line = strf("< %s >  (%zu/%zu)", display_name(_levels[_idx]).c_str(), _idx + 1, _levels.size());
    _shown.info = _t(PERIODS[_period].text) +
                  (_only_cc && !_country.empty() ? "  -  doar " + _country : _t("  -  toata lumea"));
}

std::string TopModel::row_text(int place, const Entry& e) {
    return strf("%2d.  %-8s  %6.2f s  %s", place, e.name.c_str(), e.time, e.cc.c_str());
}

void TopModel::_show(const std::vector<Entry>& list) {
    _clear_rows();
    if (list.empty()) {
        _shown.rows[0] = _t(EMPTY);
        return;
    }
    // Stops at the shorter of the ten lines and the list; lines left over stay blank from
    // _clear_rows().
    for (size_t i = 0; i < ROWS && i < list.size(); ++i) {
        _shown.rows[i] = row_text(static_cast<int>(i) + 1, list[i]);
        _shown.gold[i] = list[i].name == _my_name;
    }
}

void TopModel::_clear_rows() {
    for (size_t i = 0; i < ROWS; ++i) {
        _shown.rows[i].clear();
        _shown.gold[i] = false;
    }
}

void TopModel::_fail(std::string text) {
    _clear_rows();
    _shown.info = std::move(text);
}

void TopModel::load() {
    _lines();
    if (const auto it = _cache.find(key()); it != _cache.end()) {
        ++_generation;  // an older read in flight no longer changes the rows
        _show(it->second);
        return;
    }
    _clear_rows();
    _shown.rows[0] = _t(LOADING);
    // Taken before the request starts, so the callback carries the number of this load and a later
    // load outdates it.
    const uint64_t generation = ++_generation;
    HttpRequest call = HttpRequest::get(url());
    call.timeout = TIMEOUT;
    const bool started =
        _http && _http->start(std::move(call), _answers.bind<const HttpAnswer&>([this, generation](const HttpAnswer& a) {
            _answer(generation, a);
        }));
    // Replaces the loading line at once, as no answer will come.
    if (!started) _fail(_t(CANNOT_START));
}

std::optional<TopModel::Reply> TopModel::read(std::string_view body) {
    const auto list = TopList::read(body);
    if (!list) return std::nullopt;
    Reply r;
    r.key = list->level + "|" + list->period + "|" + list->cc;
    for (const TopEntry& e : list->top) {
        // Texts are cut for display here, so cached entries need no further treatment; an entry
        // without a time counts as 0.0.
        r.top.push_back({api_fields::shown_text(e.name, SHOWN_MAX), api_fields::shown_text(e.cc, SHOWN_MAX),
                         e.time.value_or(0.0)});
    }
    return r;
}

void TopModel::_answer(uint64_t generation, const HttpAnswer& a) {
    // Only the read of the view chosen reports a failure; the loading line goes with it.
    const bool current = generation == _generation;
    if (a.error != HttpError::OK) {
        if (current) _fail(_t(failure_text(a.error)));
        return;
    }
    if (a.status != 200) {
        if (current) _fail(trf(_tr, SERVER_ERROR, a.status));
        return;
    }
    auto reply = read(a.body);
    if (!reply) {
        if (current) _fail(_t(STRANGE));
        return;
    }
    // Every answer is kept for the view it names; the read of the view chosen must name it.
    _cache[reply->key] = reply->top;
    // Compared by key, not generation: after stepping away and back, the first read's answer can
    // fill the rows while the second is still out.
    if (reply->key == key()) {
        _lines();
        _show(reply->top);
    } else if (current) {
        // The newest read brought a readable reply for another view; without this the loading line
        // would stay.
        _fail(_t(OTHER_BOARD));
    }
}
