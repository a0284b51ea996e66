#pragma once

#include <array>
#include <string_view>

// The game's rule for player names, as the server takes them: what the game's own cleaning
// yields (1 to 8 of A-Z, 0-9 and space, no space at either end) and nothing offensive. The game
// sends names already cleaned, so anything else is a forged request.
class NameRule {
public:
    static constexpr size_t MAX_CHARS = 8;
    // The same stems as the game's name filter (a test compares the lists).
    static constexpr std::array<std::string_view, 46> STEMS = {
        "FUCK",    "SHIT",    "CUNT",    "DICK",    "COCK",     "PUSSY",   "BITCH",   "WHORE",
        "SLUT",    "NAZI",    "HITLER",  "NIGG",    "FAGG",     "PENIS",   "TWAT",    "WANK",
        "PORN",    "DILDO",   "ASSHOL",  "PULA",    "PIZD",     "MUIE",    "CACAT",   "FUTU",
        "FUTE",    "CURVA",   "COAIE",   "MUIST",   "BULAN",    "POPONAR", "TIGAN",   "LABAGI",
        "BASTARD", "BOLLOCK", "JIZZ",    "RETARD",  "SPERM",    "SCROT",   "CUMSHOT", "BLOWJOB",
        "HANDJOB", "ORGASM",  "ARSEHOL", "PROSTITU", "ZDREANT", "FUTAI",
    };

    [[nodiscard]] static bool accepts(std::string_view name);
    [[nodiscard]] static bool is_offensive(std::string_view name);
    // A country code: two upper-case letters, or empty.
    [[nodiscard]] static bool country_ok(std::string_view cc);
};
