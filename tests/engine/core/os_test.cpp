#include "engine/core/os.h"

#include <gtest/gtest.h>

TEST(Os, SwitchesLastOccurrenceWins) {
    Os os({"--level=race", "--hq", "--level=maze", "--only=a,b"}, {{"ZIBO_DBG", "1"}, {"EMPTY", ""}});
    EXPECT_EQ(os.value("--level="), "maze");
    EXPECT_EQ(os.values("--level=").size(), 2u);
    EXPECT_TRUE(os.has("--hq"));
    EXPECT_FALSE(os.has("--h"));
    EXPECT_FALSE(os.value("--variant=").has_value());
    EXPECT_TRUE(os.env_set("ZIBO_DBG"));
    EXPECT_FALSE(os.env_set("EMPTY"));
    EXPECT_FALSE(os.env("NOPE").has_value());
}

TEST(Os, PlatformAndLocale) {
    Os os({}, {{"LANG", "ro_RO.UTF-8"}});
    EXPECT_TRUE(os.is_desktop());
    EXPECT_EQ(os.locale(), "ro_RO");
    os.set_name("Android");
    EXPECT_FALSE(os.is_desktop());
    EXPECT_TRUE(os.is_mobile());
    Os plain({}, {{"LANG", "C"}});
    EXPECT_EQ(plain.locale(), "en");
}

TEST(Os, ItsSwitchRecordIsReadOnceAndSharedByCopies) {
    struct Record {
        size_t words = 0;
    };
    static int reads = 0;
    Record (*read)(const Os&) = [](const Os& os) {
        ++reads;
        return Record{os.args().size()};
    };
    const Os os({"--a", "--b=1"}, {});
    EXPECT_EQ(os.switches(read).words, 2u);
    const Os copy = os;
    EXPECT_EQ(&copy.switches(read), &os.switches(read));
    EXPECT_EQ(reads, 1);
    const Os other({"--c"}, {});
    EXPECT_EQ(other.switches(read).words, 1u);
    EXPECT_EQ(reads, 2);
}
