/*
 * Checks the one-line text a host announces on the LAN, tag, version and player count split by
 * bars, and the choice of the address a machine shows for itself. Announcements are tried as exact
 * text, as a table of near misses and as random bytes; whatever arrives, the reader must give
 * nothing or a count from 0 to 8.
 */
#include "net/discovery_datagram.h"

#include <random>

#include <gtest/gtest.h>

namespace {

constexpr std::string_view VERSION = "zibo-net-16";

std::optional<int> read(std::string_view text) {
    // The span only views the caller's characters, so the text has to outlive this call. A
    // temporary string in the argument does, as it lives to the end of the full expression.
    return DiscoveryDatagram::read(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), VERSION);
}

}  // namespace

TEST(DiscoveryDatagram, AnnouncesTagVersionAndPlayers) {
    const auto bytes = DiscoveryDatagram::make(VERSION, 3);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "ZIBO|zibo-net-16|3");
    EXPECT_EQ(DiscoveryDatagram::read(bytes, VERSION), 3);
}

TEST(DiscoveryDatagram, OnlyAWellFormedAnnouncementOfThisVersionReads) {
    // The count may have a leading zero, so 08 reads as 8, but 9 is over the limit. A line break
    // after the digit or a fourth field spoils the whole text.
    const std::vector<std::pair<std::string_view, std::optional<int>>> cases = {
        {"ZIBO|zibo-net-16|0", 0},
        {"ZIBO|zibo-net-16|8", 8},
        {"ZIBO|zibo-net-16|08", 8},
        {"ZIBO|zibo-net-15|3", std::nullopt},
        {"ZOBI|zibo-net-16|3", std::nullopt},
        {"ZIBO|zibo-net-16", std::nullopt},
        {"ZIBO|zibo-net-16|3|x", std::nullopt},
        {"ZIBO|zibo-net-16|", std::nullopt},
        {"ZIBO|zibo-net-16|9", std::nullopt},
        {"ZIBO|zibo-net-16|-1", std::nullopt},
        {"ZIBO|zibo-net-16|abc", std::nullopt},
        {"ZIBO|zibo-net-16|123", std::nullopt},
        {"ZIBO|zibo-net-16|3\n", std::nullopt},
        {"", std::nullopt},
        {"||", std::nullopt},
    };
    for (const auto& [text, players] : cases) {
        SCOPED_TRACE(std::string(text));
        EXPECT_EQ(read(text), players);
    }
    // The first 18 characters are a valid announcement; the hundred spaces behind them must make
    // the reader refuse it all, not read just the start.
    EXPECT_FALSE(read("ZIBO|zibo-net-16|3" + std::string(100, ' ')));
}

TEST(DiscoveryDatagram, RandomAndMutatedDatagramsReadAsNothingOrAValidCount) {
    // The fixed seed gives the same datagrams on each run, so a failure can be repeated.
    std::mt19937 gen(47601);
    const std::string valid = "ZIBO|zibo-net-16|5";
    for (int i = 0; i < 20000; ++i) {
        std::vector<uint8_t> bytes(valid.begin(), valid.end());
        // Odd rounds are pure noise of 0 to 79 bytes. Even rounds make one to three edits to a
        // valid text, which get much further into the reader than noise does.
        if (i % 2) {
            bytes.resize(gen() % 80);
            for (uint8_t& b : bytes) b = static_cast<uint8_t>(gen());
        } else {
            for (int k = 1 + static_cast<int>(gen() % 3); k > 0; --k) {
                // The position may equal the size, which is a valid place to insert. Overwriting
                // and erasing need an existing byte and skip that value.
                const size_t at = gen() % (bytes.size() + 1);
                switch (gen() % 3) {
                    case 0: if (at < bytes.size()) bytes[at] = static_cast<uint8_t>(gen()); break;
                    case 1: if (at < bytes.size()) bytes.erase(bytes.begin() + static_cast<long>(at)); break;
                    default: bytes.insert(bytes.begin() + static_cast<long>(at), static_cast<uint8_t>(gen())); break;
                }
            }
        }
        const auto got = DiscoveryDatagram::read(bytes, VERSION);
        // An edit can leave a valid text, such as a 5 turned into a 7, so a result is allowed and
        // only its range is checked.
        if (got) {
            EXPECT_GE(*got, 0);
            EXPECT_LE(*got, 8);
        }
    }
}

TEST(LocalAddress, TakesTheFirstPrivateAddress) {
    struct Case {
        std::vector<std::string> addresses;
        std::string picked;
    };
    // List order decides, not the kind of range. The 172 block is private only from 172.16 to
    // 172.31, so both edges and their outer neighbours are tried; malformed addresses are passed
    // over, and a question mark means that none was found.
    const Case cases[] = {
        {{"127.0.0.1", "192.168.1.5", "10.0.0.2"}, "192.168.1.5"},
        {{"10.1.2.3", "192.168.1.5"}, "10.1.2.3"},
        {{"172.16.0.1"}, "172.16.0.1"},
        {{"172.31.255.255"}, "172.31.255.255"},
        {{"172.15.0.1", "172.32.0.1", "172.200.1.1"}, "?"},
        {{"8.8.8.8", "127.0.0.1", "fe80::1"}, "?"},
        {{"192.168.1", "10.0.0.256", "1920.168.1.1", "192.168.01.1x"}, "?"},
        {{}, "?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picked);
        EXPECT_EQ(LocalAddress::pick(c.addresses), c.picked);
    }
}
