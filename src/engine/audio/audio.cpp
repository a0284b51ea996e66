/*
 * Holds what every sound output shares: picking a back end, choosing a decoder by file extension,
 * and cleaning volumes and rates. Decoded samples go to the back end's `_add_sound`, which gives
 * out the id.
 */
#include "engine/audio/audio.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/null_audio.h"
#include "engine/audio/ogg_stream.h"
#include "engine/audio/openal_audio.h"
#include "engine/audio/pcm.h"
#include "engine/audio/wav_reader.h"
#include "engine/core/log.h"

std::unique_ptr<Audio> Audio::open_default() {
    if (auto device = OpenAlAudio::open()) return device;
    zlog::info("audio", "no sound device: sounds are not played");
    return std::make_unique<NullAudio>();
}

Audio::SoundId Audio::load_sound(const std::string& path) {
    std::optional<Pcm> pcm;
    if (path.ends_with(".wav")) {
        pcm = WavReader::read_file(path);
    } else if (path.ends_with(".ogg")) {
        pcm = OggStream::decode_file(path);
    }
    // Reached for a failed decode and for any other extension; the match is case-sensitive, so
    // ".WAV" ends here too.
    if (!pcm) return NONE;
    return _add_sound(std::move(*pcm), path);
}

double Audio::clean_db(double db) { return std::isfinite(db) ? std::clamp(db, MIN_DB, MAX_DB) : 0.0; }

double Audio::clean_pitch(double pitch) {
    // Rates outside 1/16..16 are beyond what the mixer resamples well.
    return std::isfinite(pitch) && pitch > 0.0 ? std::clamp(pitch, 1.0 / 16.0, 16.0) : 1.0;
}

float Audio::gain_of(double db) {
    const double clean = clean_db(db);
    // -20 dB gives 0.1 and 0 dB gives 1; at the -80 dB floor the result is exactly 0 instead of
    // 0.0001.
    return clean <= MIN_DB ? 0.0f : static_cast<float>(std::pow(10.0, clean / 20.0));
}
