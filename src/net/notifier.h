#pragma once

#include <functional>
#include <map>

// The listeners of one notification, by handle. A listener may disconnect itself or others while
// the notification goes round.
class Notifier {
public:
    using Listener = std::function<void()>;

    int connect(Listener listener) {
        const int handle = _next_handle++;
        _listeners.emplace(handle, std::move(listener));
        return handle;
    }
    void disconnect(int handle) { _listeners.erase(handle); }
    void emit() {
        const auto listeners = _listeners;
        for (const auto& [handle, listener] : listeners) {
            if (_listeners.count(handle) && listener) listener();
        }
    }

private:
    int _next_handle = 1;
    std::map<int, Listener> _listeners;
};
