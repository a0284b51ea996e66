#include "lang/lang.h"

#include "engine/core/log.h"
#include "engine/files/data_dir.h"
#include "lang/lang_settings.h"

std::string Lang::t(std::string_view text) { return std::string(text); }

bool Lang::is_code_or_none(std::string_view code) {
    if (code.size() > CODE_MAX) return false;
    for (char c : code) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

std::string Lang::saved_language() const {
    LanguageSettings s = LANGUAGE_SETTINGS.defaults();
    (void)LANGUAGE_SETTINGS.load(_data.path(SETTINGS_FILE), s);
    return s.code;
}

bool Lang::save_language(std::string_view code) const {
    if (code.empty() || !is_code_or_none(code)) {
        zlog::warn("lang", "refused a language code that is not plain letters");
        return false;
    }
    // The table keeps the sound service's keys and never writes over a file it cannot read.
    return LANGUAGE_SETTINGS.save(_data.path(SETTINGS_FILE), LanguageSettings{std::string(code)});
}
