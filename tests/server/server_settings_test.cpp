/*
 * Checks how server settings are built from a command line, an environment map and the path of the
 * program itself. Each test hands an in-memory `Os` to `ServerSettings::from_os`, which yields
 * either a full record or nothing plus a text in `why`. A switch beats its environment variable,
 * and a default fills what neither gives.
 */
#include "server/server_settings.h"

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/os.h"

TEST(ServerSettings, SwitchesWinOverTheEnvironmentAndDefaultsFillTheRest) {
    // The port stands in both sources, so 9000 must beat 9100, while the rooms come from the
    // variable alone. Only the first `=` splits a switch from its value: `--room-arg=--only=race`
    // passes on `--only=race`.
    const Os os({"--port=9000", "--room-arg=--autotest", "--room-arg=--only=race"},
                {{"ZIBO_SERVER_PORT", "9100"}, {"ZIBO_SERVER_ROOMS", "3"}, {"XDG_DATA_HOME", "/data"}});
    std::string why;
    const auto s = ServerSettings::from_os(os, "/opt/zibo/zibo-server", &why);
    ASSERT_TRUE(s) << why;
    EXPECT_EQ(s->port, 9000);
    EXPECT_EQ(s->rooms, 3);
    EXPECT_EQ(s->listen, "127.0.0.1");
    EXPECT_EQ(s->db, "/data/zibo/zibo_server.db");
    EXPECT_EQ(s->game, "/opt/zibo/zibo");
    EXPECT_EQ(s->room_args, (std::vector<std::string>{"--autotest", "--only=race"}));
    EXPECT_EQ(s->rooms_per_process, 4);
    // The double space must not produce an empty argument between the two words.
    const Os env_args({}, {{"ZIBO_SERVER_ROOM_ARGS", "--autotest  --only=logs"}});
    EXPECT_EQ(ServerSettings::from_os(env_args, "zibo-server", &why)->room_args,
              (std::vector<std::string>{"--autotest", "--only=logs"}));
}

TEST(ServerSettings, ValuesOutOfRangeOrUnknownSwitchesAreRefusedWithTheReason) {
    const std::vector<std::vector<std::string>> bad = {
        {"--port=70000"}, {"--port=80x"}, {"--rooms=0"}, {"--room-start=nan"}, {"--trust-proxy=yes"},
        {"--score-rate=-1"}, {"--body-max=1.5"}, {"--bogus=1"}, {"--port"},
        {"--rooms-per-process=0"}, {"--rooms-per-process=17"}, {"--rooms-per-process=2.5"},
    };
    for (const auto& args : bad) {
        SCOPED_TRACE(args[0]);
        std::string why;
        EXPECT_FALSE(ServerSettings::from_os(Os(args, {}), "zibo-server", &why));
        EXPECT_FALSE(why.empty());
    }
    // A request for help also yields no settings; the help text comes back through the same string
    // as a refusal.
    std::string help;
    EXPECT_FALSE(ServerSettings::from_os(Os({"--help"}, {}), "zibo-server", &help));
    EXPECT_NE(help.find("--rooms="), std::string::npos);
    EXPECT_NE(help.find("--rooms-per-process=  (ZIBO_SERVER_ROOMS_PER_PROCESS)"), std::string::npos);
}

TEST(ServerSettings, RoomsPerProcessComesFromItsSwitchOrItsVariable) {
    struct Case {
        std::vector<std::string> args;
        std::map<std::string, std::string> env;
        int want;
    };
    // With both sources set, 16 from the switch beats 2 from the variable. The values 1 and 16 are
    // also the two ends of the accepted range.
    const Case cases[] = {
        {{}, {}, 4},
        {{}, {{"ZIBO_SERVER_ROOMS_PER_PROCESS", "1"}}, 1},
        {{"--rooms-per-process=16"}, {{"ZIBO_SERVER_ROOMS_PER_PROCESS", "2"}}, 16},
        {{"--rooms-per-process=1"}, {}, 1},
    };
    for (const Case& c : cases) {
        std::string why;
        const auto s = ServerSettings::from_os(Os(c.args, c.env), "zibo-server", &why);
        ASSERT_TRUE(s) << why;
        EXPECT_EQ(s->rooms_per_process, c.want);
    }
    std::string why;
    // A bad value from the variable is refused with the switch's name in the reason, so both
    // sources share one range check and message.
    EXPECT_FALSE(ServerSettings::from_os(Os({}, {{"ZIBO_SERVER_ROOMS_PER_PROCESS", "99"}}), "zibo-server", &why));
    EXPECT_NE(why.find("--rooms-per-process: a whole number from 1 to 16"), std::string::npos) << why;
}
