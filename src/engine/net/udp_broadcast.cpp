/*
 * Sends and receives small IPv4 datagrams, to one address or to the whole local network, over a
 * single non-blocking socket. Opening comes first: until it succeeds, and again after closing,
 * sends return false and receiving adds nothing. Addresses cross the interface as text and ports
 * in host byte order; the conversion to network order happens here.
 */
#include "engine/net/udp_broadcast.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "engine/core/log.h"

UdpBroadcast::~UdpBroadcast() { close(); }

NetError UdpBroadcast::open(uint16_t port) {
    // Opening again replaces the old socket, and if a later step fails the object is left closed.
    close();
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return NetError::SYSTEM;
    const int on = 1;
    // Without SO_BROADCAST the system refuses sends to the broadcast address.
    if (::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0 ||
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0) {
        ::close(fd);
        return NetError::SYSTEM;
    }
    // Best effort: a smaller buffer only drops more of a flood.
    (void)::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &RECEIVE_BUFFER, sizeof RECEIVE_BUFFER);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_ANY);
    at.sin_port = htons(port);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0) {
        // Logged before the descriptor is closed, since closing may overwrite errno.
        zlog::warn("net", strf("discovery port %u: %s", port, std::strerror(errno)));
        ::close(fd);
        return NetError::BIND_FAILED;
    }
    // Reads the bound port back, because with port 0 the system picks a free one.
    socklen_t len = sizeof at;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&at), &len) != 0) {
        ::close(fd);
        return NetError::SYSTEM;
    }
    _fd = fd;
    _port = ntohs(at.sin_port);
    return NetError::OK;
}

void UdpBroadcast::close() {
    if (_fd >= 0) ::close(_fd);
    _fd = -1;
    _port = 0;
}

bool UdpBroadcast::broadcast(uint16_t port, std::span<const uint8_t> bytes) {
    return _send(htonl(INADDR_BROADCAST), port, bytes);
}

bool UdpBroadcast::send_to(std::string_view ip, uint16_t port, std::span<const uint8_t> bytes) {
    in_addr a{};
    // inet_pton needs a terminated string, which a view does not promise. Host names are refused,
    // as no lookup is done.
    const std::string text(ip);
    if (inet_pton(AF_INET, text.c_str(), &a) != 1) return false;
    return _send(a.s_addr, port, bytes);
}

bool UdpBroadcast::_send(uint32_t address_be, uint16_t port, std::span<const uint8_t> bytes) {
    if (_fd < 0 || port == 0 || bytes.size() > MAX_DATAGRAM) return false;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = address_be;
    to.sin_port = htons(port);
    const ssize_t sent =
        ::sendto(_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    // True means the system took the whole datagram, not that it arrived.
    return sent == static_cast<ssize_t>(bytes.size());
}

void UdpBroadcast::receive(std::vector<Datagram>& out) {
    if (_fd < 0) return;
    uint8_t buffer[MAX_DATAGRAM + 1];
    // The cap keeps a flood from holding up the caller; what is left stays in the socket buffer
    // for the next call. Skipped datagrams count towards it too.
    for (int i = 0; i < MAX_READS; ++i) {
        sockaddr_in from{};
        socklen_t len = sizeof from;
        const ssize_t got = ::recvfrom(_fd, buffer, sizeof buffer, MSG_TRUNC, reinterpret_cast<sockaddr*>(&from), &len);
        if (got < 0) return;  // nothing waiting (or a transient error: try next frame)
        // MSG_TRUNC reports the full length, so an oversize datagram shows here and is dropped.
        if (static_cast<size_t>(got) > MAX_DATAGRAM || from.sin_family != AF_INET) continue;
        char text[INET_ADDRSTRLEN] = {};
        if (!inet_ntop(AF_INET, &from.sin_addr, text, sizeof text)) continue;
        out.push_back(Datagram{text, ntohs(from.sin_port), std::vector<uint8_t>(buffer, buffer + got)});
    }
}

std::vector<std::string> UdpBroadcast::local_addresses() {
    std::vector<std::string> found;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return found;
    for (const ifaddrs* it = list; it; it = it->ifa_next) {
        // An interface may have no address at all, so the pointer is checked before its family is
        // read.
        if (!it->ifa_addr || it->ifa_addr->sa_family != AF_INET) continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* in = reinterpret_cast<const sockaddr_in*>(it->ifa_addr);
        // The text is copied, so the result outlives the system's list. Loopback addresses are not
        // filtered out.
        if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) found.emplace_back(text);
    }
    ::freeifaddrs(list);
    return found;
}
