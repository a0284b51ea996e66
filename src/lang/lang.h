#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class DataDir;

// The language service. Until the translation tables arrive every lookup gives the Romanian
// source text back; the chosen language is still kept in the shared settings file.
class Lang {
public:
    // The settings file the language shares with the sound switch.
    static constexpr std::string_view SETTINGS_FILE = "zibo_setari.cfg";
    // A language code is short and plain.
    static constexpr size_t CODE_MAX = 16;

    explicit Lang(const DataDir& data) : _data(data) {}

    // The text of the interface language for a source text; unknown texts come back unchanged.
    static std::string t(std::string_view text);

    // The saved language code of [joc] "limba", or "" when none was chosen.
    std::string saved_language() const;
    // Stores the code under [joc] "limba" and keeps every other key of the file.
    [[nodiscard]] bool save_language(std::string_view code) const;

    // Letters, "_" and "-", at most CODE_MAX of them; "" stands for no choice.
    static bool is_code_or_none(std::string_view code);

private:
    const DataDir& _data;
};

// Shorthand for `Lang::t`.
inline std::string tr(std::string_view text) { return Lang::t(text); }
