#include "engine/net/url.h"

#include <gtest/gtest.h>

TEST(Url, ProperUrlsSplitIntoSchemeHostPortAndTarget) {
    struct Case {
        const char* text;
        const char* scheme;
        const char* host;
        uint16_t port;
        const char* target;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8080/api/score", "http", "127.0.0.1", 8080, "/api/score"},
        {"http://example.org", "http", "example.org", 80, "/"},
        {"https://zibo.example.org/api/top?level=canyon_3&period=all", "https", "zibo.example.org", 443,
         "/api/top?level=canyon_3&period=all"},
        {"ws://127.0.0.1:47610/ws/1234", "ws", "127.0.0.1", 47610, "/ws/1234"},
        {"wss://rooms.example.org/ws/0000", "wss", "rooms.example.org", 443, "/ws/0000"},
        {"HTTP://Example.org/", "http", "Example.org", 80, "/"},
        {"http://[::1]:9000/x", "http", "::1", 9000, "/x"},
        {"http://localhost?a=1", "http", "localhost", 80, "/?a=1"},
        {"http://a-b.c9.example:65535/", "http", "a-b.c9.example", 65535, "/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto url = Url::parse(c.text);
        ASSERT_TRUE(url);
        EXPECT_EQ(url->scheme, c.scheme);
        EXPECT_EQ(url->host, c.host);
        EXPECT_EQ(url->port, c.port);
        EXPECT_EQ(url->target, c.target);
    }
}

TEST(Url, AnythingOddIsRefused) {
    const char* cases[] = {
        "",
        "127.0.0.1:8080/api",                  // no scheme
        "ftp://example.org/",                  // another scheme
        "http:/example.org/",                  // one slash
        "http://",                             // no host
        "http://:8080/",                       // no host before the port
        "http://user:pw@example.org/",         // user info
        "http://example.org:/",                // empty port
        "http://example.org:0/",               // port zero
        "http://example.org:65536/",           // port too large
        "http://example.org:123456/",          // too many digits
        "http://example.org:+80/",             // a sign
        "http://example.org:8o/",              // not digits
        "http://exa mple.org/",                // a space in the host
        "http://example.org/a b",              // a space in the path
        "http://example.org/a\nb",             // a control byte
        "http://example.org/\xc3\xa9",         // not ASCII
        "http://example.org/#top",             // a fragment
        "http://-example.org/",                // a label that starts with a hyphen
        "http://example..org/",                // an empty label
        "http://exa_mple.org/",                // an underscore
        "http://1.2.3/",                       // digits that are no address
        "http://256.1.1.1/",                   // an octet out of range
        "http://[::g]/",                       // a broken IPv6 address
        "http://[::1/",                        // an open bracket
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Url::parse(text));
    }
    EXPECT_FALSE(Url::parse("http://example.org/" + std::string(3000, 'a'))) << "over the length cap";
}

TEST(Url, TheHostHeaderNamesOnlyAPortThatIsNotTheDefault) {
    EXPECT_EQ(Url::parse("http://example.org/")->host_header(), "example.org");
    EXPECT_EQ(Url::parse("http://example.org:8080/")->host_header(), "example.org:8080");
    EXPECT_EQ(Url::parse("https://example.org:443/")->host_header(), "example.org");
    EXPECT_EQ(Url::parse("ws://[::1]:9000/")->host_header(), "[::1]:9000");
    EXPECT_TRUE(Url::parse("wss://example.org/")->secure());
    EXPECT_FALSE(Url::parse("ws://example.org/")->secure());
}
