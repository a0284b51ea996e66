#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "round/services/session_records.h"

class Value;

// What the session asks of the show sequencer: the local profile, the seats, the starters and the
// way back to the menu. The app hands it the show; tests a fake.
class NetShow {
public:
    virtual ~NetShow() = default;
    // The local player as the hello and the host's own lobby entry carry it.
    [[nodiscard]] virtual PeerProfile own_profile() const = 0;
    [[nodiscard]] virtual std::string country() const = 0;
    [[nodiscard]] virtual bool autotest() const = 0;
    // Some seat of the roster is played by `peer`.
    [[nodiscard]] virtual bool seats_peer(int peer) const = 0;
    virtual void drop_peer(int peer) = 0;
    // A client takes the host's round data; false when it was refused.
    virtual bool apply_round(const Value& data) = 0;
    virtual void set_no_bots(bool on) = 0;
    virtual void new_show() = 0;
    virtual void new_cup() = 0;
    virtual void new_party() = 0;
    virtual void to_menu() = 0;
};

// What the session asks of the program: the lobby screen, the end of the program, and work put
// off to the end of the frame.
class NetScreens {
public:
    virtual ~NetScreens() = default;
    virtual void to_lobby() = 0;
    virtual void quit(int status) = 0;
    virtual void defer(std::function<void()> work) = 0;
};
