#include "server/room_process.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct EnvCase {
    const char* name;
    std::vector<const char*> env;
    std::vector<std::string> want;
};

class RoomEnvironment : public testing::TestWithParam<EnvCase> {};

TEST_P(RoomEnvironment, AsksForTheHeapOnBigPagesUnlessTheOperatorSaysHow) {
    const EnvCase& c = GetParam();
    std::vector<const char*> env = c.env;
    env.push_back(nullptr);
    EXPECT_EQ(RoomProcess::environment(env.data()), c.want) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RoomEnvironment,
    testing::Values(
        EnvCase{"none set", {"HOME=/srv", "PATH=/usr/bin"},
                {"HOME=/srv", "PATH=/usr/bin", "GLIBC_TUNABLES=glibc.malloc.hugetlb=1"}},
        EnvCase{"other tunables kept", {"GLIBC_TUNABLES=glibc.malloc.check=3", "HOME=/srv"},
                {"GLIBC_TUNABLES=glibc.malloc.check=3:glibc.malloc.hugetlb=1", "HOME=/srv"}},
        EnvCase{"empty tunables", {"GLIBC_TUNABLES="}, {"GLIBC_TUNABLES=glibc.malloc.hugetlb=1"}},
        EnvCase{"the operator's own choice stands", {"GLIBC_TUNABLES=glibc.malloc.hugetlb=0"},
                {"GLIBC_TUNABLES=glibc.malloc.hugetlb=0"}},
        EnvCase{"a name that only starts alike", {"GLIBC_TUNABLES_X=1"},
                {"GLIBC_TUNABLES_X=1", "GLIBC_TUNABLES=glibc.malloc.hugetlb=1"}},
        EnvCase{"empty environment", {}, {"GLIBC_TUNABLES=glibc.malloc.hugetlb=1"}}),
    [](const testing::TestParamInfo<EnvCase>& i) {
        std::string n = i.param.name;
        for (char& ch : n) {
            if (ch == ' ' || ch == '\'') ch = '_';
        }
        return n;
    });

TEST(RoomEnvironment, NoEnvironmentAtAll) {
    EXPECT_EQ(RoomProcess::environment(nullptr), std::vector<std::string>{"GLIBC_TUNABLES=glibc.malloc.hugetlb=1"});
}

}  // namespace
