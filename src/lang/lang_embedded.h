#pragma once

#include <span>
#include <string_view>

// One translation table as its file's text, built into the program.
struct EmbeddedTable {
    std::string_view code;
    std::string_view text;
};

// Every table file of src/lang/tables in table order; the source is generated at build time.
std::span<const EmbeddedTable> embedded_lang_tables();
