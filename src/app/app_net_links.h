#pragma once

#include <memory>

#include "net/net_links.h"

class HttpClient;

// The program's sockets for the network session: ENet on the LAN, WebSockets for online rooms,
// broadcast datagrams for discovery and the engine's HTTP client.
class AppNetLinks final : public NetLinks {
public:
    // A room server admits this many connections: eight players and those it refuses.
    static constexpr int ROOM_CONNECTIONS = 16;

    AppNetLinks();
    ~AppNetLinks() override;

    OpenedLink listen_lan(int port, int max_clients) override;
    OpenedLink connect_lan(const std::string& ip, int port) override;
    OpenedLink listen_ws(int port) override;
    OpenedLink connect_ws(const std::string& url) override;
    std::unique_ptr<DatagramSocket> discovery_sender(int port) override;
    std::unique_ptr<DatagramSocket> discovery_listener(int port) override;
    std::vector<std::string> local_addresses() const override;
    HttpRequests* http() override;

private:
    class Http;
    std::unique_ptr<Http> _http;
};
