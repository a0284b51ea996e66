#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class LevelBase;

// Level id to the factory that makes its level; the app registers every level once.
class LevelRegistry {
public:
    using Factory = std::function<std::unique_ptr<LevelBase>()>;

    // A second factory for the same id replaces the first.
    void add(std::string_view id, Factory factory);
    [[nodiscard]] bool has(std::string_view id) const;
    // Null for an unknown id.
    [[nodiscard]] std::unique_ptr<LevelBase> make(std::string_view id) const;
    size_t size() const { return _factories.size(); }
    // Every registered id, in id order.
    [[nodiscard]] std::vector<std::string> ids() const;

private:
    std::map<std::string, Factory, std::less<>> _factories;
};
