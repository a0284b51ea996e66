/*
 * Parses lines of the form "source" = "display" into a list of entries and an index from source
 * text to position, which find then uses. Within a line, the helpers move one shared position from
 * left to right. A single bad line rejects the whole table, and the caller gets its number and the
 * reason.
 */
#include "lang/lang_table.h"

namespace {

// Reads one quoted text at `pos`, leaving `pos` after the closing quote.
std::optional<std::string> read_quoted(std::string_view line, size_t& pos, std::string& reason) {
    if (pos >= line.size() || line[pos] != '"') {
        reason = "expected a quoted text";
        return std::nullopt;
    }
    std::string out;
    for (size_t i = pos + 1; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
            pos = i + 1;
            return out;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        // A backslash at the end of the line has nothing to escape, so the loop ends and the text
        // is reported as unterminated.
        if (++i >= line.size()) break;
        switch (line[i]) {
            case 'n': out += '\n'; break;
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            default: reason = "unknown escape"; return std::nullopt;
        }
    }
    reason = "unterminated quote";
    return std::nullopt;
}

void skip_blanks(std::string_view line, size_t& pos) {
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
}

bool is_blank(std::string_view line) { return line.find_first_not_of(" \t\r") == std::string_view::npos; }

}  // namespace

std::optional<LangTable> LangTable::parse(std::string_view code, std::string_view source, ParseError* error) {
    LangTable table;
    table._code = std::string(code);
    int line_no = 0;
    auto fail = [&](std::string reason) -> std::optional<LangTable> {
        if (error) *error = {line_no, std::move(reason)};
        return std::nullopt;
    };
    size_t start = 0;
    while (start < source.size()) {
        size_t end = source.find('\n', start);
        if (end == std::string_view::npos) end = source.size();
        std::string_view line = source.substr(start, end - start);
        // Without a final newline this lands past the end, which stops the loop.
        start = end + 1;
        ++line_no;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // The blank test must come first, as front() needs a non-empty line. A comment sign counts
        // only in the first column; an indented one fails as a missing quote.
        if (is_blank(line) || line.front() == '#') continue;

        std::string reason;
        size_t pos = 0;
        auto key = read_quoted(line, pos, reason);
        if (!key) return fail(reason);
        skip_blanks(line, pos);
        if (pos >= line.size() || line[pos] != '=') return fail("expected = after the source text");
        ++pos;
        skip_blanks(line, pos);
        auto text = read_quoted(line, pos, reason);
        if (!text) return fail(reason);
        skip_blanks(line, pos);
        if (pos != line.size()) return fail("text after the display text");
        if (table._index.contains(*key)) return fail("repeated source text");
        // The index must be filled first: the current size is the position the new entry will get,
        // and the next line moves the key away.
        table._index.emplace(*key, table._entries.size());
        table._entries.push_back({std::move(*key), std::move(*text)});
    }
    return table;
}

const std::string* LangTable::find(std::string_view key) const {
    const auto it = _index.find(key);
    return it == _index.end() ? nullptr : &_entries[it->second].text;
}
