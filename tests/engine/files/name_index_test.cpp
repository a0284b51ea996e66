#include "engine/files/name_index.h"

#include <map>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The caller's side: names by position, as the settings reader keeps them.
struct Names {
    std::vector<std::string> at;
    auto name_of() const {
        return [this](uint32_t pos) { return std::string_view(at[pos]); };
    }
};

}  // namespace

TEST(NameIndex, FindsPutsReplacesAndForgets) {
    Names names{{"volume", "lang", "volume"}};
    NameIndex index;
    EXPECT_FALSE(index.find("volume", names.name_of()));  // empty: no table yet
    index.put("volume", 0, names.name_of());
    index.put("lang", 1, names.name_of());
    index.put("volume", 2, names.name_of());  // the later line wins
    EXPECT_EQ(index.size(), 2u);
    EXPECT_EQ(index.find("volume", names.name_of()), 2u);
    EXPECT_EQ(index.find("lang", names.name_of()), 1u);
    EXPECT_FALSE(index.find("Lang", names.name_of()));
    index.erase("lang", names.name_of());
    index.erase("absent", names.name_of());
    EXPECT_FALSE(index.find("lang", names.name_of()));
    EXPECT_EQ(index.find("volume", names.name_of()), 2u);
    EXPECT_EQ(index.size(), 1u);
}

// Random puts and erases over a few hundred names, many of them forgotten and added again, so
// probe runs pass over removed slots and the table grows and drops them; a map says what is true.
TEST(NameIndex, AgreesWithAMapThroughRandomChanges) {
    std::mt19937 rng(7);
    Names names;
    for (int i = 0; i < 300; ++i) names.at.push_back("k" + std::to_string(i));
    NameIndex index;
    std::map<std::string, uint32_t> truth;
    for (int step = 0; step < 20000; ++step) {
        const uint32_t pos = rng() % names.at.size();
        const std::string& name = names.at[pos];
        if (rng() % 3 == 0) {
            index.erase(name, names.name_of());
            truth.erase(name);
        } else {
            index.put(name, pos, names.name_of());
            truth[name] = pos;
        }
        ASSERT_EQ(index.size(), truth.size()) << "step " << step;
    }
    for (uint32_t pos = 0; pos < names.at.size(); ++pos) {
        const auto found = index.find(names.at[pos], names.name_of());
        const auto it = truth.find(names.at[pos]);
        ASSERT_EQ(found.has_value(), it != truth.end()) << names.at[pos];
        if (found) {
            EXPECT_EQ(*found, it->second);
        }
    }
}
