#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/files/name_index.h"

// An INI-style settings file: sections of typed keys. Reading never fails loudly: a missing or
// malformed file, section, key or value reads as the caller's default. Saving writes every key it
// holds, so a writer that loads first keeps the keys of other writers.
class IniFile {
public:
    using IntDict = std::map<std::string, int64_t>;
    using Value = std::variant<bool, int64_t, double, std::string, IntDict>;

    // A settings file larger than this is taken for damage, not read.
    static constexpr size_t MAX_BYTES = 1024 * 1024;

    // UNREADABLE: something is there that cannot be read (a folder, no access, over MAX_BYTES,
    // not UTF-8 text, a read error); it must not be saved over.
    enum class LoadResult { OK, MISSING, UNREADABLE };

    [[nodiscard]] LoadResult load(const std::string& path);
    void parse(std::string_view text);
    // Atomic and durable (see write_file_atomically); creates the folder, keeps the file's mode
    // and a symbolic link in its place.
    [[nodiscard]] bool save(const std::string& path) const;
    std::string serialize() const;

    bool has(std::string_view section, std::string_view key) const;
    bool has_section(std::string_view section) const;
    std::vector<std::string> sections() const;
    std::vector<std::string> keys(std::string_view section) const;

    bool get_bool(std::string_view section, std::string_view key, bool fallback) const;
    int64_t get_int(std::string_view section, std::string_view key, int64_t fallback) const;
    // Ints read as reals too; non-finite values read as the fallback.
    double get_real(std::string_view section, std::string_view key, double fallback) const;
    std::string get_text(std::string_view section, std::string_view key, std::string_view fallback) const;
    IntDict get_dict(std::string_view section, std::string_view key, const IntDict& fallback = {}) const;

    // Ignored for a section or key name that would not read back as given (line breaks, "=",
    // "]", outer blanks, a leading comment mark, not UTF-8). In texts and dictionary keys,
    // malformed UTF-8 becomes U+FFFD and NUL bytes are dropped.
    void set(std::string_view section, std::string_view key, Value value);
    void set_bool(std::string_view s, std::string_view k, bool v) { set(s, k, v); }
    void set_int(std::string_view s, std::string_view k, int64_t v) { set(s, k, v); }
    void set_real(std::string_view s, std::string_view k, double v) { set(s, k, v); }
    void set_text(std::string_view s, std::string_view k, std::string v) { set(s, k, std::move(v)); }
    void set_dict(std::string_view s, std::string_view k, IntDict v) { set(s, k, std::move(v)); }
    void erase(std::string_view section, std::string_view key);

    static std::string encode(const Value& value);
    static std::optional<Value> decode(std::string_view text);

private:
    struct Entry {
        std::string key;
        std::optional<Value> value;  // empty: a line we could not read, kept as it was
        std::string raw;
    };
    // Entries in file order; an erased one stays as a gap until gaps outnumber the rest, so
    // reading and lookups stay linear in the file however many keys it holds.
    struct Section {
        std::string name;
        std::vector<std::optional<Entry>> entries;
        NameIndex index;
        size_t gaps = 0;

        auto key_at() const {
            return [this](uint32_t pos) { return std::string_view(entries[pos]->key); };
        }

        const Entry* find(std::string_view key) const;
        Entry* find(std::string_view key);
        void add(Entry entry);
        void remove(std::string_view key);
    };
    auto _name_at() const {
        return [this](uint32_t pos) { return std::string_view(_sections[pos].name); };
    }
    const Section* _section(std::string_view name) const;
    Section& _section_for(std::string_view name);
    const Entry* _find(std::string_view section, std::string_view key) const;
    const Value* _value(std::string_view section, std::string_view key) const;

    std::vector<Section> _sections;
    NameIndex _section_index;
};
