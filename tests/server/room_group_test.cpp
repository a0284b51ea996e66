/*
 * Checks the text a room process and the server exchange: RoomGroup::parse reads the lines a
 * process prints about its rooms, and room_line builds the one that hands it a room.
 */
#include "server/room_group.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace {

using Kind = RoomGroup::News::Kind;

// One printed line and what parse should make of it; `number` is the port for a ready line and the
// status for an ended one.
struct LineCase {
    const char* name;
    std::string line;
    std::optional<Kind> kind;  // nothing: not a line about a room
    std::string code;
    int number;
};

class RoomGroupLine : public testing::TestWithParam<LineCase> {};

TEST_P(RoomGroupLine, ReadsReadyAndEndedLinesAndNothingElse) {
    const LineCase& c = GetParam();
    const auto got = RoomGroup::parse(c.line);
    // Settles first whether there is a result at all, so that neither optional is read while empty
    // below.
    ASSERT_EQ(got.has_value(), c.kind.has_value()) << c.line;
    if (!got) return;
    EXPECT_EQ(got->kind, *c.kind);
    EXPECT_EQ(got->code, c.code);
    EXPECT_EQ(got->number, c.number);
}

// The refused lines sit just past a limit: port 0 and 65536, a five-digit code, a status too big
// for 32 bits, one blank too many at the end. The names use underscores because googletest takes
// only letters, digits and underscores in them.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoomGroupLine,
    testing::Values(LineCase{"ready", "ZIBO dedicat gata, camera 0042 port 47001", Kind::READY, "0042", 47001},
                    LineCase{"ended", "ZIBO camera 1234 inchisa, stare 0", Kind::ENDED, "1234", 0},
                    LineCase{"ended_with_a_status", "ZIBO camera 9999 inchisa, stare 137", Kind::ENDED, "9999", 137},
                    LineCase{"port_zero", "ZIBO dedicat gata, camera 0042 port 0", std::nullopt, "", 0},
                    LineCase{"port_too_big", "ZIBO dedicat gata, camera 0042 port 65536", std::nullopt, "", 0},
                    LineCase{"five_digit_code", "ZIBO dedicat gata, camera 00421 port 47001", std::nullopt, "", 0},
                    LineCase{"letters_in_the_code", "ZIBO camera 12a4 inchisa, stare 0", std::nullopt, "", 0},
                    LineCase{"no_status", "ZIBO camera 1234 inchisa, stare ", std::nullopt, "", 0},
                    LineCase{"status_not_a_number", "ZIBO camera 1234 inchisa, stare 0x", std::nullopt, "", 0},
                    LineCase{"status_too_big", "ZIBO camera 1234 inchisa, stare 99999999999", std::nullopt, "", 0},
                    LineCase{"trailing_text", "ZIBO dedicat gata, camera 0042 port 47001 ", std::nullopt, "", 0},
                    LineCase{"cut_short", "ZIBO camera 12", std::nullopt, "", 0},
                    LineCase{"another_line", "NET online, camera 1234", std::nullopt, "", 0},
                    LineCase{"empty", "", std::nullopt, "", 0}),
    [](const testing::TestParamInfo<LineCase>& i) { return std::string(i.param.name); });

// The code is text and keeps its leading zeros; the fake room accepts exactly four digits and then
// the port.
TEST(RoomGroup, TheLineThatHandsARoomToAProcess) {
    EXPECT_EQ(RoomGroup::room_line("0042", 47001), "room 0042 47001");
}

}  // namespace
