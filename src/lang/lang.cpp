/*
 * Chooses the interface language and looks texts up in its table. start loads the tables and
 * settles on a code, and both it and set_lang go through _apply, which sets the code, the table
 * pointer and the revision together so that they agree. Lookups read only that pointer.
 */
#include "lang/lang.h"

#include "engine/core/log.h"
#include "engine/core/os.h"
#include "engine/files/data_dir.h"
#include "lang/lang_settings.h"
#include "switches/game_switches.h"

namespace {

// Linux takes the desktop branch: Romanian whatever the locale says.
constexpr std::string_view DESKTOP_PLATFORM = "Linux";
}  // namespace

void Lang::start(const Os& os) {
    // Replacing the tables invalidates whatever _current pointed to, so nothing may be translated
    // until _apply has run.
    _tables = LangData::built_in();
    std::string choice = saved_language();
    if (choice.empty()) {
        // A locale such as "de_AT" gives "de"; a language that is not offered becomes English in
        // _apply.
        choice = os.name() == DESKTOP_PLATFORM ? std::string("ro") : os.locale().substr(0, 2);
    }
    if (const auto& forced = GameSwitches::of(os).lang) choice = *forced;
    _apply(choice);
    zlog::info("lang", "interface language " + _lang);
}

std::vector<std::string> Lang::codes() const {
    std::vector<std::string> out;
    for (const LangName& l : LANGS) {
        // The source texts are Romanian already, so "ro" needs no table.
        if (l.code == "ro" || _tables.table(l.code)) out.emplace_back(l.code);
    }
    return out;
}

std::string Lang::name_of(std::string_view code) {
    for (const LangName& l : LANGS) {
        if (l.code == code) return std::string(l.name);
    }
    return std::string(code);
}

void Lang::set_lang(std::string_view code) {
    _apply(code);
    // The language stays applied for the run even when it cannot be kept.
    if (!save_language(_lang)) zlog::warn("lang", "could not save the language choice");
}

std::string Lang::translate(std::string_view text) const {
    const std::string* shown = _current ? _current->find(text) : nullptr;
    return shown ? *shown : std::string(text);
}

std::function<std::string(std::string_view)> Lang::translator() const {
    return [this](std::string_view text) { return translate(text); };
}

std::function<uint32_t()> Lang::revision_source() const {
    return [this] { return _revision; };
}

void Lang::_apply(std::string_view code) {
    const std::vector<std::string> offered = codes();
    bool found = false;
    for (const std::string& c : offered) found = found || c == code;
    _lang = found ? std::string(code) : std::string(FALLBACK);
    // Null for "ro" without a table, which makes translate return the source text.
    _current = _tables.table(_lang);
    // Raised even when the same code is applied again.
    ++_revision;
}

bool Lang::is_code_or_none(std::string_view code) {
    if (code.size() > CODE_MAX) return false;
    for (char c : code) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

bool Lang::save_language(std::string_view code) const {
    // The check accepts an empty code as no choice, so saving has to refuse it separately.
    if (code.empty() || !is_code_or_none(code)) {
        zlog::warn("lang", "refused a language code that is not plain letters");
        return false;
    }
    // The table keeps the sound service's keys and never writes over a file it cannot read.
    return LANGUAGE_SETTINGS.save(_data.path(SETTINGS_FILE), LanguageSettings{std::string(code)});
}

std::string Lang::saved_language() const {
    LanguageSettings s = LANGUAGE_SETTINGS.defaults();
    (void)LANGUAGE_SETTINGS.load(_data.path(SETTINGS_FILE), s);
    return s.code;
}
