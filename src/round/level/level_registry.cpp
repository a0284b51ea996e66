/*
 * Keeps the level factories in a map sorted by id, builds a level from one on request, and holds
 * the same map against the level rows from both sides.
 */
#include "round/level/level_registry.h"

#include "level_rows/level_row.h"
#include "round/level/level_base.h"

void LevelRegistry::add(std::string_view id, Factory factory) {
    // An empty std::function is turned away here, so make can call whatever it finds; calling an
    // empty one would throw.
    if (!factory) return;
    _factories.insert_or_assign(std::string(id), std::move(factory));
}

bool LevelRegistry::has(std::string_view id) const { return _factories.find(id) != _factories.end(); }

std::unique_ptr<LevelBase> LevelRegistry::make(std::string_view id) const {
    const auto it = _factories.find(id);
    if (it == _factories.end()) return nullptr;
    return it->second();
}

std::vector<std::string> LevelRegistry::ids() const {
    std::vector<std::string> out;
    for (const auto& [id, factory] : _factories) out.push_back(id);
    return out;
}

std::vector<std::string> LevelRegistry::mismatches(std::span<const LevelRow> rows) const {
    std::vector<std::string> out;
    for (const LevelRow& row : rows) {
        if (row.built && !has(row.id)) out.push_back(std::string(row.id) + ": built row without a factory");
        if (!row.built && has(row.id)) out.push_back(std::string(row.id) + ": factory for a row not marked built");
    }
    // The loop above sees only ids that have a row, so factories without one need this second
    // pass.
    for (const auto& [id, factory] : _factories) {
        bool found = false;
        for (const LevelRow& row : rows) found = found || row.id == id;
        if (!found) out.push_back(id + ": factory without a row");
    }
    return out;
}
