#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "round/brains/brain.h"
#include "round/network/snap_coder.h"
#include "round/services/session_records.h"

class Value;

// What the round screen offers to the session's round calls: the session hands each checked
// call of the host (or, on the host, of a seated client) to the receiver of the round on screen.
class RoundReceiver {
public:
    virtual ~RoundReceiver() = default;
    // Host: a seated peer left; its racers go on under bot brains.
    virtual void net_peer_left(int peer) = 0;
    // Client: the host's results, vote state and level events.
    virtual void net_results(const Value& data) = 0;
    virtual void net_vote(const Value& data) = 0;
    virtual void net_event(const Value& args) = 0;
    // Host: a seated client's vote for option `option`.
    virtual void vote_from(int peer, int option) = 0;
    // Client: the snapshots this round decoded, which the host codes the next ones against; the
    // session decodes each arriving snapshot against them, once. Null: only whole ones decode.
    [[nodiscard]] virtual const SnapBook* snap_book() const { return nullptr; }
};

class ScoreListeners;

// The network session as the round engine sees it. The network layer implements it; every call
// has the offline answer as its default (no game open: every query answers offline, every send
// is dropped, a score post is answered at once with an empty reply), so a session names only
// what it does otherwise.
class Session {
public:
    using ScoreListener = std::function<void(const ScoreReply&)>;

    Session();
    virtual ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // A game exists: any role, also while a client still connects.
    [[nodiscard]] virtual bool active() const { return false; }
    [[nodiscard]] virtual bool is_host() const { return false; }
    // Not the host, connected or still connecting.
    [[nodiscard]] virtual bool is_client() const { return false; }
    [[nodiscard]] virtual int my_id() const { return 1; }
    [[nodiscard]] virtual bool is_dedicated() const { return false; }

    // Seated peers in seat order, and the cleaned profile of one (null when unknown).
    [[nodiscard]] virtual std::vector<int> seated_players() const { return {}; }
    [[nodiscard]] virtual const PeerProfile* peer_profile(int /*peer*/) const { return nullptr; }

    virtual void set_accepting(bool /*on*/) {}
    virtual void send_round(const Value& /*data*/) {}
    virtual void send_event(const Value& /*args*/) {}
    virtual void send_results(const Value& /*data*/) {}
    virtual void back_to_lobby() {}
    // Ends any network game; safe to call when there is none.
    virtual void close() {}

    // Answers exactly once through the `score_posted` listeners.
    virtual void post_score(std::string_view level, double time);
    // The one list of `score_posted` listeners, whatever the session; returns a handle for
    // `disconnect_score_posted`.
    int connect_score_posted(ScoreListener listener);
    void disconnect_score_posted(int handle);

    // The round calls. Host: every seated client reported ready for exactly this round.
    [[nodiscard]] virtual bool all_ready(int64_t /*round_no*/) const { return true; }
    // Host: the snapshot to every client, unreliably.
    virtual void send_snap(const Value& /*data*/) {}
    // Host: a snapshot to every client, unreliably, in the form `code` gives for the newest
    // snapshot number the client acknowledged (-1: none). Without clients of its own to ask, the
    // form for none goes to all. The caller keeps each form it gives until the sends are done
    // (nothing: none goes to that client).
    using SnapCoding = std::function<const Value*(int64_t ack)>;
    virtual void send_snaps(const SnapCoding& code) {
        if (const Value* data = code(-1)) send_snap(*data);
    }
    // Client: the newest snapshot number decoded; the next inputs carry it.
    virtual void set_snap_ack(int64_t /*seq*/) {}
    // Host: the vote state to every client.
    virtual void send_vote(const Value& /*data*/) {}
    // Client: the newest snapshot received, decoded where it arrived, handed over once (none
    // afterwards).
    [[nodiscard]] virtual std::optional<SnapCoder::Coded> take_snap() { return std::nullopt; }
    // Client: the round is built.
    virtual void send_client_ready(int64_t /*round_no*/) {}
    // Client: this step's controls, unreliably.
    virtual void send_input(const PeerInput& /*input*/) {}
    // Client: this player's vote; nothing elsewhere.
    virtual void cast_vote(int /*option*/) {}
    // Host: the brain of a remote player's racer; null offline.
    [[nodiscard]] virtual std::unique_ptr<Brain> make_remote_brain(int /*peer*/) { return nullptr; }
    // The round on screen, or null; the round clears it when it goes.
    virtual void set_round_receiver(RoundReceiver* /*receiver*/) {}
    [[nodiscard]] virtual RoundReceiver* round_receiver() const { return nullptr; }

protected:
    // Answers the listeners kept here.
    void emit_score_posted(const ScoreReply& reply);

private:
    std::unique_ptr<ScoreListeners> _score_listeners;
};
