#pragma once

class Input;

// The game's named input actions with their keys, pad buttons and stick axes, for the bubble game
// run on its own; the program passes its own setup instead. Once "menu" exists it does nothing.
void ensure_bubble_actions(Input& input);
