/*
 * Holds an INI file as ordered sections of typed entries and turns it to text and back. `load`
 * hands the file's text to `parse`, which decodes each value; `save` writes what `serialize`
 * encodes through an atomic replace. Lookups go through two indexes, section name then key, that
 * answer with positions in `_sections` and `entries`, so a change to those lists must be matched
 * in its index. A value that cannot be decoded stays as raw text: it counts as present, the
 * getters give their fallback for it, and a save writes it back. Comment lines are not kept.
 */
#include "engine/files/ini_file.h"

#include "engine/files/atomic_file.h"
#include "engine/files/text_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// Cuts '\r' as well, so files with CRLF line ends read the same; '\n' needs no case because
// `parse` has already split on it.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Line breaks are escaped because an entry must stay on one line. `unquote` undoes exactly these
// five escapes, so a new one needs a case in both.
std::string quote(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default: out += c;
        }
    }
    return out + "\"";
}

std::optional<std::string> unquote(std::string_view s) {
    if (s.size() < 2 || s.front() != '"' || s.back() != '"') return std::nullopt;
    std::string out;
    for (size_t i = 1; i + 1 < s.size(); ++i) {
        char c = s[i];
        if (c == '\\') {
            // The backslash stands right before the last quote, as in "a\", so that quote is
            // escaped and nothing closes the text.
            if (i + 2 >= s.size()) return std::nullopt;
            const char e = s[++i];
            switch (e) {
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                default: return std::nullopt;
            }
        } else if (c == '"') {
            return std::nullopt;
        } else {
            out += c;
        }
    }
    return out;
}

// The whole of `s` as one number, or none.
template <class T>
std::optional<T> parse_number(std::string_view s) {
    T v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The number must fill the text: "12abc" stops at 'a' and is refused, as is a value too large
    // for T.
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return v;
}

// Length of the quoted text at the start of `s`, closing quote included; 0 when it has none.
size_t quoted_length(std::string_view s) {
    if (s.empty() || s.front() != '"') return 0;
    for (size_t i = 1; i < s.size(); ++i) {
        if (s[i] == '\\') {
            // Steps over the escaped character, so in "a\"b": 1 the quote after the backslash does
            // not end the key and the length is 6.
            ++i;
        } else if (s[i] == '"') {
            return i + 1;
        }
    }
    return 0;
}

// {"h": 1, "w": -2}
std::optional<IniFile::IntDict> parse_dict(std::string_view s) {
    if (s.size() < 2 || s.front() != '{' || s.back() != '}') return std::nullopt;
    IniFile::IntDict out;
    std::string_view body = trim(s.substr(1, s.size() - 2));
    while (!body.empty()) {
        // The key is read as a quoted text first: it may hold ':' or ','.
        const size_t quoted = quoted_length(body);
        if (quoted == 0) return std::nullopt;
        auto key = unquote(body.substr(0, quoted));
        if (!key) return std::nullopt;
        body = trim(body.substr(quoted));
        if (body.empty() || body.front() != ':') return std::nullopt;
        body = body.substr(1);
        const size_t comma = body.find(',');
        // Values are whole numbers and hold no comma, so the next comma ends this one; without a
        // comma the rest of the body is the value. One bad value, such as 1.5, refuses the whole
        // dictionary.
        auto value = parse_number<int64_t>(trim(body.substr(0, comma)));
        if (!value) return std::nullopt;
        out[*key] = *value;
        if (comma == std::string_view::npos) break;
        body = trim(body.substr(comma + 1));
        // Something must follow a comma, so {"h": 1,} is refused, while {} skips the loop and
        // gives an empty dictionary.
        if (body.empty()) return std::nullopt;
    }
    return out;
}

// A section or key name that the reader gives back unchanged: no line breaks, no characters
// that end a name, nothing a trim would cut, no comment or header mark in front.
bool is_writable_name(std::string_view name, std::string_view forbidden) {
    if (name.empty() || !is_text(name) || trim(name).size() != name.size()) return false;
    // In front of a line these marks would make `parse` skip the entry or take it for a header.
    if (name.front() == ';' || name.front() == '#' || name.front() == '[') return false;
    return name.find_first_of(forbidden) == std::string_view::npos;
}

}  // namespace

std::string IniFile::encode(const Value& value) {
    if (auto b = std::get_if<bool>(&value)) return *b ? "true" : "false";
    if (auto i = std::get_if<int64_t>(&value)) return std::to_string(*i);
    if (auto r = std::get_if<double>(&value)) {
        // `decode` refuses infinities and NaN, so they are written as a number it can read.
        if (!std::isfinite(*r)) return "0.0";
        // Shortest text that reads back to the same double, always with a point or exponent.
        char buf[64];
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, *r);
        std::string out(buf, ec == std::errc() ? end : buf);
        // Without the point 3.0 would be written as "3" and come back as an int64_t.
        if (out.find_first_of(".eEn") == std::string::npos) out += ".0";
        return out;
    }
    if (auto t = std::get_if<std::string>(&value)) return quote(*t);
    // What is left must be the dictionary; std::get throws for any other type, so a new type in
    // `Value` needs its own branch above.
    const auto& dict = std::get<IntDict>(value);
    std::string out = "{";
    bool first = true;
    for (const auto& [k, v] : dict) {
        if (!first) out += ", ";
        first = false;
        out += quote(k) + ": " + std::to_string(v);
    }
    return out + "}";
}

std::optional<IniFile::Value> IniFile::decode(std::string_view text) {
    text = trim(text);
    if (text == "true") return Value(true);
    if (text == "false") return Value(false);
    if (text.empty()) return std::nullopt;
    if (text.front() == '"') {
        auto s = unquote(text);
        if (!s) return std::nullopt;
        return Value(std::move(*s));
    }
    if (text.front() == '{') {
        auto d = parse_dict(text);
        if (!d) return std::nullopt;
        return std::optional<Value>(std::in_place, std::move(*d));
    }
    // Whole numbers are tried first, so "3" is an int64_t and "3.0", where that parse stops at the
    // point, a double. Digits past the int64_t range fall through too and become a double.
    if (auto i = parse_number<int64_t>(text)) return Value(*i);
    if (auto r = parse_number<double>(text)) {
        // std::from_chars also accepts "inf" and "nan".
        if (!std::isfinite(*r)) return std::nullopt;
        return Value(*r);
    }
    return std::nullopt;
}

IniFile::LoadResult IniFile::load(const std::string& path) {
    // Cleared before the read, so a failed load leaves no entries from an earlier file.
    _sections.clear();
    _section_index.clear();
    // Anything there that we cannot read (a folder, no access, too big, not text, a read error)
    // is UNREADABLE, never empty: a file read as empty would lose every key on the next save.
    const FileText file = read_text_file(path, MAX_BYTES);
    if (file.result == FileRead::MISSING) return LoadResult::MISSING;
    if (file.result != FileRead::OK) return LoadResult::UNREADABLE;
    parse(file.text);
    return LoadResult::OK;
}

void IniFile::parse(std::string_view text) {
    _sections.clear();
    _section_index.clear();
    // Editors on some systems put a byte-order mark before the first header.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    Section* current = nullptr;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = trim(text.substr(pos, end - pos));
        pos = end + 1;
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[') {
            if (line.back() != ']' || line.size() < 3) {
                current = nullptr;  // keys under a broken header are not trusted
                continue;
            }
            const std::string name(trim(line.substr(1, line.size() - 2)));
            current = nullptr;
            // "[ ]" names no section a writer could write back; its keys are not trusted either.
            if (name.empty()) continue;
            // A header seen before returns the same section, so its later keys join the earlier
            // ones.
            current = &_section_for(name);
            continue;
        }
        if (!current) continue;
        // The first '=' ends the key, so the value may hold more of them, as in a="b=c".
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        std::string key(trim(line.substr(0, eq)));
        if (key.empty()) continue;
        const std::string_view raw = trim(line.substr(eq + 1));
        std::optional<Value> value = decode(raw);
        // The line as written is kept only when it cannot be read (and is written back so).
        std::string kept = value ? std::string() : std::string(raw);
        // A key given twice keeps the last value, in the last place.
        const auto before = current->index.find(key, current->key_at());
        const auto pos = static_cast<uint32_t>(current->entries.size());
        current->entries.emplace_back(Entry{std::move(key), std::move(value), std::move(kept)});
        current->index.put(current->entries.back()->key, pos, current->key_at());
        if (before) {
            current->entries[*before].reset();  // after the index let go of it
            ++current->gaps;
        }
    }
}

std::string IniFile::serialize() const {
    std::string out;
    for (const auto& s : _sections) {
        if (!out.empty()) out += "\n";
        out += "[" + s.name + "]\n\n";
        for (const auto& e : s.entries) {
            // Gaps are skipped. `raw` is used only while there is no value, so the text in x=1 ;
            // note is written back until `set` gives the key a value.
            if (e) out += e->key + "=" + (e->value ? encode(*e->value) : e->raw) + "\n";
        }
    }
    return out;
}

bool IniFile::save(const std::string& path) const { return write_file_atomically(path, serialize()); }

const IniFile::Entry* IniFile::Section::find(std::string_view key) const {
    const auto pos = index.find(key, key_at());
    // The index holds no removed key, so the slot it names is filled. The pointer is good only
    // until `entries` changes.
    return pos ? &*entries[*pos] : nullptr;
}

IniFile::Entry* IniFile::Section::find(std::string_view key) {
    const auto pos = index.find(key, key_at());
    return pos ? &*entries[*pos] : nullptr;
}

void IniFile::Section::add(Entry entry) {
    const auto pos = static_cast<uint32_t>(entries.size());
    entries.emplace_back(std::move(entry));
    index.put(entries.back()->key, pos, key_at());
}

void IniFile::Section::remove(std::string_view key) {
    const auto pos = index.find(key, key_at());
    if (!pos) return;
    index.erase(key, key_at());
    entries[*pos].reset();
    // A removal leaves a gap and keeps the other positions valid; the list is packed once more
    // than half of it is gaps. With five entries the first two removals return here and the third,
    // at 6 against 5, packs.
    if (++gaps * 2 <= entries.size()) return;
    std::erase_if(entries, [](const std::optional<Entry>& e) { return !e; });
    gaps = 0;
    // Packing keeps the order but shifts positions, so the index is built anew from the entries
    // left.
    index.clear();
    for (size_t i = 0; i < entries.size(); ++i) index.put(entries[i]->key, static_cast<uint32_t>(i), key_at());
}

const IniFile::Section* IniFile::_section(std::string_view name) const {
    const auto pos = _section_index.find(name, _name_at());
    return pos ? &_sections[*pos] : nullptr;
}

IniFile::Section& IniFile::_section_for(std::string_view name) {
    if (const auto pos = _section_index.find(name, _name_at())) return _sections[*pos];
    const auto pos = static_cast<uint32_t>(_sections.size());
    _sections.push_back(Section{std::string(name), {}, {}, 0});
    _section_index.put(_sections.back().name, pos, _name_at());
    return _sections[pos];
}

const IniFile::Entry* IniFile::_find(std::string_view section, std::string_view key) const {
    const Section* s = _section(section);
    return s ? s->find(key) : nullptr;
}

const IniFile::Value* IniFile::_value(std::string_view section, std::string_view key) const {
    const Entry* e = _find(section, key);
    // Null both for a key that is not there and for one whose text could not be decoded; `has`
    // tells them apart.
    return e && e->value ? &*e->value : nullptr;
}

bool IniFile::has(std::string_view section, std::string_view key) const { return _find(section, key) != nullptr; }

bool IniFile::has_section(std::string_view section) const { return _section(section) != nullptr; }

std::vector<std::string> IniFile::sections() const {
    std::vector<std::string> out;
    for (const auto& s : _sections) out.push_back(s.name);
    return out;
}

std::vector<std::string> IniFile::keys(std::string_view section) const {
    std::vector<std::string> out;
    if (const Section* s = _section(section)) {
        for (const auto& e : s->entries) {
            if (e) out.push_back(e->key);
        }
    }
    return out;
}

bool IniFile::get_bool(std::string_view section, std::string_view key, bool fallback) const {
    const Value* v = _value(section, key);
    if (!v) return fallback;
    if (auto b = std::get_if<bool>(v)) return *b;
    return fallback;
}

int64_t IniFile::get_int(std::string_view section, std::string_view key, int64_t fallback) const {
    const Value* v = _value(section, key);
    if (!v) return fallback;
    // A double is not converted: a stored 3.0 gives the fallback, while `get_real` does accept
    // whole numbers.
    if (auto i = std::get_if<int64_t>(v)) return *i;
    return fallback;
}

double IniFile::get_real(std::string_view section, std::string_view key, double fallback) const {
    const Value* v = _value(section, key);
    if (!v) return fallback;
    // `set` can store an infinity or NaN, which must not reach the caller.
    if (auto r = std::get_if<double>(v)) return std::isfinite(*r) ? *r : fallback;
    if (auto i = std::get_if<int64_t>(v)) return static_cast<double>(*i);
    return fallback;
}

std::string IniFile::get_text(std::string_view section, std::string_view key, std::string_view fallback) const {
    const Value* v = _value(section, key);
    if (!v) return std::string(fallback);
    if (auto t = std::get_if<std::string>(v)) return *t;
    return std::string(fallback);
}

IniFile::IntDict IniFile::get_dict(std::string_view section, std::string_view key, const IntDict& fallback) const {
    const Value* v = _value(section, key);
    if (!v) return fallback;
    if (auto d = std::get_if<IntDict>(v)) return *d;
    return fallback;
}

// A name that would not read back is dropped without telling the caller: the key "a=b" would
// return as the key "a".
void IniFile::set(std::string_view section, std::string_view key, Value value) {
    // Names from elsewhere (a host's world number, a level id) must not add lines to the file.
    if (!is_writable_name(section, "]\n\r") || !is_writable_name(key, "=\n\r")) return;
    // What is written must read back as text, or the whole file would read as unreadable.
    if (auto* text = std::get_if<std::string>(&value)) *text = to_text(*text);
    if (auto* dict = std::get_if<IntDict>(&value)) {
        IntDict clean;
        for (const auto& [k, v] : *dict) clean[to_text(k)] = v;
        *dict = std::move(clean);
    }
    Section& target = _section_for(section);
    if (Entry* e = target.find(key)) {
        e->value = std::move(value);
        return;
    }
    target.add(Entry{std::string(key), std::move(value), {}});
}

void IniFile::erase(std::string_view section, std::string_view key) {
    // The section stays even when its last key goes, and its header is still written.
    if (const auto pos = _section_index.find(section, _name_at())) _sections[*pos].remove(key);
}
