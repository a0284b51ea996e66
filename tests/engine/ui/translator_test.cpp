#include "engine/ui/translator.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// A table that may hold anything, as a damaged or careless translation would.
using Rows = std::map<std::string, std::string, std::less<>>;

class TableTranslator final : public Translator {
public:
    explicit TableTranslator(Rows rows) : _rows(std::move(rows)) {}
    std::string t(std::string_view text) const override {
        const auto it = _rows.find(text);
        return it == _rows.end() ? std::string(text) : it->second;
    }

private:
    Rows _rows;
};

}  // namespace

TEST(Trf, LooksTheTextUpFirstAndFillsTheTranslationByPosition) {
    const TableTranslator tr(Rows{
        {"LOCUL %d  +%d p", "%dº LUGAR  +%d pts"},
        {"%s castiga!", "%s gewinnt!"},
        {"RECORD NOU: %.1f s!", "NEW RECORD: %.1f s!"},
    });
    EXPECT_EQ(trf(tr, "LOCUL %d  +%d p", 2, 15), "2º LUGAR  +15 pts");
    EXPECT_EQ(trf(tr, "%s castiga!", std::string("Ana")), "Ana gewinnt!");
    EXPECT_EQ(trf(tr, "RECORD NOU: %.1f s!", 41.25), "NEW RECORD: 41.2 s!");
    // A text without an entry is filled as it is written.
    EXPECT_EQ(trf(tr, "Runda %d/%d", 1, 3), "Runda 1/3");
    EXPECT_EQ(trf(PASS_THROUGH_TRANSLATOR, "Loc %d/%d", size_t{4}, 8u), "Loc 4/8");
}

TEST(Trf, ATranslationWithMorePlaceholdersThanValuesReadsNothingMissing) {
    struct Case {
        const char* key;
        const char* text;
        const char* expected;
    };
    // Each key is filled with the number 7 and nothing else.
    const Case cases[] = {
        {"Loc %d", "%s %s %d %n", "7 %s %d %n"},
        {"Mai sunt %d s", "%.1f s, %d left, %s", "7.0 s, %d left, %s"},
        {"SOSIT #%d", "100% #%d", "100% #7"},
        {"Numeri... %d", "Numeri...", "Numeri..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const TableTranslator tr(Rows{{c.key, c.text}});
        EXPECT_EQ(trf(tr, c.key, 7), c.expected);
    }
}
