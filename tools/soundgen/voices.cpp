/*
 * Holds the tables of voices and spoken events, and turns one voice, event and take into samples.
 * render picks the word, shifts the pitch for the take, lets Speech::speak do the sound and then
 * evens out the loudness. No state is kept, so takes can be rendered in any order.
 */
#include "voices.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr std::array<Voices::Set, 4> SETS{{
    {"lavri", {215, 1.12, 1.0, false}},
    {"chit", {390, 1.3, 1.3, false}},
    {"urs", {92, 0.82, 0.8, false}},
    {"robo", {130, 1.0, 0.95, true}},
}};

// Each row gives the name, the number of takes, the pitch course (from, to, vibrato) and the
// words. The first word must be filled in, because render falls back on it.
constexpr std::array<Voices::Event, 12> EVENTS{{
    {"start", 4, {1.0, 1.2, 0.01}, {"hai", "gata", "start", "hop"}},
    {"fall", 4, {1.4, 0.6, 0.03}, {"aaaa", "vai", "uuuu", "ah"}},
    {"hit", 4, {1.4, 0.9, 0.02}, {"au", "uf", "ai", "of"}},
    {"fire", 3, {1.5, 1.3, 0.05}, {"au au", "fierbe", "aaah"}},
    {"freeze", 2, {1.0, 0.95, 0.09}, {"brrr", "frig", "", ""}},
    {"push", 4, {1.1, 0.9, 0.01}, {"hai", "na", "hop", "poc"}},
    {"pickup", 3, {1.0, 1.3, 0.01}, {"da", "ura", "ia", ""}},
    {"boost", 2, {0.9, 1.5, 0.02}, {"ziuu", "wii", "", ""}},
    {"respawn", 3, {1.0, 1.1, 0.01}, {"iar", "hop", "gata", ""}},
    {"finish", 3, {1.1, 1.0, 0.01}, {"gata", "da", "ura", ""}},
    {"win", 3, {1.0, 1.45, 0.02}, {"ura", "bravo", "iupi", ""}},
    {"lose", 3, {1.0, 0.7, 0.02}, {"vai", "nu", "of", ""}},
}};

}  // namespace

std::span<const Voices::Set> Voices::sets() { return SETS; }
std::span<const Voices::Event> Voices::events() { return EVENTS; }

std::vector<float> Voices::render(const Set& set, const Event& event, int take) {
    // take must be at least 1; a fifth take would start again at the first word.
    const char* word = event.words[static_cast<size_t>((take - 1) % 4)];
    if (!word || !*word) word = event.words[0];
    // Takes differ a little in pitch, so a repeated line does not sound copied.
    Intonation tune = event.tune;
    // Take 1 is at 0.95 of the pitch, take 2 at 1.0 and take 4 at 1.1. Scaling both ends keeps the
    // shape of the glide.
    const double shift = 1.0 + 0.05 * (take - 2);
    tune.from *= shift;
    tune.to *= shift;
    // Depends only on the take and two first letters, so folder and name must not be empty.
    const auto seed = static_cast<uint32_t>(take * 131 + (set.folder[0] << 8) + event.name[0]);
    std::vector<float> out = Speech::speak(word, set.style, tune, seed);
    float loudest = 0.0f;
    for (float s : out) loudest = std::max(loudest, std::abs(s));
    // A silent result is left alone, which avoids dividing by zero.
    if (loudest > 0.0f) {
        for (float& s : out) s *= 0.8f / loudest;
    }
    return out;
}
