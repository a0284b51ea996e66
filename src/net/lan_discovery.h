#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class DatagramSocket;

// A LAN host heard by discovery: its address, its last player count, and when it was heard (ms
// of the monotonic clock). `regular` once it announced again after a pause, as a host does.
struct FoundHost {
    std::string address;
    int players = 0;
    uint64_t t = 0;
    bool regular = false;
};

// LAN discovery: on a host, one announcement a second while the room admits players; on a
// searching client, the hosts heard, in the order first heard, each forgotten after 4 s of silence.
// A full list still takes a host that announces regularly, in place of one heard only once, so a
// flood of one-off announcements cannot hide real hosts.
class LanDiscovery {
public:
    static constexpr double SEND_EVERY = 1.0;
    static constexpr uint64_t FORGET_MS = 4000;
    // More hosts than this on one network are not listed.
    static constexpr size_t HOSTS_MAX = 32;
    static constexpr size_t ADDRESS_BYTES_MAX = 64;
    // Addresses heard once while the list was full, remembered to see whether they come again.
    static constexpr size_t CANDIDATES_MAX = 4096;
    // A second announcement this long after the first makes a host regular (they come every 1 s).
    static constexpr uint64_t REGULAR_GAP_MS = 500;

    explicit LanDiscovery(std::string_view version) : _version(version) {}

    // At most one socket: a sender or a listener.
    void open_sender(std::unique_ptr<DatagramSocket> socket);
    void open_listener(std::unique_ptr<DatagramSocket> socket);
    // Closes the socket and forgets every host.
    void close();
    [[nodiscard]] bool has_socket() const { return _socket != nullptr; }
    [[nodiscard]] bool is_sender() const { return _socket && _sender; }

    // Sender: counts the timer down while `accepting` and announces `players` when it runs out.
    void send_tick(double delta, bool accepting, int players);
    // Listener: reads every datagram, then forgets the silent hosts; true when the list changed.
    [[nodiscard]] bool listen_tick(uint64_t now_ms);

    [[nodiscard]] const std::vector<FoundHost>& hosts() const { return _hosts; }
    [[nodiscard]] double send_timer() const { return _bcast_t; }

private:
    void _heard(const std::string& from, int players, uint64_t now_ms, bool& changed);
    void _forget_candidates(uint64_t now_ms);

    std::string _version;
    std::unique_ptr<DatagramSocket> _socket;
    bool _sender = false;
    double _bcast_t = 0.0;  // not reset when a host role opens
    std::vector<FoundHost> _hosts;
    std::map<std::string, uint64_t, std::less<>> _candidates;  // address -> first heard
};
