#pragma once

#include <array>
#include <cstdint>
#include <string_view>

class Main;

// The features a measurement run can switch off, one bit each.
enum class OffFeature : uint8_t { SKY, FOG, SHADOW, DUST, DECOR, LEVELPHYS, SNOWFX };

// Which features the measurement text names.
struct OffSet {
    uint8_t bits = 0;
    [[nodiscard]] bool has(OffFeature f) const { return (bits >> static_cast<int>(f)) & 1u; }
    void add(OffFeature f) { bits = static_cast<uint8_t>(bits | (1u << static_cast<int>(f))); }
    [[nodiscard]] bool is_empty() const { return bits == 0; }
};

// Switches features of a built round off to measure what they cost: the words of ZIBO_OFF, found anywhere in its text.
class BenchOff {
public:
    static constexpr size_t MAX_TEXT = 512;  // longer values are cut before the search

    struct Word {
        std::string_view word;
        OffFeature feature;
    };
    static constexpr std::array<Word, 7> WORDS = {{
        {"sky", OffFeature::SKY},
        {"fog", OffFeature::FOG},
        {"shadow", OffFeature::SHADOW},
        {"dust", OffFeature::DUST},
        {"decor", OffFeature::DECOR},
        {"levelphys", OffFeature::LEVELPHYS},
        {"snowfx", OffFeature::SNOWFX},
    }};

    [[nodiscard]] static OffSet parse(std::string_view text);
    // Prints the "ZIBO_OFF" line and switches off what `text` names; an empty text does nothing.
    static void apply(Main& main, std::string_view text);
    static void apply(Main& main, OffSet off);

private:
    static void _sky(Main& main);
    static void _fog(Main& main);
    static void _shadow(Main& main);
    static void _dust(Main& main);
    static void _decor(Main& main);
    static void _levelphys(Main& main);
    static void _snowfx(Main& main);
};
