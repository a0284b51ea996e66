#pragma once

#include "net/net_links.h"

// The program's sockets for the network session: the LAN and WebSocket transports, the discovery
// datagrams and the HTTP requests of the engine.
class AppNetLinks final : public NetLinks {
public:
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
};
