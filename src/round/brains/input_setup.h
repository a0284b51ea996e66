#pragma once

class Input;

// Creates the game's eleven actions with their keys, pad buttons and stick axes. Every screen calls
// it when it starts; once "menu" exists it does nothing.
void setup_input_map(Input& input);
