#pragma once

class LevelRegistry;

// Registers every level this build can play under its id.
void register_levels(LevelRegistry& registry);
