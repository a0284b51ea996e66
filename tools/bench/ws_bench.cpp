// Cost of a room's WebSocket traffic on the room's side: one client on 127.0.0.1 sends two inputs a
// frame and the room answers with one snapshot a frame, as in a round, for FRAMES frames without
// pauses. Prints the room's CPU time per frame in its transport's send and poll (the kernel's
// loopback delivery of the snapshot included, the client's own work not).
#include <time.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "engine/net/ws_client_transport.h"
#include "engine/net/ws_server_transport.h"

namespace {

constexpr int FRAMES = 20000;
constexpr size_t SNAPSHOT_BYTES = 169;
constexpr size_t INPUT_BYTES = 61;
constexpr int CONNECT_ROUNDS = 20000;

double thread_seconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

bool connected(const std::vector<NetEvent>& events) {
    for (const NetEvent& e : events) {
        if (e.kind == NetEvent::Kind::CONNECTED) return true;
    }
    return false;
}

}  // namespace

int main() {
    NetError error = NetError::SYSTEM;
    auto room = WsServerTransport::listen(0, 4, {}, &error);
    if (!room) {
        std::fprintf(stderr, "could not listen on 127.0.0.1\n");
        return 1;
    }
    const std::string url = "ws://127.0.0.1:" + std::to_string(room->port()) + "/ws/1234";
    auto client = WsClientTransport::connect(url, {}, &error);
    if (!client) {
        std::fprintf(stderr, "could not connect to %s\n", url.c_str());
        return 1;
    }
    std::vector<NetEvent> at_room, at_client;
    bool room_ready = false, client_ready = false;
    double now = 0.0;
    for (int i = 0; i < CONNECT_ROUNDS && !(room_ready && client_ready); ++i) {
        now += 0.001;
        room->poll(now, at_room);
        client->poll(now, at_client);
        room_ready = room_ready || connected(at_room);
        client_ready = client_ready || connected(at_client);
        at_room.clear();
        at_client.clear();
    }
    if (!room_ready || !client_ready) {
        std::fprintf(stderr, "the client did not connect\n");
        return 1;
    }

    const std::vector<uint8_t> snapshot(SNAPSHOT_BYTES, 0x5a), input(INPUT_BYTES, 0x21);
    double room_cpu = 0.0;
    size_t inputs = 0, snapshots = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (int f = 0; f < FRAMES; ++f) {
        now += 1.0 / 30.0;
        client->send(Transport::SERVER, Delivery::SEQUENCED, input);
        client->send(Transport::SERVER, Delivery::SEQUENCED, input);
        const double c0 = thread_seconds();
        room->poll(now, at_room);
        room->send(Transport::EVERYONE, Delivery::SEQUENCED, snapshot);
        (void)room->wait(0.0);
        room_cpu += thread_seconds() - c0;
        client->poll(now, at_client);
        for (const NetEvent& e : at_room) inputs += e.kind == NetEvent::Kind::MESSAGE;
        for (const NetEvent& e : at_client) snapshots += e.kind == NetEvent::Kind::MESSAGE;
        at_room.clear();
        at_client.clear();
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("room websocket: %d frames, %zu inputs in, %zu snapshots out (the rest still in flight)\n", FRAMES,
                inputs, snapshots);
    std::printf("room side: %.2f us of CPU a frame in poll and send (%.2f s for the whole run)\n",
                room_cpu / FRAMES * 1e6, wall);
    return 0;
}
