#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/translator.h"
#include "lang/lang_data.h"

class DataDir;
class Os;

// The language service: installs the translation tables, chooses the interface language at start,
// switches it on request and keeps the choice in the shared settings file.
class Lang final : public Translator {
public:
    struct LangName {
        std::string_view code;
        std::string_view name;  // in its own language, never translated
    };
    // The offered languages in menu order.
    static constexpr std::array<LangName, 8> LANGS = {{
        {"ro", "Română"},
        {"en", "English"},
        {"es", "Español"},
        {"de", "Deutsch"},
        {"fr", "Français"},
        {"it", "Italiano"},
        {"pt", "Português"},
        {"nl", "Nederlands"},
    }};
    static constexpr std::string_view SETTINGS_FILE = "zibo_setari.cfg";
    // A language code is short and plain.
    static constexpr size_t CODE_MAX = 16;
    static constexpr std::string_view FALLBACK = "en";

    explicit Lang(const DataDir& data) : _data(data) {}
    // The data folder is kept by reference: a temporary would be gone before the first save.
    explicit Lang(DataDir&& data) = delete;
    Lang(const Lang&) = delete;
    Lang& operator=(const Lang&) = delete;

    // The text of the interface language for a source text; unknown texts come back unchanged.
    std::string t(std::string_view text) const override { return translate(text); }

    // Registers the tables and applies the saved language, else the platform's, with the last
    // "--lang=" over both. Writes nothing, so a forced language lasts one run.
    void start(const Os& os);

    // The codes of LANGS that are "ro" or have a table, in menu order.
    std::vector<std::string> codes() const;
    // The display name of a code; the code itself for one LANGS lacks.
    static std::string name_of(std::string_view code);
    // Applies `code` (English for one not offered) and saves the applied code.
    void set_lang(std::string_view code);
    // "ro" until start; afterwards always one of `codes()`.
    const std::string& lang() const { return _lang; }
    // Raised by the start menu around a language change.
    bool reopen_settings() const { return _reopen_settings; }
    void set_reopen_settings(bool on) { _reopen_settings = on; }

    // The display text of `text` in the current language; any text that is no key comes back as it is.
    std::string translate(std::string_view text) const;
    // Changes whenever the current language may have changed.
    uint32_t revision() const { return _revision; }
    // The code saved under [joc] "limba"; "" when none is or the value is no plain code.
    std::string saved_language() const;
    // Stores a plain code (letters, '-' and '_') there and keeps every other key of the file.
    [[nodiscard]] bool save_language(std::string_view code) const;

    // Letters, "_" and "-", at most CODE_MAX of them; "" stands for no choice.
    static bool is_code_or_none(std::string_view code);

    // For a UI context's translation hook; they must not outlive the service.
    std::function<std::string(std::string_view)> translator() const;
    std::function<uint32_t()> revision_source() const;

private:
    void _apply(std::string_view code);

    const DataDir& _data;
    LangData _tables;
    const LangTable* _current = nullptr;
    std::string _lang = "ro";
    bool _reopen_settings = false;
    uint32_t _revision = 0;

};
