#pragma once

#include <map>
#include <optional>
#include <string_view>
#include <vector>

struct HelloCall;
class RoomRoster;

// The host's side of the handshake: which hello is refused and why, and the refused peers that
// are disconnected a little later, once the reason has had time to arrive.
class Handshake {
public:
    // The reasons travel untranslated; the client translates them.
    static constexpr std::string_view OTHER_VERSION = "Versiune diferita a jocului: actualizeaza Zibo!";
    static constexpr std::string_view STARTED = "Jocul a inceput deja in camera asta.";
    static constexpr std::string_view FULL = "Camera e plina (8 jucatori).";
    static constexpr double REFUSED_LINGER = 0.5;

    // The first test that fails, in this order: the version, the room still admitting, a free
    // seat (a peer that sits already keeps its seat). None when the hello is accepted.
    [[nodiscard]] static std::optional<std::string_view> refusal(const HelloCall& hello, std::string_view version,
                                                                 bool accepting, const RoomRoster& roster, int peer);
    // Whether `key` is one of the reasons above (a client shows no other text).
    [[nodiscard]] static bool is_reason(std::string_view key);

    void refused(int peer, double now) { _refused[peer] = now + REFUSED_LINGER; }
    // The refused peers whose time is up; each is given once.
    [[nodiscard]] std::vector<int> due(double now);
    void forget(int peer) { _refused.erase(peer); }
    void clear() { _refused.clear(); }

private:
    std::map<int, double> _refused;  // peer -> when to disconnect it
};
