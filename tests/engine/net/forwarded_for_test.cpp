/*
 * Runs `forwarded_client` over a table of header values and compares each result with the client
 * address expected.
 */
#include "engine/net/forwarded_for.h"

#include <gtest/gtest.h>

TEST(ForwardedFor, TakesTheLastProperAddressOnly) {
    struct Case {
        const char* header;
        const char* client;
    };
    // An unusable last entry gives "" even when a proper address stands before it.
    const Case cases[] = {
        {"203.0.113.7", "203.0.113.7"},
        {"10.0.0.1, 203.0.113.7", "203.0.113.7"},
        {"10.0.0.1,\t 203.0.113.7 \t", "203.0.113.7"},
        {"2001:db8::1", "2001:db8::1"},
        {"203.0.113.7, not-an-address", ""},
        {"203.0.113.7,", ""},
        {"", ""},
        {"999.1.1.1", ""},
        {"203.0.113.7; rm -rf", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        EXPECT_EQ(forwarded_client(c.header), c.client);
    }
}
