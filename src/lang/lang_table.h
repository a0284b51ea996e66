#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One language's translation table: source texts (keys) to display texts, in file order.
//
// The file is UTF-8, one pair a line:  "source text" = "display text"
// Inside the quotes \n is a line break, \" a quote and \\ a backslash; every other character,
// spaces included, stands for itself. Blank lines and lines starting with # are skipped.
class LangTable {
public:
    struct Entry {
        std::string key;
        std::string text;
    };
    struct ParseError {
        int line = 0;
        std::string reason;
    };

    // The whole file or nothing: a malformed line or a repeated key refuses the table.
    [[nodiscard]] static std::optional<LangTable> parse(std::string_view code, std::string_view source,
                                                        ParseError* error = nullptr);

    const std::string& code() const { return _code; }
    const std::vector<Entry>& entries() const { return _entries; }
    size_t size() const { return _entries.size(); }
    // The display text of a key; null when the table lacks it.
    const std::string* find(std::string_view key) const;

private:
    std::string _code;
    std::vector<Entry> _entries;
    std::map<std::string, size_t, std::less<>> _index;
};
