/*
 * Tests the score database on real SQLite files in temporary folders: posting, places, top lists
 * by period and country, pruning, and opening a file with an older table layout. Each call is
 * given its time, so a test can file posts in any past day, week or month without waiting. A post
 * is answered with the name's best and its places, while top reads the lists back, and the tests
 * compare the two views, also after prune has removed old posts.
 */
#include "server/score_store.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include "server/server_rig.h"

namespace {

constexpr int64_t DAY = 86400;
// The week of this day began on Monday, three days before, and its month thirty days before; the
// period tests count back from here.
constexpr int64_t THU = 1798675200;  // 2026-12-31 00:00 UTC, a Thursday

// The entry is filled by position as board, kind, name, country, value, which is not the order of
// these parameters.
ScoreEntry race(const char* name, double time, const char* cc = "", const char* board = "race") {
    return ScoreEntry{board, BoardNames::Kind::RACE, name, cc, time};
}

TopQuery query(const char* board, UtcPeriods::Period p, const char* cc = "") {
    // A board name that isn't known falls back to RACE.
    return TopQuery{board, BoardNames::kind(board).value_or(BoardNames::Kind::RACE), p, cc};
}

std::vector<std::string> names(const std::vector<ScoreStore::Row>& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows) out.push_back(r.name);
    return out;
}

struct Store {
    Store() {
        std::string why;
        store = ScoreStore::open(dir.path + "/scores.db", &why);
        EXPECT_TRUE(store) << why;
    }
    // Declared before store so that it is destroyed after it: the database is closed before its
    // folder is removed.
    server_test::TempDir dir;
    std::unique_ptr<ScoreStore> store;
};

}  // namespace

TEST(ScoreStore, ABetterTimeImprovesAndAWorseOneKeepsTheBest) {
    Store s;
    const auto first = s.store->post(race("ANA", 20.0), THU);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->improved) << "a first time is a new best";
    EXPECT_EQ(first->place, 1);
    EXPECT_DOUBLE_EQ(first->best, 20.0);
    // A worse time still gets an answer, and best holds the earlier 20.0, not the 25.0 just sent.
    const auto worse = s.store->post(race("ANA", 25.0), THU + 10);
    EXPECT_FALSE(worse->improved);
    EXPECT_DOUBLE_EQ(worse->best, 20.0);
    const auto better = s.store->post(race("ANA", 18.5), THU + 20);
    EXPECT_TRUE(better->improved);
    EXPECT_DOUBLE_EQ(better->best, 18.5);
    const auto rows = s.store->top(query("race", UtcPeriods::Period::ALL), THU + 30);
    ASSERT_EQ(rows->size(), 1u) << "one entry per name";
    EXPECT_DOUBLE_EQ((*rows)[0].value, 18.5);
}

TEST(ScoreStore, PlacesCountTheNamesAheadOnTheBoardTodayAndInTheCountry) {
    Store s;
    (void)s.store->post(race("BOB", 15.0, "DE"), THU - DAY);  // yesterday
    (void)s.store->post(race("CAT", 17.0, "RO"), THU + 60);
    (void)s.store->post(race("DAN", 12.0, "RO", "logs"), THU + 60);  // another board
    // Of the others on this board only BOB's 15.0 beats 16.0, so the place is 2. Today and in RO
    // there is only CAT with 17.0, which makes both of those places 1.
    const auto ana = s.store->post(race("ANA", 16.0, "RO"), THU + 120);
    ASSERT_TRUE(ana);
    EXPECT_EQ(ana->place, 2);
    EXPECT_EQ(ana->place_day, 1) << "BOB's time was yesterday";
    EXPECT_EQ(ana->place_cc, 1);
    const auto eve = s.store->post(race("EVE", 16.0), THU + 180);
    EXPECT_EQ(eve->place, 2) << "an equal time shares the place";
    EXPECT_EQ(eve->place_cc, 0) << "no country, no country place";
    const auto rows = s.store->top(query("race", UtcPeriods::Period::ALL), THU + 200);
    // CAT comes fourth in the list, after the two names that share second place.
    EXPECT_EQ(names(*rows), (std::vector<std::string>{"BOB", "ANA", "EVE", "CAT"})) << "ties in the order reached";
}

TEST(ScoreStore, PeriodsAndTheCountryFilterNarrowTheList) {
    Store s;
    (void)s.store->post(race("MONTH", 10.0, "RO"), THU - 29 * DAY);  // 2026-12-02
    (void)s.store->post(race("LASTMON", 9.0), THU - 31 * DAY);       // November
    (void)s.store->post(race("WEEK", 11.0, "DE"), THU - 3 * DAY);    // Monday
    (void)s.store->post(race("LASTWK", 8.0), THU - 3 * DAY - 1);     // Sunday night
    (void)s.store->post(race("TODAY", 12.0, "RO"), THU + 5);
    (void)s.store->post(race("WEEK", 30.0, "DE"), THU + 6);          // today, but worse than its week best
    using P = UtcPeriods::Period;
    struct Case {
        P period;
        const char* cc;
        std::vector<std::string> names;
    };
    // LASTWK was posted one second before Monday began, so it is missing from the week but still
    // in the month. LASTMON falls on 30 November and is left to ALL.
    const Case cases[] = {
        {P::ALL, "", {"LASTWK", "LASTMON", "MONTH", "WEEK", "TODAY"}},
        {P::MONTH, "", {"LASTWK", "MONTH", "WEEK", "TODAY"}},
        {P::WEEK, "", {"WEEK", "TODAY"}},
        {P::DAY, "", {"TODAY", "WEEK"}},
        {P::ALL, "RO", {"MONTH", "TODAY"}},
        {P::DAY, "DE", {"WEEK"}},
        {P::ALL, "FR", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(UtcPeriods::name(c.period)) + " " + c.cc);
        // One hour into the same day, so the periods are still those the posts were dated for.
        const auto rows = s.store->top(query("race", c.period, c.cc), THU + 3600);
        ASSERT_TRUE(rows);
        EXPECT_EQ(names(*rows), c.names);
    }
    // For today WEEK is listed with 30.0, although its 11.0 from Monday leads the week's list.
    const auto today = s.store->top(query("race", P::DAY), THU + 3600);
    EXPECT_DOUBLE_EQ((*today)[1].value, 30.0) << "a period shows its own best";
}

TEST(ScoreStore, BubbleBoardsRankMostPointsFirstAndListTen) {
    Store s;
    // The names get 100 to 1400 points, so P1 starts last and P14 first. There are 14 of them, to
    // go past the ten that a list shows.
    for (int i = 1; i <= 14; ++i) {
        const std::string name = "P" + std::to_string(i);
        (void)s.store->post(ScoreEntry{"bubble", BoardNames::Kind::BUBBLE, name, "", 100.0 * i}, THU + i);
    }
    // P1 goes from 100 to 5000 points and passes P14, so here a larger value must count as the
    // better one.
    const auto top = s.store->post(ScoreEntry{"bubble", BoardNames::Kind::BUBBLE, "P1", "", 5000.0}, THU + 100);
    EXPECT_TRUE(top->improved);
    EXPECT_EQ(top->place, 1);
    EXPECT_DOUBLE_EQ(top->best, 5000.0);
    const auto rows = s.store->top(query("bubble", UtcPeriods::Period::ALL), THU + 200);
    ASSERT_EQ(rows->size(), 10u);
    EXPECT_EQ((*rows)[0].name, "P1");
    EXPECT_EQ((*rows)[1].name, "P14");
}

TEST(ScoreStore, PruningKeepsEachNamesBestAndWhatThePeriodsShow) {
    Store s;
    (void)s.store->post(race("ANA", 10.0), THU - 60 * DAY);
    (void)s.store->post(race("ANA", 14.0), THU - 59 * DAY);  // neither best nor recent: goes
    (void)s.store->post(race("ANA", 13.0), THU - 2 * DAY);   // this week's best: stays
    (void)s.store->post(race("BOB", 11.0), THU - 50 * DAY);
    // Three of the four posts have a reason to stay: 10.0 is ANA's best, 13.0 falls on this week's
    // Tuesday, and 11.0 is BOB's one and only.
    EXPECT_EQ(s.store->prune(THU), 1);
    EXPECT_EQ(s.store->post_count(), 3);
    const auto week = s.store->top(query("race", UtcPeriods::Period::WEEK), THU);
    ASSERT_EQ(week->size(), 1u);
    EXPECT_DOUBLE_EQ((*week)[0].value, 13.0);
    // A second run at the same time finds nothing more to remove.
    EXPECT_EQ(s.store->prune(THU), 0);
}

TEST(ScoreStore, AFileThatCannotBeOpenedSaysWhy) {
    std::string why;
    // The parent folder doesn't exist, so the file can't be created either.
    EXPECT_FALSE(ScoreStore::open("/nonexistent-folder/x/scores.db", &why));
    EXPECT_FALSE(why.empty());
}

TEST(ScoreStore, ACountrysBestStaysWhenItsPostIsPruned) {
    Store s;
    (void)s.store->post(race("ANA", 12.0, "RO"), THU - 60 * DAY);
    (void)s.store->post(race("ANA", 10.0, "DE"), THU - 59 * DAY);  // the name's best, kept
    // The 12.0 goes because it is old and not ANA's best over all countries. The RO list must
    // still show it, so it can't be read from the remaining posts alone.
    EXPECT_EQ(s.store->prune(THU), 1);
    const auto ro = s.store->top(query("race", UtcPeriods::Period::ALL, "RO"), THU);
    ASSERT_EQ(ro->size(), 1u) << "the country's list still shows its best";
    EXPECT_DOUBLE_EQ((*ro)[0].value, 12.0);
}

TEST(ScoreStore, PruningGoesInBatchesAndSaysWhenMoreIsLeft) {
    Store s;
    // Five posts of one long-past day, one second apart, with 20.0 the best. That leaves four to
    // remove, one more than a batch of three.
    for (int i = 0; i < 5; ++i) (void)s.store->post(race("ANA", 20.0 + i), THU - 60 * DAY + i);
    EXPECT_EQ(s.store->prune(THU, 3), 3);
    EXPECT_TRUE(s.store->prune_unfinished());
    // Then the last old post, and the lists of that day, week and month.
    int more = 0;
    // A round may remove no post and still have work to do, so the loop asks prune_unfinished and
    // not the count; the limit of 20 ends it if that never turns false.
    for (int i = 0; i < 20 && s.store->prune_unfinished(); ++i) more += s.store->prune(THU, 3);
    EXPECT_FALSE(s.store->prune_unfinished());
    EXPECT_EQ(more, 1);
    // Three and then one of the five posts were removed, and the best one stays.
    EXPECT_EQ(s.store->post_count(), 1);
    const auto all = s.store->top(query("race", UtcPeriods::Period::ALL), THU);
    ASSERT_EQ(all->size(), 1u);
    EXPECT_DOUBLE_EQ((*all)[0].value, 20.0);
}

TEST(ScoreStore, AFileOfTheFirstLayoutIsFiledIntoTheBests) {
    server_test::TempDir dir;
    const std::string path = dir.path + "/scores.db";
    {
        // The first layout: posts only, ranked by scanning them.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        // In rank_key smaller is better: a race time is stored as it is, and points are negated,
        // as in 500.0 and -500.0. The number in the times is the value of THU.
        const char* sql =
            "CREATE TABLE posts (id INTEGER PRIMARY KEY, board TEXT NOT NULL, name TEXT NOT NULL, cc TEXT NOT NULL,"
            " value REAL NOT NULL, rank_key REAL NOT NULL, at INTEGER NOT NULL);"
            "CREATE INDEX posts_board_name ON posts (board, name, rank_key);"
            "INSERT INTO posts (board, name, cc, value, rank_key, at) VALUES"
            " ('race', 'ANA', 'RO', 14.0, 14.0, 1798675200 - 60 * 86400),"
            " ('race', 'ANA', 'RO', 13.0, 13.0, 1798675200 + 10),"
            " ('race', 'BOB', '', 12.0, 12.0, 1798675200 - 86400),"
            " ('bubble', 'CAT', '', 500.0, -500.0, 1798675200 + 20);";
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        // Closed before the store opens the same file.
        sqlite3_close(db);
    }
    std::string why;
    auto store = ScoreStore::open(path, &why);
    ASSERT_TRUE(store) << why;
    EXPECT_EQ(store->post_count(), 4) << "no post is lost";
    // ANA counts with 13.0, the better of the two old posts, and so comes after BOB's 12.0.
    EXPECT_EQ(names(*store->top(query("race", UtcPeriods::Period::ALL), THU + 60)), (std::vector<std::string>{"BOB", "ANA"}));
    EXPECT_EQ(names(*store->top(query("race", UtcPeriods::Period::DAY), THU + 60)), (std::vector<std::string>{"ANA"}));
    const auto bubble = store->top(query("bubble", UtcPeriods::Period::ALL), THU + 60);
    ASSERT_EQ(bubble->size(), 1u);
    EXPECT_DOUBLE_EQ((*bubble)[0].value, 500.0);
    // 12.5 lies between BOB's 12.0 and ANA's 13.0, hence place 2. BOB posted yesterday and has no
    // country, so EVE leads both today's list and the one for RO.
    const auto eve = store->post(race("EVE", 12.5, "RO"), THU + 100);
    EXPECT_EQ(eve->place, 2);
    EXPECT_EQ(eve->place_day, 1);
    EXPECT_EQ(eve->place_cc, 1) << "ANA's best in RO is 13.0";
    EXPECT_EQ(store->prune(THU + 100), 1) << "ANA's old 14.0 goes";
    // Closes the file, so that the next open has to read everything from disk.
    store.reset();
    auto again = ScoreStore::open(path, &why);
    ASSERT_TRUE(again) << why;
    // Four posts, one added and one pruned, make four again; opening the file a second time
    // neither loses nor repeats a post.
    EXPECT_EQ(again->post_count(), 4);
}
