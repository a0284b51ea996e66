// Writes every sound file the game plays into the folder given (the repository's sounds/):
// effects as WAV, music tracks and voice takes as Ogg Vorbis, all drawn in code.
#include <cstdio>
#include <string>

#include "effects.h"
#include "music.h"
#include "sound_writer.h"
#include "synth.h"
#include "voices.h"

namespace {

// FNV-1a hash of the name, the same on every run and machine. The cast to uint8_t makes the result
// independent of whether char is signed, the multiplication wraps in unsigned arithmetic, and the
// mask drops the top bit so the int is never negative.
int stable_serial(const std::string& name) {
    uint32_t h = 2166136261u;
    for (const char c : name) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    return static_cast<int>(h & 0x7fffffff);
}

// Stops at the first file that fails; files already written stay, and count holds just the
// successes.
bool write_effects(const std::string& dir, int& count) {
    for (const Effects::Recipe& r : Effects::all()) {
        // Setting the lowest bit keeps the seed from being zero, which NoiseSource would replace
        // with its own constant.
        Synth s(r.seconds, stable_serial(r.name) | 1u);
        r.draw(s);
        // Has to follow the drawing, since the scale comes from the loudest sample in the finished
        // sound.
        s.normalize(0.85);
        if (!SoundWriter::write_wav(dir + "/" + r.name + ".wav", s.samples(), Synth::RATE)) return false;
        ++count;
    }
    return true;
}

bool write_music(const std::string& dir, int& count) {
    for (const Music::Song& song : Music::all()) {
        const std::string name = song.name;
        if (!SoundWriter::write_ogg(dir + "/" + name + ".ogg", Music::render(song), Synth::RATE, 0.1f, stable_serial(name))) {
            return false;
        }
        ++count;
    }
    return true;
}

bool write_voices(const std::string& dir, int& count) {
    for (const Voices::Set& set : Voices::sets()) {
        for (const Voices::Event& event : Voices::events()) {
            // Takes count from 1 because Voices::render subtracts one to find the word; take 1 of
            // "hit" for "lavri" ends up in voci/lavri/hit_1.ogg.
            for (int take = 1; take <= event.takes; ++take) {
                const std::string name = std::string(event.name) + "_" + std::to_string(take);
                const std::string path = dir + "/voci/" + set.folder + "/" + name + ".ogg";
                // The folder is part of the hashed text, so the same take in two voice sets does
                // not hash the same string.
                if (!SoundWriter::write_ogg(path, Voices::render(set, event, take), Synth::RATE, 0.2f,
                                            stable_serial(std::string(set.folder) + name))) {
                    return false;
                }
                ++count;
            }
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: soundgen OUTPUT_FOLDER\n");
        return 2;
    }
    const std::string dir = argv[1];
    int count = 0;
    // The first failing step skips the ones after it. The exit code is 2 for wrong arguments, 1
    // for a failed write and 0 when everything was written.
    if (!write_effects(dir, count) || !write_music(dir, count) || !write_voices(dir, count)) {
        std::fprintf(stderr, "soundgen: could not write into %s\n", dir.c_str());
        return 1;
    }
    std::printf("soundgen: %d files in %s\n", count, dir.c_str());
    return 0;
}
