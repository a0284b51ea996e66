/*
 * Searches the header's small tables in order and joins their entries into sound paths; an unknown
 * bank, event or take gives an empty or zero result, not an error.
 */
#include "round/racer/voice_index.h"

#include <algorithm>

std::string_view VoiceIndex::folder(int bank) {
    if (bank < 1 || bank > set_count()) return {};
    return SETS[static_cast<size_t>(bank - 1)];
}

int VoiceIndex::takes(std::string_view event) {
    const auto row = std::find_if(COUNTS.begin(), COUNTS.end(), [event](const EventTakes& e) { return e.event == event; });
    return row == COUNTS.end() ? 0 : row->takes;
}

std::string_view VoiceIndex::wordless(std::string_view event) {
    const auto row = std::find_if(WORDLESS.begin(), WORDLESS.end(), [event](const Wordless& w) { return w.event == event; });
    return row == WORDLESS.end() ? std::string_view() : row->effect;
}

// An unknown event has 0 takes, so no take number passes the range test. Bank 3, "hit", take 2
// gives "sounds/voci/urs/hit_2.ogg"; take 5 gives an empty string.
std::string VoiceIndex::take_path(int bank, std::string_view event, int take) {
    const std::string_view dir = folder(bank);
    const int count = takes(event);
    if (dir.empty() || take < 1 || take > count) return {};
    std::string path = "sounds/voci/";
    path += dir;
    path += '/';
    path += event;
    path += '_';
    path += std::to_string(take);
    path += ".ogg";
    return path;
}
