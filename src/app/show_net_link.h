/*
 * Adapts the show to the interface that the session calls, so that the session can work through
 * NetShow alone.
 */
#pragma once

#include "net/net_show.h"

class Show;

// The session's view of the show sequencer.
class ShowNetLink final : public NetShow {
public:
    explicit ShowNetLink(Show& show) : _show(show) {}

    PeerProfile own_profile() const override;
    std::string country() const override;
    bool autotest() const override;
    bool seats_peer(int peer) const override;
    void drop_peer(int peer) override;
    bool apply_round(const Value& data) override;
    void set_no_bots(bool on) override;
    void new_show() override;
    void new_cup() override;
    void new_party() override;
    void to_menu() override;

private:
    // Borrowed, not owned: the show must outlive this link.
    Show& _show;
};
