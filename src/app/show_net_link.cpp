/*
 * Passes the session's questions and commands on to the show. It keeps no copy of the show's
 * state, so an answer holds for the moment of the call. Only the profile, copied field by field
 * into the session's own struct, and the seat test do more than forward.
 */
#include "app/show_net_link.h"

#include <algorithm>

#include "round/show/show.h"

PeerProfile ShowNetLink::own_profile() const {
    const Profile& p = _show.profile();
    PeerProfile out;
    out.name = p.my_name;
    out.color = p.my_color;
    out.skin = p.my_skin;
    out.team = p.my_team;
    out.look = p.my_look;
    return out;
}

std::string ShowNetLink::country() const { return _show.country(); }

bool ShowNetLink::autotest() const { return _show.autotest(); }

bool ShowNetLink::seats_peer(int peer) const {
    // One roster entry with this peer number is enough; an empty roster gives false.
    return std::any_of(_show.roster().begin(), _show.roster().end(), [peer](const RosterEntry& e) { return e.peer == peer; });
}

void ShowNetLink::drop_peer(int peer) { _show.drop_peer(peer); }

bool ShowNetLink::apply_round(const Value& data) { return _show.apply_round(data); }

void ShowNetLink::set_no_bots(bool on) { _show.set_no_bots(on); }

void ShowNetLink::new_show() { _show.new_show(); }

void ShowNetLink::new_cup() { _show.new_cup(); }

void ShowNetLink::new_party() { _show.new_party(); }

void ShowNetLink::to_menu() { _show.to_menu(); }
