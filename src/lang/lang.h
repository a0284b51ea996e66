#pragma once

#include <string>
#include <string_view>

#include "engine/ui/translator.h"

class DataDir;

// The language service. Until the translation tables arrive every lookup gives the Romanian
// source text back; the chosen language is still kept in the shared settings file.
class Lang final : public Translator {
public:
    explicit Lang(const DataDir& data) : _data(data) {}

    // The text of the interface language for a source text; unknown texts come back unchanged.
    std::string t(std::string_view text) const override;

    // The saved language code of [joc] "limba", or "" when none was chosen.
    std::string saved_language() const;
    // Stores the code under [joc] "limba" and keeps every other key of the file.
    [[nodiscard]] bool save_language(std::string_view code) const;

private:
    const DataDir& _data;
};
