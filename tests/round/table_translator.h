#pragma once

#include <initializer_list>
#include <map>
#include <string>
#include <string_view>

#include "engine/ui/translator.h"

namespace round_test {

// A translation table of the test's own; texts without a row come back unchanged.
class TableTranslator final : public Translator {
public:
    TableTranslator(std::initializer_list<std::pair<const std::string, std::string>> rows) : _rows(rows) {}
    std::string t(std::string_view text) const override {
        ++lookups;
        const auto it = _rows.find(text);
        return it == _rows.end() ? std::string(text) : it->second;
    }
    mutable int lookups = 0;

private:
    std::map<std::string, std::string, std::less<>> _rows;
};

}  // namespace round_test
