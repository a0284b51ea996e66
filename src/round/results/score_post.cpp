/*
 * Sends a race time to the online leaderboard, waits for the answer and turns it into a toast. A
 * non-null `_net` is the waiting state: `post` sets it, and the answer or the destructor clears
 * it.
 */
#include "round/results/score_post.h"

#include <cmath>

#include "engine/core/log.h"
#include "round/results/results_text.h"
#include "round/services/session.h"

namespace {

std::string describe(const ScoreReply& r) {
    std::string s = "{";
    auto add = [&s](const char* key, const std::string& v) {
        // Longer than the opening brace means a field is already there, so a comma is due:
        // "{improved=true, place=12}".
        if (s.size() > 1) s += ", ";
        s.append(key).append("=").append(v);
    };
    if (r.improved) add("improved", *r.improved ? "true" : "false");
    if (r.place) add("place", std::to_string(*r.place));
    if (r.best) add("best", strf("%.2f", *r.best));
    if (r.place_day) add("place_day", std::to_string(*r.place_day));
    if (r.place_cc) add("place_cc", std::to_string(*r.place_cc));
    return s + "}";
}

}  // namespace

ScorePost::~ScorePost() { _disconnect(); }

bool ScorePost::post(Session& net, std::string_view board, double time, Toast toast, const Translator& tr) {
    if (_net || !std::isfinite(time) || time <= 0.0) return false;
    // These members must be set before the time is sent, since the answer handler reads them.
    _net = &net;
    _toast = std::move(toast);
    _tr = &tr;
    _handle = net.connect_score_posted([this](const ScoreReply& reply) { _on_answer(reply); });
    // Offline the answer arrives inside this call.
    net.post_score(board, time);
    return true;
}

void ScorePost::_on_answer(const ScoreReply& reply) {
    // Ends the wait first, so `is_waiting` is already false when the toast runs.
    _disconnect();
    ++_answers;
    zlog::console("SCOR online " + describe(reply));
    if (_toast) _toast(ResultsText::score_toast(reply, *_tr));
}

void ScorePost::_disconnect() {
    if (!_net) return;
    _net->disconnect_score_posted(_handle);
    _net = nullptr;
    _handle = 0;
}
