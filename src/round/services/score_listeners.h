#pragma once

#include <map>

#include "round/services/session.h"

// The listeners of `score_posted`, by handle. A listener may disconnect itself or others while
// the answer goes round.
class ScoreListeners {
public:
    int connect(Session::ScoreListener listener) {
        const int handle = _next_handle++;
        _listeners.emplace(handle, std::move(listener));
        return handle;
    }
    void disconnect(int handle) { _listeners.erase(handle); }
    void emit(const ScoreReply& reply) {
        const auto listeners = _listeners;
        for (const auto& [handle, listener] : listeners) {
            if (_listeners.count(handle) && listener) listener(reply);
        }
    }

private:
    int _next_handle = 1;
    std::map<int, Session::ScoreListener> _listeners;
};
