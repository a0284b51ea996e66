#include "net/net.h"

#include "engine/core/log.h"
#include "engine/core/os.h"

namespace {

constexpr std::string_view DEFAULT_SERVER = "http://localhost:8080";

bool plain_url(std::string_view url) {
    const bool scheme = url.starts_with("http://") || url.starts_with("https://");
    if (!scheme || url.size() > 512) return false;
    for (char c : url) {
        if (c <= ' ' || c == 0x7F) return false;
    }
    return true;
}

}  // namespace

Net::Net(const Os& os) : server_url(DEFAULT_SERVER) {
    if (auto url = os.value("--server=")) {
        if (plain_url(*url)) {
            server_url = *url;
        } else {
            zlog::warn("net", "ignored a --server= value that is not an http(s) URL");
        }
    }
}

const PeerProfile* Net::peer_profile(int peer) const {
    auto it = profiles.find(peer);
    return it == profiles.end() ? nullptr : &it->second;
}

bool Net::is_leader() const {
    return _role == Role::ROOM_CLIENT && !players.empty() && players.front() == my_id();
}

bool Net::all_ready(int64_t round_no) const {
    for (int peer : players) {
        if (peer == 1) continue;
        auto it = ready_round.find(peer);
        if (it == ready_round.end() || it->second != round_no) return false;
    }
    return true;
}

// Without a transport nothing leaves this machine; the calls stay so callers need no checks.
void Net::send_round(const Value&) {}
void Net::send_snap(const Value&) {}
void Net::send_event(const Value&) {}
void Net::send_results(const Value&) {}
void Net::send_vote(const Value&) {}
void Net::cast_vote(int) {}
void Net::send_input(glm::vec2, int64_t, int64_t, int64_t) {}

void Net::back_to_lobby() {
    if (!is_host()) return;
    accepting = true;
}

void Net::post_score(std::string_view level, double time) {
    zlog::debug("net", strf("score post of %.*s (%.2f s) answered offline", static_cast<int>(level.size()),
                            level.data(), time));
    _score_listeners.emit(ScoreReply{});
}

int Net::connect_score_posted(ScoreListener listener) { return _score_listeners.connect(std::move(listener)); }

void Net::disconnect_score_posted(int handle) { _score_listeners.disconnect(handle); }

void Net::close() {
    _role = Role::NONE;
    _client_id = 1;
    players.clear();
    profiles.clear();
    inputs.clear();
    ready_round.clear();
    hosts.clear();
    room_code.clear();
    latest_snap.reset();
    dedicated = false;
    accepting = false;
}
