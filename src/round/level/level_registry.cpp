#include "round/level/level_registry.h"

#include "round/level/level_base.h"

void LevelRegistry::add(std::string_view id, Factory factory) {
    if (!factory) return;
    _factories.insert_or_assign(std::string(id), std::move(factory));
}

bool LevelRegistry::has(std::string_view id) const { return _factories.find(id) != _factories.end(); }

std::unique_ptr<LevelBase> LevelRegistry::make(std::string_view id) const {
    const auto it = _factories.find(id);
    if (it == _factories.end()) return nullptr;
    return it->second();
}
