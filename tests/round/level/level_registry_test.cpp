/*
 * Registers small factories under text ids and checks which level each id then makes. The name
 * given to NamedLevel shows which factory ran.
 */
#include "round/level/level_registry.h"

#include <gtest/gtest.h>

#include "round/level/level_base.h"

namespace {

class NamedLevel final : public LevelBase {
public:
    explicit NamedLevel(std::string name) : LevelBase(std::move(name)) {}
    void build() override {}
};

}  // namespace

TEST(LevelRegistry, MakesTheLevelOfAnIdAndNothingForUnknownIds) {
    LevelRegistry reg;
    reg.add("race", [] { return std::make_unique<NamedLevel>("first"); });
    reg.add("race", [] { return std::make_unique<NamedLevel>("second"); });  // replaces
    // An empty factory leaves no entry, so the size stays 1 and has() is false.
    reg.add("empty", {});                                                     // refused
    EXPECT_EQ(reg.size(), 1u);
    EXPECT_TRUE(reg.has("race"));
    EXPECT_FALSE(reg.has("empty"));
    auto made = reg.make("race");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name(), "second");
    EXPECT_EQ(reg.make("nowhere"), nullptr);
}

TEST(LevelRegistry, ListsEveryIdOnceInIdOrder) {
    LevelRegistry reg;
    // Added out of order and with one id twice, so the list below shows both the sorting and the
    // single entry for xmas.
    reg.add("xmas", [] { return std::make_unique<NamedLevel>("x"); });
    reg.add("bear", [] { return std::make_unique<NamedLevel>("b"); });
    reg.add("xmas", [] { return std::make_unique<NamedLevel>("y"); });
    reg.add("none", {});
    EXPECT_EQ(reg.ids(), (std::vector<std::string>{"bear", "xmas"}));
}
