/*
 * Loads each .h and .cpp under a root into memory once, pairs its text with a masked copy of equal
 * length, and answers lookups by plain text search, without a real C++ parser. Structure such as
 * calls, brackets and commas is searched for in the mask, where quoted or commented text cannot
 * mislead it, and the same offset in the original then yields the literal's text. `Scanner::scan`
 * goes through the files, finds the lookup calls, takes the literals in their argument, and sends
 * names, indexed arrays and getters to helpers that search outward through quoted includes. The
 * helpers append to one shared result vector, and the loaded files stay unchanged after
 * construction.
 */
#pragma once

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

// Finds the source texts that the game's code looks up, by reading the sources under a folder
// (every .h and .cpp at any depth, so files may move between folders). The lookup forms:
//  - a call of `tr`, `Lang::t`, `_legend` (the HUD's legend helper) or a translator's member `t`
//    (`tr.t(...)`, `_tr->t(...)`) whose first argument holds string literals, or of `trf` whose
//    second does, also as the branches of `?:` and as joined literals;
//  - such a call whose argument is a name: the literals assigned to that name in the same file
//    (`text = "..."`), and, for a field (`row.message`), that field's column in every table of
//    rows of the struct that declares it, found in the file or the nearest file it includes;
//  - such a call whose argument indexes an array (`TEAM_PREF[i]`), or calls a one-line getter
//    that returns an indexed array (`Themes::title(v)`): every literal of the array's
//    initializer, found the same way.
namespace source_keys {

// The place is that of the literal, not of the call that led to it: for a text found through a
// table or an array, it may lie in an included file. The same literal reached through two calls is
// reported twice.
struct Found {
    std::string file;  // relative to the scanned folder
    int line = 0;
    // The text as the program would see it: escapes resolved and adjacent literals joined.
    std::string text;
};

namespace detail {

inline bool ident_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Both strings have the same length and the same line breaks, so an offset found in one can be
// used in the other. Code that changes either has to keep this, since callers switch between them
// without converting.
struct Source {
    std::string code;  // as written
    std::string mask;  // comments and literal contents blanked; quotes kept
};

// Blanks comments and the insides of string and character literals, keeping every offset.
inline std::string make_mask(const std::string& code) {
    std::string m = code;
    size_t i = 0;
    const size_t n = code.size();
    // Newlines survive even inside block comments and raw strings, so the mask keeps the line
    // structure of the code. The bound on `n` matters because an escape at the very end of a file
    // can push `k` past it.
    auto blank = [&](size_t from, size_t to) {
        for (size_t k = from; k < to && k < n; ++k) {
            if (m[k] != '\n') m[k] = ' ';
        }
    };
    while (i < n) {
        const char c = code[i];
        if (c == '/' && i + 1 < n && code[i + 1] == '/') {
            const size_t end = code.find('\n', i);
            blank(i, end == std::string::npos ? n : end);
            i = end == std::string::npos ? n : end;
        } else if (c == '/' && i + 1 < n && code[i + 1] == '*') {
            const size_t end = code.find("*/", i + 2);
            const size_t stop = end == std::string::npos ? n : end + 2;
            blank(i, stop);
            i = stop;
        } else if (c == '"' && i > 0 && code[i - 1] == 'R') {
            // The text between the quote and the parenthesis is the raw string's delimiter, and it
            // is part of what closes it: for `R"x(ab)x"` the closing text is `)x"`. An inner quote
            // or backslash therefore ends nothing. Blanking from `i + 1` to `stop - 1` leaves just
            // the two outer quotes.
            const size_t open = code.find('(', i);
            if (open == std::string::npos) break;
            const std::string close = ")" + code.substr(i + 1, open - i - 1) + "\"";
            const size_t end = code.find(close, open);
            const size_t stop = end == std::string::npos ? n : end + close.size();
            blank(i + 1, stop - 1);
            i = stop;
        } else if (c == '"' || (c == '\'' && !(i > 0 && ident_char(code[i - 1])))) {
            // An apostrophe after a letter, digit or underscore does not get here, so the
            // separator in `1'000` opens no literal. A backslash skips two characters, which keeps
            // `\"` from ending the string. A literal left open stops at the end of its line, so
            // one stray quote cannot blank the rest of the file.
            size_t k = i + 1;
            while (k < n && code[k] != c && code[k] != '\n') k += code[k] == '\\' ? 2 : 1;
            blank(i + 1, k);
            i = k + 1;
        } else {
            ++i;
        }
    }
    return m;
}

// The string literal that opens at `pos` (a quote), with the literals that directly follow it.
inline std::optional<std::string> read_literal(const Source& s, size_t& pos) {
    // On return `pos` is just past the last closing quote that was read. Loops that scan on set
    // their index to `pos - 1`, so that their own increment lands on `pos`. When `pos` is not at a
    // quote, nothing is read, `pos` stays put and the result is empty.
    std::string out;
    bool any = false;
    while (pos < s.code.size() && s.code[pos] == '"') {
        size_t k = pos + 1;
        while (k < s.code.size() && s.code[k] != '"') {
            char c = s.code[k];
            if (c != '\\') {
                out += c;
                ++k;
                continue;
            }
            const char e = k + 1 < s.code.size() ? s.code[k + 1] : '\0';
            k += 2;
            if (e == 'n') out += '\n';
            else if (e == 't') out += '\t';
            else if (e == 'x') {
                // Takes as many hex digits as follow, as C++ does: `\x41` gives 4 * 16 + 1 = 65,
                // the byte for `A`. A character written as several such escapes is rebuilt byte by
                // byte.
                int v = 0;
                while (k < s.code.size() && std::isxdigit(static_cast<unsigned char>(s.code[k]))) {
                    v = v * 16 + std::stoi(std::string(1, s.code[k]), nullptr, 16);
                    ++k;
                }
                out += static_cast<char>(v);
            } else {
                // Quotes and backslashes stand for themselves once the backslash before them is
                // dropped.
                out += e;
            }
        }
        any = true;
        pos = k + 1;
        // The gap is measured in the mask, where comments are already spaces, so literals joined
        // across lines with a comment between them still count as one text. If no quote follows,
        // `pos` stays right after the closing quote instead of moving over the gap.
        size_t next = pos;
        while (next < s.mask.size() && std::isspace(static_cast<unsigned char>(s.mask[next]))) ++next;
        if (next < s.mask.size() && s.mask[next] == '"') pos = next;
    }
    if (!any) return std::nullopt;
    return out;
}

// Lines count from 1, and a newline belongs to the line it ends.
inline int line_of(const std::string& code, size_t pos) {
    return 1 + static_cast<int>(std::count(code.begin(), code.begin() + static_cast<long>(pos), '\n'));
}

// From just after an opening bracket: the end of the first argument (a top-level comma or the
// closing bracket).
inline size_t argument_end(const std::string& mask, size_t pos) {
    // Expects a mask, so that brackets and commas inside literals do not count. For `f(a, b), c)`
    // the comma inside `f(...)` is at depth 1 and is passed over, and the result is the comma
    // before `c`. Without any end the result is the mask's size, which callers compare against
    // before they read the character there.
    int depth = 0;
    for (size_t i = pos; i < mask.size(); ++i) {
        const char c = mask[i];
        if (c == '(' || c == '{' || c == '[') ++depth;
        if (c == ')' || c == '}' || c == ']') {
            if (depth == 0) return i;
            --depth;
        }
        if (c == ',' && depth == 0) return i;
    }
    return mask.size();
}

inline std::string trim(std::string_view t) {
    const size_t a = t.find_first_not_of(" \t\n\r");
    if (a == std::string_view::npos) return {};
    const size_t b = t.find_last_not_of(" \t\n\r");
    return std::string(t.substr(a, b - a + 1));
}

// "row.message", "*word", "HINT" -> the last name; "" for anything else.
inline std::string name_of_operand(const std::string& operand) {
    std::string t = trim(operand);
    if (!t.empty() && t.front() == '*') t.erase(0, 1);
    std::string last;
    size_t i = 0;
    while (i < t.size()) {
        // A part may not start with a digit, which rules out numbers such as `42`. A masked
        // literal fails here too because of its quote, so literals are not mistaken for names.
        if (!ident_char(t[i]) || std::isdigit(static_cast<unsigned char>(t[i]))) return {};
        size_t j = i;
        while (j < t.size() && ident_char(t[j])) ++j;
        // For `row.message` the first pass stores `row` and steps over the dot; the second stores
        // `message`, reaches the end and returns it. A trailing separator leaves the loop without
        // a name and gives "".
        last = t.substr(i, j - i);
        if (j == t.size()) return last;
        if (t.compare(j, 1, ".") == 0) i = j + 1;
        else if (t.compare(j, 2, "->") == 0 || t.compare(j, 2, "::") == 0) i = j + 2;
        else return {};
    }
    return {};
}

// "TEAM_PREF[i]", "ns::NAMES[at(i)]" -> the indexed name; "" for anything else.
inline std::string indexed_name(const std::string& operand) {
    const std::string t = trim(operand);
    const size_t open = t.find('[');
    // The closing bracket has to be the last character, so `NAMES[i].size()` is refused. An empty
    // operand is caught by the first test, before `back()` is called on it.
    if (open == std::string::npos || open == 0 || t.back() != ']') return {};
    const std::string head = t.substr(0, open);
    const size_t colon = head.rfind("::");
    const std::string name = colon == std::string::npos ? head : head.substr(colon + 2);
    if (name.empty() || !std::all_of(name.begin(), name.end(), ident_char)) return {};
    return name;
}

// "Themes::title(v)", "name_of(i)" -> the called name; "" for anything else.
inline std::string called_name(const std::string& operand) {
    const std::string t = trim(operand);
    const size_t open = t.find('(');
    if (open == std::string::npos || open == 0 || t.back() != ')') return {};
    const std::string head = t.substr(0, open);
    const size_t colon = head.rfind("::");
    const std::string name = colon == std::string::npos ? head : head.substr(colon + 2);
    // What remains after the last `::` must be a plain identifier. `Themes::title(v)` gives
    // `title`, while `row.title(v)` keeps its dot and is refused, so calls on objects are not
    // followed.
    if (name.empty() || !std::all_of(name.begin(), name.end(), ident_char)) return {};
    return name;
}

// A parameter list ("std::string_view text") rather than a call's argument.
inline bool looks_like_declaration(const std::string& arg) {
    const std::string t = trim(arg);
    // Quotes are kept in the mask, so an argument holding a literal is recognised as a call at
    // once.
    if (t.empty() || t.find('"') != std::string::npos) return false;
    bool space = false;
    for (char c : t) {
        if (c == ' ') space = true;
        else if (!ident_char(c) && c != ':' && c != '<' && c != '>' && c != '&' && c != '*') return false;
    }
    // A type followed by a name needs a space between them, while a lone name such as `text` has
    // none and stays a call's argument. Characters such as `.`, `?` or `(` have already ruled out
    // a declaration above.
    return space;
}

// Splits `a ? b : c` into its operands (a "::" is no split).
inline std::vector<std::string> operands(const std::string& arg) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t i = 0; i < arg.size(); ++i) {
        // A colon with another colon on either side belongs to `::`. For `on ? ns::A : B` the
        // pieces are `on `, ` ns::A ` and ` B`; the condition is returned as an operand as well,
        // and chained conditionals come out as one flat list.
        const bool colon = arg[i] == ':' && !(i + 1 < arg.size() && arg[i + 1] == ':') && !(i > 0 && arg[i - 1] == ':');
        if (arg[i] == '?' || colon) {
            out.push_back(arg.substr(start, i - start));
            start = i + 1;
        }
    }
    out.push_back(arg.substr(start));
    return out;
}

}  // namespace detail

class Scanner {
public:
    explicit Scanner(const std::filesystem::path& root) {
        namespace fs = std::filesystem;
        std::error_code ec;
        // The error code ends the walk instead of throwing, both when the root cannot be opened
        // and when a step fails, so a wrong root gives an empty scanner.
        for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
            const fs::path& p = it->path();
            if (!it->is_regular_file() || (p.extension() != ".h" && p.extension() != ".cpp")) continue;
            // Binary mode keeps the bytes as they are on disk, with no line-ending conversion.
            std::ifstream in(p, std::ios::binary);
            std::stringstream buf;
            buf << in.rdbuf();
            detail::Source s;
            s.code = buf.str();
            s.mask = detail::make_mask(s.code);
            // The key is the path from the root with forward slashes, such as `ui/menu.h`. Include
            // texts are compared with these keys exactly, so an include is followed only when it
            // is written relative to the root.
            _files.emplace(fs::relative(p, root).generic_string(), std::move(s));
        }
    }

    // Lets a caller tell a scan that found no texts from one that had no files to read.
    size_t file_count() const { return _files.size(); }

    std::vector<Found> scan() const {
        // Results come in the order of the file paths; within a file they are grouped by call
        // form, then follow the position of the call.
        std::vector<Found> out;
        for (const auto& [file, s] : _files) _scan_file(file, s, out);
        return out;
    }

private:
    void _scan_file(const std::string& file, const detail::Source& s, std::vector<Found>& out) const {
        // "t" is the translator's member call (`tr.t(...)`, `_tr->t(...)`); the others are free calls
        // ("_t" and "_tr" are screens' own lookup helpers).
        static const std::vector<std::string> FORMS = {"Lang::t", "trf", "tr", "_legend", "_t", "_tr", "t"};
        for (const std::string& form : FORMS) {
            for (size_t at = s.mask.find(form); at != std::string::npos; at = s.mask.find(form, at + 1)) {
                // The character before the match decides whether the form stands alone. `t` counts
                // only after `.` or `->`; the others must not be preceded by these, by an
                // identifier character or by a colon. This keeps `tr` from matching inside `_tr`,
                // and leaves `Lang::t` to its own form instead of counting it again as `t`.
                const char before = at > 0 ? s.mask[at - 1] : ' ';
                const bool member = before == '.' || (before == '>' && at > 1 && s.mask[at - 2] == '-');
                if (form == "t" ? !member : (detail::ident_char(before) || member || before == ':')) continue;
                if (form == "t" && at + 1 < s.mask.size() && detail::ident_char(s.mask[at + 1])) continue;
                size_t open = at + form.size();
                while (open < s.mask.size() && s.mask[open] == ' ') ++open;
                // The bracket also separates forms that begin alike: in `trf(` the form `tr` is
                // followed by `f` and is dropped here.
                if (open >= s.mask.size() || s.mask[open] != '(') continue;
                // `trf` takes the translator first and the text second.
                if (form == "trf") {
                    // Moves `open` from the bracket to the comma after the first argument, so the
                    // code below can treat the second argument just as it treats the first one of
                    // the other forms. In `trf(lang, "Hi {}", n)` the range then runs from that
                    // comma to the one before `n`.
                    open = detail::argument_end(s.mask, open + 1);
                    if (open >= s.mask.size() || s.mask[open] != ',') continue;
                }
                const size_t end = detail::argument_end(s.mask, open + 1);
                const std::string arg_mask = s.mask.substr(open + 1, end - open - 1);
                if (detail::looks_like_declaration(arg_mask)) continue;
                // Takes the literals at any depth of the argument, so `tr(on ? "On" : "Off")`
                // reports both. Looking for quotes in the mask leaves out escaped ones and the one
                // inside a character literal.
                for (size_t q = open + 1; q < end; ++q) {
                    if (s.mask[q] != '"') continue;
                    size_t pos = q;
                    const int line = detail::line_of(s.code, q);
                    if (auto text = detail::read_literal(s, pos)) out.push_back({file, line, *text});
                    q = pos - 1;
                }
                // These operands are cut from the mask, so a `?` or a colon inside a text does not
                // split it. An operand takes at most one of the three routes, as a name, an
                // indexed array and a call have different shapes.
                for (const std::string& op : detail::operands(arg_mask)) {
                    const std::string name = detail::name_of_operand(op);
                    if (!name.empty()) _by_name(file, s, name, out);
                    _indexed(file, op, out);
                    const std::string getter = detail::called_name(op);
                    if (!getter.empty()) _through_getter(file, getter, out);
                }
            }
        }
    }

    // Literals assigned to `name` in the file, then the rows of the nearest struct field `name`.
    void _by_name(const std::string& file, const detail::Source& s, const std::string& name,
                  std::vector<Found>& out) const {
        for (size_t at = s.mask.find(name); at != std::string::npos; at = s.mask.find(name, at + 1)) {
            if (at > 0 && detail::ident_char(s.mask[at - 1])) continue;
            size_t k = at + name.size();
            if (k < s.mask.size() && detail::ident_char(s.mask[k])) continue;
            while (k < s.mask.size() && std::isspace(static_cast<unsigned char>(s.mask[k]))) ++k;
            // A single `=` is required, so a comparison such as `text == "a"` is not taken for an
            // assignment. The literal has to come directly after it. A field assignment such as
            // `row.text = "a"` counts too, as only identifier characters are refused before the
            // name.
            if (k >= s.mask.size() || s.mask[k] != '=' || (k + 1 < s.mask.size() && s.mask[k + 1] == '=')) continue;
            ++k;
            while (k < s.mask.size() && std::isspace(static_cast<unsigned char>(s.mask[k]))) ++k;
            if (k >= s.mask.size() || s.mask[k] != '"') continue;
            const int line = detail::line_of(s.code, k);
            if (auto text = detail::read_literal(s, k)) out.push_back({file, line, *text});
        }
        // Breadth first over the includes: the nearest files that declare the field win.
        std::vector<std::string> level = {file};
        std::set<std::string> seen = {file};
        // The files of all levels visited so far. A table may stand in the calling file while its
        // struct is declared in a header, so once the struct is found, rows are searched for in
        // all of these and not just where it was declared.
        std::vector<std::string> visible;
        while (!level.empty()) {
            visible.insert(visible.end(), level.begin(), level.end());
            std::vector<std::pair<std::string, size_t>> structs;
            for (const std::string& f : level) _structs_with_field(_files.at(f), name, structs);
            if (!structs.empty()) {
                for (const auto& [type, column] : structs) {
                    for (const std::string& f : visible) _rows(f, _files.at(f), type, column, out);
                }
                // The search ends with the first level that declares the field, even if no table
                // was found, so a field of the same name further away adds nothing.
                return;
            }
            std::vector<std::string> next;
            for (const std::string& f : level) {
                for (const std::string& inc : _includes(_files.at(f))) {
                    // `seen` stops circular includes from looping forever and a header included
                    // twice from being read twice. The `contains` test keeps out headers that were
                    // not loaded, for which `_files.at` would throw.
                    if (_files.contains(inc) && seen.insert(inc).second) next.push_back(inc);
                }
            }
            level = std::move(next);
        }
    }

    void _indexed(const std::string& file, const std::string& operand, std::vector<Found>& out) const {
        const std::string list = detail::indexed_name(operand);
        if (!list.empty()) _array(file, list, out);
    }

    // A getter whose whole body returns one indexed array (`{ return NAMES[at(v)]; }`), in the
    // file or the nearest file it includes: that array's literals.
    void _through_getter(const std::string& file, const std::string& name, std::vector<Found>& out) const {
        std::vector<std::string> level = {file};
        std::set<std::string> seen = {file};
        while (!level.empty()) {
            for (const std::string& f : level) {
                const std::string returned = _getter_result(_files.at(f), name);
                // The array is looked up from the file that holds the getter, since the caller
                // need not include the array itself. The first definition found ends the search,
                // even when what it returns is not an indexed array.
                if (!returned.empty()) return _indexed(f, returned, out);
            }
            std::vector<std::string> next;
            for (const std::string& f : level) {
                for (const std::string& inc : _includes(_files.at(f))) {
                    if (_files.contains(inc) && seen.insert(inc).second) next.push_back(inc);
                }
            }
            level = std::move(next);
        }
    }

    // The expression a one-line definition of `name` returns; "" when the file defines none.
    static std::string _getter_result(const detail::Source& s, const std::string& name) {
        for (size_t at = s.mask.find(name + "("); at != std::string::npos; at = s.mask.find(name + "(", at + 1)) {
            if (at > 0 && (detail::ident_char(s.mask[at - 1]) || s.mask[at - 1] == '.' || s.mask[at - 1] == '>')) {
                continue;
            }
            const size_t close = detail::argument_end(s.mask, at + name.size() + 1);
            // A comma here means a second parameter, so only getters with at most one parameter
            // are accepted.
            if (close >= s.mask.size() || s.mask[close] != ')') continue;
            // Whichever comes first tells a definition from a declaration or a call statement.
            // Words such as `const` or `noexcept` before the brace are stepped over.
            const size_t brace = s.mask.find_first_of("{;", close);
            if (brace == std::string::npos || s.mask[brace] != '{') continue;
            const size_t end = s.mask.find('}', brace);
            if (end == std::string::npos) continue;
            const std::string body = detail::trim(s.mask.substr(brace + 1, end - brace - 1));
            if (!body.starts_with("return ") || !body.ends_with(";")) continue;
            if (body.find(';') != body.size() - 1) continue;
            // Drops the 7 characters of `return ` and the final semicolon. `return NAMES[at(v)];`
            // has 20 characters, so 12 are kept from position 7: `NAMES[at(v)]`.
            return body.substr(7, body.size() - 8);
        }
        return {};
    }

    // Every literal of the initializer of the array `name`, in the file or the nearest file it
    // includes that defines it.
    void _array(const std::string& file, const std::string& name, std::vector<Found>& out) const {
        std::vector<std::string> level = {file};
        std::set<std::string> seen = {file};
        while (!level.empty()) {
            bool defined = false;
            // The call stands before `||` so that it runs for each file of the level; the other
            // way round, the first hit would skip the remaining files.
            for (const std::string& f : level) defined = _array_rows(f, _files.at(f), name, out) || defined;
            if (defined) return;
            std::vector<std::string> next;
            for (const std::string& f : level) {
                for (const std::string& inc : _includes(_files.at(f))) {
                    if (_files.contains(inc) && seen.insert(inc).second) next.push_back(inc);
                }
            }
            level = std::move(next);
        }
    }

    static bool _array_rows(const std::string& file, const detail::Source& s, const std::string& name,
                            std::vector<Found>& out) {
        bool defined = false;
        for (size_t at = s.mask.find(name); at != std::string::npos; at = s.mask.find(name, at + 1)) {
            if (at > 0 && detail::ident_char(s.mask[at - 1])) continue;
            size_t k = at + name.size();
            if (k < s.mask.size() && detail::ident_char(s.mask[k])) continue;
            // A C array's bound: `NAMES[] = {` or `NAMES[3]{`.
            if (k < s.mask.size() && s.mask[k] == '[') {
                const size_t close = s.mask.find(']', k);
                if (close == std::string::npos) continue;
                // A use such as `NAMES[i]` passes this step as well, but is dropped below unless a
                // brace follows.
                k = close + 1;
            }
            while (k < s.mask.size() && std::isspace(static_cast<unsigned char>(s.mask[k]))) ++k;
            if (k < s.mask.size() && s.mask[k] == '=') ++k;
            while (k < s.mask.size() && std::isspace(static_cast<unsigned char>(s.mask[k]))) ++k;
            if (k >= s.mask.size() || s.mask[k] != '{') continue;
            // Set once an initializer is found, even one without literals, because the search
            // through the includes has to stop at the array's definition either way.
            defined = true;
            int depth = 0;
            for (size_t i = k; i < s.mask.size(); ++i) {
                const char c = s.mask[i];
                if (c == '{') ++depth;
                // The opening brace raises the depth to 1, so the loop ends at its partner. Inner
                // braces, as in `{{"A", "B"}}`, only add depth, and the literals of all levels are
                // taken.
                if (c == '}' && --depth == 0) break;
                if (c != '"') continue;
                const int line = detail::line_of(s.code, i);
                size_t pos = i;
                if (auto text = detail::read_literal(s, pos)) out.push_back({file, line, *text});
                i = pos - 1;
            }
        }
        return defined;
    }

    std::vector<std::string> _includes(const detail::Source& s) const {
        std::vector<std::string> out;
        for (size_t at = s.mask.find("#include"); at != std::string::npos; at = s.mask.find("#include", at + 1)) {
            // The directive is found in the mask, so one that is commented out is ignored, but the
            // path has to be read from the code because the mask has blanked it. For `#include
            // <map>` the next quote lies beyond the end of the line and is refused. On a last line
            // without a newline `eol` is `npos`, the largest value, so the comparisons still hold.
            const size_t q = s.code.find('"', at);
            const size_t eol = s.code.find('\n', at);
            if (q == std::string::npos || q > eol) continue;
            const size_t q2 = s.code.find('"', q + 1);
            if (q2 != std::string::npos && q2 < eol) out.push_back(s.code.substr(q + 1, q2 - q - 1));
        }
        return out;
    }

    // Every `struct T { ... }` of the file with a text field `name`, and the field's column.
    static void _structs_with_field(const detail::Source& s, const std::string& name,
                                    std::vector<std::pair<std::string, size_t>>& out) {
        for (size_t at = s.mask.find("struct "); at != std::string::npos; at = s.mask.find("struct ", at + 1)) {
            if (at > 0 && detail::ident_char(s.mask[at - 1])) continue;
            size_t k = at + 7;
            const size_t name_start = k;
            while (k < s.mask.size() && detail::ident_char(s.mask[k])) ++k;
            const std::string type = s.mask.substr(name_start, k - name_start);
            while (k < s.mask.size() && std::isspace(static_cast<unsigned char>(s.mask[k]))) ++k;
            // A forward declaration, or a struct with a base list, has no brace right after its
            // name and is passed over.
            if (type.empty() || k >= s.mask.size() || s.mask[k] != '{') continue;
            int depth = 0;
            size_t decl_start = k + 1;
            size_t column = 0;
            for (size_t i = k; i < s.mask.size(); ++i) {
                const char c = s.mask[i];
                if (c == '{' || c == '(') ++depth;
                if (c == '}' || c == ')') {
                    if (--depth == 0) break;
                }
                // Only semicolons directly in the struct's body end a member; those inside a
                // method's body are deeper.
                if (c != ';' || depth != 1) continue;
                const std::string decl = detail::trim(s.mask.substr(decl_start, i - decl_start));
                decl_start = i + 1;
                // These take no place in a row's braces, so they must not advance `column`, or the
                // cells after them would be read one too far to the right.
                if (decl.empty() || decl.find('(') != std::string::npos || decl.starts_with("static") ||
                    decl.starts_with("using") || decl.starts_with("enum") || decl.starts_with("struct")) {
                    continue;
                }
                // Cuts off a default value, then splits at the last space, `*` or `&`: `const
                // char* label = ""` gives the type `const char* ` and the name `label`.
                std::string field = decl.substr(0, decl.find_first_of("={"));
                field = detail::trim(field);
                const size_t cut = field.find_last_of(" *&");
                const std::string field_name = cut == std::string::npos ? field : field.substr(cut + 1);
                const std::string field_type = cut == std::string::npos ? "" : field.substr(0, cut + 1);
                const bool text = field_type.find("string") != std::string::npos || field_type.find("char") != std::string::npos;
                if (field_name == name && text) out.emplace_back(type, column);
                // Members of other types count as well, since the column is a position in the row:
                // in `struct Row { int id; std::string message; };` the field `message` has column
                // 1.
                ++column;
            }
        }
    }

    // The literals in column `column` of every table of rows of `type` in the file.
    static void _rows(const std::string& file, const detail::Source& s, const std::string& type, size_t column,
                      std::vector<Found>& out) {
        // The first two forms match a type given as a template argument, as in `std::array<Row,
        // 2>`, the last a type followed by a space. Only the last needs the check on its left
        // side, or `Row ` would match inside `BigRow `.
        for (const std::string& opener : {"<" + type + ",", "<" + type + " ,", type + " "}) {
            for (size_t at = s.mask.find(opener); at != std::string::npos; at = s.mask.find(opener, at + 1)) {
                if (opener.front() != '<' && at > 0 && detail::ident_char(s.mask[at - 1])) continue;
                const size_t eq = s.mask.find('=', at);
                const size_t semi = s.mask.find(';', at);
                // A semicolon before the `=` means that the `=` belongs to a later statement.
                if (eq == std::string::npos || (semi != std::string::npos && semi < eq)) continue;
                size_t k = eq + 1;
                while (k < s.mask.size() && std::isspace(static_cast<unsigned char>(s.mask[k]))) ++k;
                if (k >= s.mask.size() || s.mask[k] != '{') continue;
                size_t inner = k + 1;
                while (inner < s.mask.size() && std::isspace(static_cast<unsigned char>(s.mask[inner]))) ++inner;
                // In `= {{ {1, "A"}, {2, "B"} }}` the second brace holds the rows, so it becomes
                // the body. In `= { Row{1, "A"} }` something else comes first, and the outer brace
                // is used.
                const size_t body = inner < s.mask.size() && s.mask[inner] == '{' ? inner : k;
                _row_cells(file, s, body, column, out);
            }
        }
    }

    // `body` is the brace that holds the rows, each row a braced list of cells.
    static void _row_cells(const std::string& file, const detail::Source& s, size_t body, size_t column,
                           std::vector<Found>& out) {
        // Depth 1 is the table and depth 2 a row, so commas between rows or inside a nested value
        // do not count as cell ends. For `{ {1, "A"}, {2, "B"} }` and column 1, the comma after
        // `1` starts cell 1, the row's closing brace ends it and `A` is reported; the next row
        // starts again at cell 0.
        int depth = 0;
        size_t cell = 0;
        size_t cell_start = 0;
        for (size_t i = body; i < s.mask.size(); ++i) {
            const char c = s.mask[i];
            if (c == '{' || c == '(') {
                ++depth;
                if (depth == 2 && c == '{') {
                    cell = 0;
                    cell_start = i + 1;
                }
                continue;
            }
            // Tested before the depth is lowered further down, because a row's last cell is ended
            // by its closing brace, not by a comma.
            const bool ends_cell = (c == ',' && depth == 2) || ((c == '}' || c == ')') && depth == 2);
            if (ends_cell && cell == column) {
                size_t q = cell_start;
                while (q < i && std::isspace(static_cast<unsigned char>(s.mask[q]))) ++q;
                // The literal has to open the cell; a cell that starts with anything else, or a
                // row too short to have this column, adds nothing. Reading moves `q` and not `i`,
                // which can go on through the literal since its contents are blank in the mask.
                if (q < i && s.mask[q] == '"') {
                    const int line = detail::line_of(s.code, q);
                    if (auto text = detail::read_literal(s, q)) out.push_back({file, line, *text});
                }
            }
            if (c == ',' && depth == 2) {
                ++cell;
                cell_start = i + 1;
            }
            if (c == '}' || c == ')') {
                if (--depth == 0) return;
            }
        }
    }

    // Filled by the constructor alone. The ordered map gives a scan the same order on each run,
    // whatever order the folder was walked in.
    std::map<std::string, detail::Source> _files;
};

}  // namespace source_keys
