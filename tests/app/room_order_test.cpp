/*
 * Runs RoomOrder::parse over a table of lines and checks which are taken. For a line that is
 * taken, the code and port must match the table too.
 */
#include "app/room_order.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// `code` and `port` count only where `ok` is true; refused lines carry fillers.
struct OrderCase {
    const char* line;
    bool ok;
    const char* code;
    int port;
};

// GoogleTest calls this to name a case in its output. The quotes make an empty line or a trailing
// blank visible.
void PrintTo(const OrderCase& c, std::ostream* out) { *out << '"' << c.line << '"'; }

class RoomOrderParse : public testing::TestWithParam<OrderCase> {};

TEST_P(RoomOrderParse, TakesOnlyAWellFormedOrder) {
    const OrderCase& c = GetParam();
    const auto order = RoomOrder::parse(c.line);
    // Asserted, so a wrongly refused line stops here, before the empty optional is read.
    ASSERT_EQ(order.has_value(), c.ok) << c.line;
    if (!c.ok) return;
    EXPECT_EQ(order->code, c.code);
    EXPECT_EQ(order->port, c.port);
}

// The port's edges are 1 and 65535. A leading zero is part of a code, as in 0420, but spoils a
// port, as in 047800.
INSTANTIATE_TEST_SUITE_P(
    Lines, RoomOrderParse,
    testing::Values(OrderCase{"room 0420 47800", true, "0420", 47800}, OrderCase{"room 9999 1", true, "9999", 1},
                    OrderCase{"room 1234 65535", true, "1234", 65535}, OrderCase{"room 1234 65536", false, "", 0},
                    OrderCase{"room 1234 0", false, "", 0}, OrderCase{"room 1234 047800", false, "", 0},
                    OrderCase{"room 1234 99999999999", false, "", 0}, OrderCase{"room 1234 -5", false, "", 0},
                    OrderCase{"room 1234 +5", false, "", 0}, OrderCase{"room 1234 47800 ", false, "", 0},
                    OrderCase{"room 1234  47800", false, "", 0}, OrderCase{"room 1234 47800\r", false, "", 0},
                    OrderCase{"room 123 47800", false, "", 0}, OrderCase{"room 12345 47800", false, "", 0},
                    OrderCase{"room 12a4 47800", false, "", 0}, OrderCase{"room 1234", false, "", 0},
                    OrderCase{"Room 1234 47800", false, "", 0}, OrderCase{"rooms 1234 47800", false, "", 0},
                    OrderCase{"", false, "", 0}, OrderCase{"room 1234 4x", false, "", 0}));

}  // namespace
