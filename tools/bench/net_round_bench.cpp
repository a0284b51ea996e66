// Traffic of a network round: a LAN host and one client, each a whole program, play the basic
// race with eight racers over the in-process hub. Prints the bytes per second each client costs
// in both directions, the size of a snapshot, and the host's cost of making and encoding one.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include <unistd.h>

#include "fnv_hash.h"
#include "app/app.h"
#include "app/round_screen.h"
#include "engine/core/log.h"
#include "net/net.h"
#include "net/net_fixture.h"
#include "net/net_messages.h"
#include "round/controller/round_controller.h"
#include "round/network/host_snaps.h"
#include "round/network/snap_coder.h"

namespace {

constexpr int SNAP_REPEATS = 20000;
// Upper bound on the passes of the main loop, 18000; a round that has not reached its results by
// then is reported as failed instead of looping on.
constexpr int FRAMES_MAX = 60 * 300;

// Counts what one side hands its transport, by delivery, once for every addressee.
class Counting final : public Transport {
public:
    // Takes ownership of the real transport; calls go through to it, and only send() adds work of
    // its own.
    explicit Counting(std::unique_ptr<Transport> inner) : _inner(std::move(inner)) {}
    bool is_server() const override { return _inner->is_server(); }
    int my_id() const override { return _inner->my_id(); }
    std::vector<int> peers() const override { return _inner->peers(); }
    void send(int peer, Delivery d, std::span<const uint8_t> bytes) override {
        // A broadcast counts once for each peer connected at that moment: 200 bytes to three peers
        // add 600, and to none add 0.
        const size_t copies = peer == EVERYONE ? _inner->peers().size() : 1;
        // The comparison serves as the index: sequenced traffic goes to slot 1, every other
        // delivery to slot 0.
        bytes_out[d == Delivery::SEQUENCED] += bytes.size() * copies;
        if (d == Delivery::SEQUENCED) {
            sequenced_sends += copies;
            // Size and hash take the message once, however many peers it goes to, so the hash
            // follows the content and order of the messages and not the number of addressees.
            last_sequenced = bytes.size();
            sequenced_hash.mix(bytes.data(), bytes.size());
        }
        _inner->send(peer, d, bytes);
    }
    void poll(double now, std::vector<NetEvent>& events) override { _inner->poll(now, events); }
    void disconnect(int peer) override { _inner->disconnect(peer); }
    void close() override { _inner->close(); }
    uint64_t bytes_out[2] = {0, 0};  // reliable, sequenced
    uint64_t sequenced_sends = 0;
    size_t last_sequenced = 0;
    bench::FnvHash sequenced_hash;  // equal prints: the same bytes went out

private:
    std::unique_ptr<Transport> _inner;
};

class CountingLinks final : public NetLinks {
public:
    CountingLinks(LoopbackHub& hub, net_test::Air& air) : _inner(hub, air, "192.168.1.10") {}
    OpenedLink listen_lan(int p, int m) override { return _wrap(_inner.listen_lan(p, m)); }
    OpenedLink connect_lan(const std::string& ip, int p) override { return _wrap(_inner.connect_lan(ip, p)); }
    OpenedLink listen_ws(int p) override { return _wrap(_inner.listen_ws(p)); }
    OpenedLink connect_ws(const std::string& url) override { return _wrap(_inner.connect_ws(url)); }
    std::unique_ptr<DatagramSocket> discovery_sender(int p) override { return _inner.discovery_sender(p); }
    std::unique_ptr<DatagramSocket> discovery_listener(int p) override { return _inner.discovery_listener(p); }
    std::vector<std::string> local_addresses() const override { return _inner.local_addresses(); }
    HttpRequests* http() override { return nullptr; }
    // Not owned: it points into the transport handed to the program, so it is valid only while the
    // program keeps that link. Null until a link opens; a later link replaces it.
    Counting* counting = nullptr;

private:
    OpenedLink _wrap(OpenedLink l) {
        // A link that failed to open has no transport; it passes through as it is and leaves the
        // counter of an earlier link in place.
        if (l.transport) {
            auto c = std::make_unique<Counting>(std::move(l.transport));
            // Taken before the move below, which leaves c empty.
            counting = c.get();
            l.transport = std::move(c);
        }
        return l;
    }
    net_test::HubLinks _inner;
};

void quiet(std::string_view, void*) {}

// Builds and starts one program with a data directory of its own under base, so that host and
// client share no saved files. The program gets the address of links, which must therefore outlive
// it.
std::unique_ptr<App> program(const std::string& base, int n, std::vector<std::string> args, NetLinks& links) {
    const std::string data = base + "/" + std::to_string(n);
    std::map<std::string, std::string> env{{"XDG_DATA_HOME", data}, {"HOME", data}};
    // Copied only when set, since a std::string cannot be made from a null pointer.
    if (const char* root = std::getenv("ZIBO_ROOT")) env["ZIBO_ROOT"] = root;
    auto app = std::make_unique<App>(Os(std::move(args), std::move(env)), "", 31 + n, &links);
    (void)app->start();
    return app;
}

// Null while the program shows any screen but a round. The round belongs to its screen, so callers
// fetch it again after each frame.
Main* round_of(App& app) {
    auto* screen = dynamic_cast<RoundScreen*>(app.tree().screen());
    return screen ? &screen->main() : nullptr;
}

}  // namespace

int main() {
    zlog::set_sink(quiet, nullptr);
    const std::string base = (std::filesystem::temp_directory_path() / ("zibo_net_round_bench_" + std::to_string(::getpid()))).string();
    // Hub, air and links are declared before the programs that use them, so they are destroyed
    // after them on every return path.
    LoopbackHub hub;
    net_test::Air air;
    CountingLinks host_links(hub, air);
    CountingLinks client_links(hub, air);
    auto host = program(base, 0, {"--autotest", "--host", "--clients=1", "--only=race"}, host_links);
    (void)host->frame();
    // Made after the host has run a frame; it joins the address that CountingLinks gives its hub
    // links.
    auto client = program(base, 1, {"--autotest", "--join=192.168.1.10"}, client_links);
    // Count from the start signal to the results: the round proper.
    uint64_t start_out[2] = {0, 0}, start_in[2] = {0, 0};
    // Negative means not seen yet, which keeps a race time of 0 usable as a start.
    double started = -1.0, ended = -1.0;
    Main* hm = nullptr;
    for (int i = 0; i < FRAMES_MAX; ++i) {
        (void)host->frame();
        (void)client->frame();
        hm = round_of(*host);
        if (!hm || !host_links.counting || !client_links.counting) continue;
        // Taken once, as a baseline: traffic from before the start is subtracted later. With 5000
        // bytes here and 65000 at the results 100 s later, the rate is 600 B/s.
        if (started < 0.0 && hm->state() == Main::State::RUNNING) {
            started = hm->race_time();
            for (int k = 0; k < 2; ++k) {
                start_out[k] = host_links.counting->bytes_out[k];
                // What the client sends is what the host receives, so the inward figure comes from
                // the client's own counter.
                start_in[k] = client_links.counting->bytes_out[k];
            }
        }
        // Leaves before another frame runs, so hm still points to the live round that the snapshot
        // timing below reads.
        if (started >= 0.0 && hm->state() == Main::State::RESULTS) {
            ended = hm->race_time();
            break;
        }
    }
    // A round that never ended leaves ended at -1, which is not above started. Past this check
    // secs is positive and both counters exist.
    if (!hm || started < 0.0 || ended <= started) {
        std::printf("the round did not run to its results\n");
        return 1;
    }
    const double secs = ended - started;
    const Counting& out = *host_links.counting;
    const Counting& in = *client_links.counting;
    std::printf("basic race, %zu racers, %.1f s from the start signal to the results\n", hm->racers().size(), secs);
    std::printf("host to one client: %.0f B/s snapshots, %.0f B/s reliable calls\n",
                static_cast<double>(out.bytes_out[1] - start_out[1]) / secs,
                static_cast<double>(out.bytes_out[0] - start_out[0]) / secs);
    std::printf("one client to host: %.0f B/s inputs, %.0f B/s reliable calls\n",
                static_cast<double>(in.bytes_out[1] - start_in[1]) / secs,
                static_cast<double>(in.bytes_out[0] - start_in[0]) / secs);
    std::printf("snapshot: %zu bytes on the wire, input: %zu bytes\n", out.last_sequenced, in.last_sequenced);
    // Unlike the rates, the hashes cover all sequenced messages since the link opened, including
    // any from before the start signal.
    std::printf("host's sequenced bytes hash %08x, client's %08x\n", out.sequenced_hash.value(),
                in.sequenced_hash.value());

    // Whole, and against the one before (the racers stand still at the results: the least a
    // coded snapshot costs).
    for (const bool coded : {false, true}) {
        const auto t0 = std::chrono::steady_clock::now();
        size_t sink = 0;
        bench::FnvHash hash;
        // Numbered 0 so that the loop can start at 1 and code snapshot i against i - 1.
        SnapCoder::Coded base = SnapCoder::quantise(HostSnaps::make(*hm, 1), 0);
        for (int i = 1; i <= SNAP_REPEATS; ++i) {
            SnapCoder::Coded now = SnapCoder::quantise(HostSnaps::make(*hm, 1), i);
            // The base is kept up to date in the whole form too, so both passes differ only in
            // what encode() is given.
            const Value v = SnapCoder::encode(now, coded ? &base : nullptr);
            const std::vector<uint8_t> bytes = NetWire::encode(calls::SNAP, SnapCall{i, v}.to_args());
            sink += bytes.size();
            hash.mix(bytes.data(), bytes.size());
            // Only after encoding, which still needs both the old base and now.
            base = std::move(now);
        }
        const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
        std::printf("host: %.2f us to make and encode one snapshot %s (%zu bytes each, hash %08x)\n",
                    us / SNAP_REPEATS, coded ? "against the one before" : "whole", sink / SNAP_REPEATS, hash.value());
    }
    // Both programs go before their data directory is removed; out and in refer to counters they
    // own and must not be used from here on.
    client.reset();
    host.reset();
    std::filesystem::remove_all(base);
    return 0;
}
