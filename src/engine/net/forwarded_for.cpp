/*
 * Takes the text after the last comma, trims spaces and tabs, and has Asio parse and reprint it; a
 * host name, an IPv4 address with a port or an empty entry gives an empty string.
 */
#include "engine/net/forwarded_for.h"

#include <boost/asio/ip/address.hpp>

std::string forwarded_client(std::string_view header) {
    const size_t comma = header.rfind(',');
    std::string_view last = comma == std::string_view::npos ? header : header.substr(comma + 1);
    while (!last.empty() && (last.front() == ' ' || last.front() == '\t')) last.remove_prefix(1);
    while (!last.empty() && (last.back() == ' ' || last.back() == '\t')) last.remove_suffix(1);
    boost::system::error_code ec;
    const auto address = boost::asio::ip::make_address(std::string(last), ec);
    return ec ? std::string() : address.to_string();
}
