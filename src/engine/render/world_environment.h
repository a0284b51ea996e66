#pragma once

#include "engine/core/node.h"
#include "engine/render/environment.h"

// Holds the scene's environment; the renderer uses the first one it meets in the tree.
class WorldEnvironment : public Node {
public:
    explicit WorldEnvironment(std::string name = {}) : Node(std::move(name)) {}

    Environment& environment() { return _environment; }
    const Environment& environment() const { return _environment; }

private:
    Environment _environment;
};
