#pragma once

// The mode is declared with the level rows, which the game server also reads.
#include "level_rows/level_mode.h"
