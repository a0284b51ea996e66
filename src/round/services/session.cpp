/*
 * Keeps the score listeners for every kind of session; the default post answers them with an empty
 * reply before it returns.
 */
#include "round/services/session.h"

#include "round/services/score_listeners.h"

Session::Session() : _score_listeners(std::make_unique<ScoreListeners>()) {}

// Defined here because the header only forward-declares ScoreListeners, and unique_ptr needs the
// complete type to delete it.
Session::~Session() = default;

void Session::post_score(std::string_view /*level*/, double /*time*/) { emit_score_posted(ScoreReply{}); }

int Session::connect_score_posted(ScoreListener listener) { return _score_listeners->connect(std::move(listener)); }

void Session::disconnect_score_posted(int handle) { _score_listeners->disconnect(handle); }

void Session::emit_score_posted(const ScoreReply& reply) { _score_listeners->emit(reply); }
