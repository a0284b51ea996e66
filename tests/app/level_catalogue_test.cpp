// The registry against the level rows: every built row has its factory and every factory its
// row, and a level added with only its row and its factory takes its settings from the row.
#include "app/level_catalogue.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/world_environment.h"
#include "level_rows/level_rows.h"
#include "round/level/level_base.h"
#include "round/level/level_registry.h"

namespace {

// A complete row that is not in LEVEL_TABLE, so the tests can add it to a copy or leave it out.
// Its values are read back one by one in the last test, which shows that they come from the row.
constexpr LevelRow EXTRA_ROW{.id = "extra",
                             .title = "Extra",
                             .diff = 1,
                             .pool = LevelPool::PARTY,
                             .cat = 1,
                             .built = true,
                             .mode = LevelMode::SURVIVAL,
                             .title_key = "EXTRA",
                             .goal_key = "Stai pe platforma!",
                             .record_key = "best_extra",
                             .lives = 2,
                             .round_time = 45.0,
                             .kill_y = -5.0f,
                             .cam_offset = RowVec{0.0f, 9.0f, 9.0f},
                             .env_sky = RowColor{0.5f, 0.7f, 0.9f},
                             .dust = RowColor{0.2f, 0.3f, 0.4f, 0.5f}};

// A level of this test only: its row and its own build.
class ExtraLevel final : public LevelBase {
public:
    void build() override {
        // The row supplies the mode, texts, lives, limits and colours; what follows adds the
        // geometry and the spawn points that a row does not hold.
        apply_row(EXTRA_ROW);
        platform(5.0f, -5.0f, 10.0f, 0.0f, {0.5f, 0.8f, 0.5f, 1.0f});
        // Eight points one unit apart along x, from -3.5 to 3.5, centred on zero.
        for (int i = 0; i < 8; ++i) spawn_points.push_back({-3.5f + static_cast<float>(i), 0.5f, 0.0f});
    }
};

// Works on a copy, so the shared table stays as it is for the other tests.
std::vector<LevelRow> table_and(const LevelRow& extra) {
    std::vector<LevelRow> rows(LEVEL_TABLE.begin(), LEVEL_TABLE.end());
    rows.push_back(extra);
    return rows;
}

TEST(LevelCatalogue, EveryBuiltRowHasItsFactoryAndEveryFactoryItsRow) {
    LevelRegistry registry;
    register_levels(registry);
    // An empty list covers both directions at once: no built row without a factory and no factory
    // without a row.
    EXPECT_EQ(registry.mismatches(LEVEL_TABLE), std::vector<std::string>{});
    // A fixed count, because the comparison above would also pass if a row and its factory
    // disappeared together. It has to change when a level is added or removed.
    EXPECT_EQ(registry.size(), 42u);
    for (const std::string& id : registry.ids()) {
        SCOPED_TRACE(id);
        const LevelRow* row = find_level(id);
        // The row is looked up by the factory's id and must exist before the next line reads from
        // it.
        ASSERT_NE(row, nullptr);
        EXPECT_TRUE(row->built);
        EXPECT_NE(registry.make(id), nullptr);
    }
}

TEST(LevelCatalogue, ARowWithoutFactoryOrAFactoryWithoutRowIsNamed) {
    LevelRegistry registry;
    register_levels(registry);
    // The extra row is marked as built but nothing is registered for it yet, so it is the single
    // mismatch, and the message must name its id.
    const std::vector<std::string> no_factory = registry.mismatches(table_and(EXTRA_ROW));
    ASSERT_EQ(no_factory.size(), 1u);
    EXPECT_NE(no_factory[0].find("extra"), std::string::npos);

    // Now the other way round: the factory is there, but the plain table has no row for it.
    registry.add("extra", [] { return std::make_unique<ExtraLevel>(); });
    const std::vector<std::string> no_row = registry.mismatches(LEVEL_TABLE);
    ASSERT_EQ(no_row.size(), 1u);
    EXPECT_NE(no_row[0].find("extra"), std::string::npos);

    // A row that is present but not marked as built does not cover a factory, so registering a
    // level without setting built is still reported.
    LevelRow unbuilt = EXTRA_ROW;
    unbuilt.built = false;
    EXPECT_EQ(registry.mismatches(table_and(unbuilt)).size(), 1u);
}

TEST(LevelCatalogue, AnExtraLevelNeedsOnlyItsRowAndItsFactory) {
    LevelRegistry registry;
    register_levels(registry);
    registry.add("extra", [] { return std::make_unique<ExtraLevel>(); });
    // With both the row and the factory in place the two sides agree again, with no further list
    // to update.
    EXPECT_EQ(registry.mismatches(table_and(EXTRA_ROW)), std::vector<std::string>{});
    std::unique_ptr<LevelBase> level = registry.make("extra");
    ASSERT_NE(level, nullptr);
    // The factory returns a level that has not been built, so build() must run before the fields
    // below are read.
    level->build();
    EXPECT_EQ(level->mode, LevelMode::SURVIVAL);
    EXPECT_EQ(level->title, "EXTRA");
    EXPECT_EQ(level->goal, "Stai pe platforma!");
    EXPECT_EQ(level->record_key, "best_extra");
    EXPECT_EQ(level->lives, 2);
    EXPECT_DOUBLE_EQ(level->round_time, 45.0);
    EXPECT_FLOAT_EQ(level->kill_y, -5.0f);
    EXPECT_FLOAT_EQ(level->cam_offset.y, 9.0f);
    EXPECT_FLOAT_EQ(level->dust_color.a, 0.5f);
    // The environment has to exist after build() too, although ExtraLevel creates none itself:
    // apply_row() and platform() are its only calls.
    EXPECT_NE(level->env.get(), nullptr);
    EXPECT_EQ(level->spawn_points.size(), 8u);
}

}  // namespace
