#pragma once

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class LevelBase;
struct LevelRow;

// Level id to the factory that makes its level; the app registers every level once
// (`register_levels`), each beside its row in the level rows.
class LevelRegistry {
public:
    using Factory = std::function<std::unique_ptr<LevelBase>()>;

    // A second factory for the same id replaces the first.
    void add(std::string_view id, Factory factory);
    [[nodiscard]] bool has(std::string_view id) const;
    // Null for an unknown id.
    [[nodiscard]] std::unique_ptr<LevelBase> make(std::string_view id) const;
    size_t size() const { return _factories.size(); }
    // The registered ids in id order.
    [[nodiscard]] std::vector<std::string> ids() const;
    // Where the factories and `rows` disagree: a row marked built without a factory, a factory
    // without a row, a factory for a row not marked built. Empty when they agree.
    [[nodiscard]] std::vector<std::string> mismatches(std::span<const LevelRow> rows) const;

private:
    std::map<std::string, Factory, std::less<>> _factories;
};
