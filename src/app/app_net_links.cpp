#include "app/app_net_links.h"

#include <ifaddrs.h>
#include <netinet/in.h>
#include <arpa/inet.h>

AppNetLinks::AppNetLinks() = default;

AppNetLinks::~AppNetLinks() = default;

OpenedLink AppNetLinks::listen_lan(int, int) { return {NetOpen::NO_TRANSPORT, nullptr, nullptr}; }

OpenedLink AppNetLinks::connect_lan(const std::string&, int) { return {NetOpen::NO_TRANSPORT, nullptr, nullptr}; }

OpenedLink AppNetLinks::listen_ws(int) { return {NetOpen::NO_TRANSPORT, nullptr, nullptr}; }

OpenedLink AppNetLinks::connect_ws(const std::string&) { return {NetOpen::NO_TRANSPORT, nullptr, nullptr}; }

std::unique_ptr<DatagramSocket> AppNetLinks::discovery_sender(int) { return nullptr; }

std::unique_ptr<DatagramSocket> AppNetLinks::discovery_listener(int) { return nullptr; }

std::vector<std::string> AppNetLinks::local_addresses() const {
    std::vector<std::string> out;
    ifaddrs* all = nullptr;
    if (getifaddrs(&all) != 0) return out;
    for (ifaddrs* a = all; a; a = a->ifa_next) {
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET) continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* in = reinterpret_cast<const sockaddr_in*>(a->ifa_addr);
        if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) out.emplace_back(text);
    }
    freeifaddrs(all);
    return out;
}

HttpRequests* AppNetLinks::http() { return nullptr; }
