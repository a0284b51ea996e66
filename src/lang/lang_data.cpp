/*
 * Parses the embedded texts into tables and finds them by code with a linear search. A source that
 * is repeated or does not parse costs only itself.
 */
#include "lang/lang_data.h"

#include <string>

#include "engine/core/log.h"

LangData LangData::from(std::span<const EmbeddedTable> sources) {
    LangData data;
    for (const EmbeddedTable& source : sources) {
        // Only accepted tables count here, so a readable table still gets in after a broken one
        // with the same code.
        if (data.table(source.code)) {
            zlog::warn("lang", strf("two tables for \"%.*s\"; keeping the first", static_cast<int>(source.code.size()),
                                    source.code.data()));
            continue;
        }
        LangTable::ParseError error;
        auto table = LangTable::parse(source.code, source.text, &error);
        if (!table) {
            zlog::warn("lang", strf("table \"%.*s\" line %d: %s; left out", static_cast<int>(source.code.size()),
                                    source.code.data(), error.line, error.reason.c_str()));
            continue;
        }
        data._tables.push_back(std::move(*table));
    }
    return data;
}

const LangTable* LangData::table(std::string_view code) const {
    for (const LangTable& t : _tables) {
        // The pointer leads into the vector and lasts only while that stays unchanged.
        if (t.code() == code) return &t;
    }
    return nullptr;
}
