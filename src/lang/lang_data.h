#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "lang/lang_embedded.h"
#include "lang/lang_table.h"

// `DATA`: the translation tables by language code, in table order, read once and never changed.
class LangData {
public:
    // The tables built into the program.
    static LangData built_in() { return from(embedded_lang_tables()); }
    // A table whose text does not read is logged and left out; the others stand.
    static LangData from(std::span<const EmbeddedTable> sources);

    const std::vector<LangTable>& tables() const { return _tables; }
    // Null for a code without a table.
    const LangTable* table(std::string_view code) const;

private:
    std::vector<LangTable> _tables;
};
