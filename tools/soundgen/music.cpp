/*
 * Composes background songs from a small table of tempo, key, chords, drive and seed. render()
 * first makes two random motifs of sixteen eighths, then goes bar by bar, adding chord, bass, lead
 * and drums to one Synth, and levels the sum at the end. Pitches are kept as positions in the
 * scale until _scale_note() turns them into note numbers.
 */
#include "music.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

constexpr std::array<int, 7> MAJOR{0, 2, 4, 5, 7, 9, 11};
constexpr std::array<int, 7> MINOR{0, 2, 3, 5, 7, 8, 10};
// Both marks share an int with the scale steps, which stay within -1 to 7. Test for them before
// any sum, or it would overflow.
constexpr int REST = INT_MIN;
constexpr int HOLD = INT_MAX;

// Chords are scale positions counted from 0 and repeat every four bars, so bar counts in multiples
// of four end on a whole cycle.
constexpr std::array<Music::Song, 5> SONGS{{
    {"music", 112, 60, false, {0, 5, 3, 4}, 8, Wave::SQUARE, 1, 101},
    {"music_race", 150, 67, false, {0, 4, 5, 3}, 16, Wave::SQUARE, 2, 202},
    {"music_survival", 136, 57, true, {0, 5, 2, 6}, 16, Wave::SAW, 2, 303},
    {"music_party", 124, 65, false, {0, 3, 1, 4}, 12, Wave::TRIANGLE, 1, 404},
    {"music_bear", 84, 62, true, {0, 3, 0, 4}, 8, Wave::TRIANGLE, 0, 505},
}};

// Rounds down where plain division rounds towards zero: -1 by 7 gives -1, not 0. Without it, notes
// below the root would index the scale with a negative number. `b` must be positive.
int floor_div(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

std::span<const Music::Song> Music::all() { return SONGS; }

// With root 60 in major, index 8 gives 60 + 12 + 2 = 74, and index -1 gives 60 - 12 + 11 = 59.
int Music::_scale_note(const Song& song, int index) {
    const auto& scale = song.minor ? MINOR : MAJOR;
    const int octave = floor_div(index, 7);
    return song.root + 12 * octave + scale[static_cast<size_t>(index - octave * 7)];
}

Music::Motif Music::_motif(NoiseSource& random, int drive) {
    Motif m;
    int level = 2;
    for (size_t i = 0; i < m.steps.size(); ++i) {
        // Drawn on strong steps too, where it is not used; skipping it there would change every
        // tune.
        const double r = (random.next() + 1.0) * 0.5;
        const bool strong = i % 4 == 0;
        const double rest_chance = drive == 0 ? 0.35 : 0.15;
        if (!strong && r < rest_chance) {
            m.steps[i] = REST;
        } else if (!strong && r < rest_chance + 0.2) {
            m.steps[i] = HOLD;
        } else {
            level += static_cast<int>(std::lround(random.next() * 2.0));
            level = std::clamp(level, -1, 7);
            m.steps[i] = level;
        }
    }
    m.steps[15] = REST;  // breathe before the phrase repeats
    return m;
}

std::vector<float> Music::render(const Song& song) {
    const double beat = 60.0 / song.bpm;
    const double eighth = beat / 2.0;
    const double bar = beat * 4.0;
    Synth s(bar * song.bars, song.seed, true);
    // The tune has a source apart from the synth's, so noise drawn for the drums cannot alter the
    // melody.
    NoiseSource random(song.seed * 7919u);
    const std::array<Motif, 2> motifs{_motif(random, song.drive), _motif(random, song.drive)};
    const double lead_amp = song.lead == Wave::SAW ? 0.16 : 0.2;

    for (int b = 0; b < song.bars; ++b) {
        const double t0 = b * bar;
        const int degree = song.chords[static_cast<size_t>(b % 4)];
        // Chord: three soft notes held over the bar.
        for (int k = 0; k < 3; ++k) {
            const double f = Synth::midi_hz(_scale_note(song, degree + 2 * k));
            s.add(Tone{t0, bar, f, f, Wave::TRIANGLE, 0.07, {0.08, 0.0, 0.2}});
        }
        // Bass: the root, with a fifth on the off-beats when the song drives.
        for (int e = 0; e < 8; ++e) {
            // Drive 0 plays eighths 0 and 4, drive 1 adds 3 and 7, and drive 2 plays all eight.
            const bool on = song.drive == 2 || e % 4 == 0 || (song.drive == 1 && e % 4 == 3);
            if (!on) continue;
            const int note = _scale_note(song, degree + (e % 4 == 3 ? 4 : 0)) - 24;
            const double f = Synth::midi_hz(note);
            s.add(Tone{t0 + e * eighth, eighth * 0.9, f, f, Wave::SAW, 0.22, {0.005, eighth * 0.8, 0.02}});
        }
        // Lead: phrases of two bars in the order A A B A.
        const int pair = (b / 2) % 4;
        // Bars 0 to 3 use the first motif, 4 and 5 the second, 6 and 7 the first again.
        const Motif& motif = motifs[pair == 2 ? 1 : 0];
        for (int e = 0; e < 8; ++e) {
            const int step = motif.steps[static_cast<size_t>((b % 2) * 8 + e)];
            // A hold that follows a rest stays silent, since only a sounding note looks ahead for
            // holds.
            if (step == REST || step == HOLD) continue;
            int length = 1;
            for (int k = e + 1; k < 8 && motif.steps[static_cast<size_t>((b % 2) * 8 + k)] == HOLD; ++k) ++length;
            // Strong beats land on a chord tone; the rest walk the scale around it.
            int index = degree + step;
            // Rounds to an even number of scale steps, halves away from zero: 3 becomes 4, and -1
            // becomes -2.
            if (e % 2 == 0) index = degree + 2 * static_cast<int>(std::lround(step / 2.0));
            const double f = Synth::midi_hz(_scale_note(song, index) + 12);
            const double dur = length * eighth * (song.drive == 0 ? 0.5 : 0.92);
            s.add(Tone{t0 + e * eighth, dur, f, f, song.lead, lead_amp, {0.006, dur * 0.9, 0.03}, 5.0, 0.004});
        }
        // Drums.
        for (int e = 0; e < 8; ++e) {
            const double at = t0 + e * eighth;
            const bool kick = e == 0 || (song.drive >= 1 && e == 4) || (song.drive == 2 && e == 7);
            if (kick) s.add(Tone{at, 0.16, 130, 45, Wave::SINE, song.drive == 0 ? 0.35 : 0.6, {0.002, 0.06, 0.02}});
            if (song.drive >= 1 && (e == 2 || e == 6)) s.add(Noise{at, 0.14, 0.35, 5000, 2500, 400, {0.002, 0.05, 0.02}});
            if (song.drive >= 1 || e % 2 == 0) {
                s.add(Noise{at, 0.035, e % 2 == 0 ? 0.14 : 0.09, 10000, 10000, 6000, {0.001, 0.012, 0.005}});
            }
        }
    }
    // Comes last, as the level depends on the sum of all parts.
    s.normalize(0.8);
    return s.samples();
}
