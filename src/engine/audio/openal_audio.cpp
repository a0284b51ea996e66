/*
 * Plays sounds and music through OpenAL. A whole sound is copied into one buffer that any player's
 * source can be pointed at, while music passes through a few small buffers: `play_track` fills and
 * queues them, and `update` takes back the played ones, refills them from the track's stream and
 * queues them again. The calls act on the context that `open` makes current, so that comes before
 * anything else. Music plays on only as long as `update` is called often enough to keep the queue
 * filled.
 */
#include "engine/audio/openal_audio.h"

#include <AL/al.h>
#include <AL/alc.h>

#include "engine/audio/ogg_stream.h"
#include "engine/audio/pcm.h"
#include "engine/core/log.h"

namespace {

// Only one or two channels get this far, since the decoders refuse anything else.
ALenum format_of(int channels) { return channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16; }

void flat_source(ALuint source) {
    // Every sound is heard as is: no position, no distance fall-off.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    // The default maximum gain of 1 would hold back volumes above 0 dB; MAX_DB is a gain of about
    // 15.8.
    alSourcef(source, AL_MAX_GAIN, Audio::gain_of(Audio::MAX_DB));
}

}  // namespace

std::unique_ptr<OpenAlAudio> OpenAlAudio::open() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) return nullptr;
    ALCcontext* context = alcCreateContext(device, nullptr);
    // OpenAL calls need a current context. Until the object exists, the context and device must be
    // released by hand, in that order.
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    // The object owns the device and context from here on, so the early return below releases them
    // through the destructor.
    auto audio = std::unique_ptr<OpenAlAudio>(new OpenAlAudio(device, context));
    alGenSources(1, &audio->_music_source);
    alGenBuffers(STREAM_BUFFERS, audio->_stream_buffers.data());
    // OpenAL keeps the first error until it is read, so one check covers both calls above.
    if (alGetError() != AL_NO_ERROR) {
        zlog::warn("audio", "OpenAL could not make the music source");
        return nullptr;
    }
    flat_source(audio->_music_source);
    zlog::info("audio", audio->name());
    return audio;
}

OpenAlAudio::OpenAlAudio(ALCdevice* device, ALCcontext* context)
    : _device(device), _context(context), _scratch(STREAM_SAMPLES) {}

OpenAlAudio::~OpenAlAudio() {
    // OpenAL will not delete a buffer that a source still uses, so each source is stopped and
    // detached before any buffer goes. The context is released and destroyed after that, and the
    // device closes last.
    if (_music_source) {
        alSourceStop(_music_source);
        alSourcei(_music_source, AL_BUFFER, 0);
        alDeleteSources(1, &_music_source);
    }
    alDeleteBuffers(STREAM_BUFFERS, _stream_buffers.data());
    for (ALuint source : _sources) {
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
    }
    if (!_sources.empty()) alDeleteSources(static_cast<ALsizei>(_sources.size()), _sources.data());
    if (!_buffers.empty()) alDeleteBuffers(static_cast<ALsizei>(_buffers.size()), _buffers.data());
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(_context);
    alcCloseDevice(_device);
}

std::string OpenAlAudio::name() const {
    const char* renderer = alGetString(AL_RENDERER);
    const char* version = alGetString(AL_VERSION);
    return std::string(renderer ? renderer : "OpenAL") + " (" + (version ? version : "?") + ")";
}

Audio::SoundId OpenAlAudio::_add_sound(Pcm pcm, const std::string& path) {
    ALuint buffer = 0;
    // Clears an error left by an earlier call, which would otherwise be blamed on this sound.
    alGetError();
    alGenBuffers(1, &buffer);
    // OpenAL copies the samples, so `pcm` may go away when this method returns.
    alBufferData(buffer, format_of(pcm.channels), pcm.samples.data(),
                 static_cast<ALsizei>(pcm.samples.size() * sizeof(int16_t)), pcm.rate);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        zlog::warn("audio", strf("OpenAL refused %s", path.c_str()));
        return NONE;
    }
    _buffers.push_back(buffer);
    return static_cast<SoundId>(_buffers.size() - 1);
}

// The channel name is not used here; players differ only in their source.
Audio::PlayerId OpenAlAudio::add_player(std::string_view) {
    ALuint source = 0;
    alGetError();
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return NONE;
    flat_source(source);
    _sources.push_back(source);
    return static_cast<PlayerId>(_sources.size() - 1);
}

void OpenAlAudio::play(PlayerId player, SoundId sound, double volume_db, double pitch) {
    if (player < 0 || static_cast<size_t>(player) >= _sources.size()) return;
    if (sound < 0 || static_cast<size_t>(sound) >= _buffers.size()) return;
    const ALuint source = _sources[player];
    // The buffer of a playing source cannot be changed, so it must be stopped first.
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(_buffers[sound]));
    alSourcef(source, AL_GAIN, gain_of(volume_db));
    alSourcef(source, AL_PITCH, static_cast<float>(clean_pitch(pitch)));
    alSourcePlay(source);
}

void OpenAlAudio::stop(PlayerId player) {
    if (player >= 0 && static_cast<size_t>(player) < _sources.size()) alSourceStop(_sources[player]);
}

bool OpenAlAudio::is_playing(PlayerId player) const {
    if (player < 0 || static_cast<size_t>(player) >= _sources.size()) return false;
    // Stays at stopped if the query fails, so the player then counts as free.
    ALint state = AL_STOPPED;
    alGetSourcei(_sources[player], AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

Audio::TrackId OpenAlAudio::open_track(const std::string& path) {
    auto stream = std::make_unique<OggStream>();
    if (!stream->open(path)) return NONE;
    _tracks.push_back(std::move(stream));
    return static_cast<TrackId>(_tracks.size() - 1);
}

void OpenAlAudio::_unqueue_all() {
    alSourceStop(_music_source);
    alSourcei(_music_source, AL_BUFFER, 0);  // unqueues everything of a stopped source
}

// Reads the next piece of the current track into `buffer` and queues it behind the others. False
// means that the stream gave nothing and the buffer was not queued.
bool OpenAlAudio::_fill(ALuint buffer) {
    OggStream& stream = *_tracks[_track];
    // 8192 samples of 44100 Hz stereo are 4096 frames, about 93 ms, so four full buffers hold
    // about 0.37 s.
    const size_t got = stream.read(_scratch, true);
    if (got == 0) return false;
    alBufferData(buffer, format_of(stream.channels()), _scratch.data(), static_cast<ALsizei>(got * sizeof(int16_t)),
                 stream.rate());
    alSourceQueueBuffers(_music_source, 1, &buffer);
    return true;
}

void OpenAlAudio::play_track(TrackId track) {
    if (track < 0 || static_cast<size_t>(track) >= _tracks.size()) return;
    // Buffers still in the queue cannot be given new data, so they are all taken back before the
    // filling below.
    _unqueue_all();
    // Must be set before `_fill`, which reads from the current track.
    _track = track;
    if (!_tracks[track]->rewind()) return;
    for (ALuint buffer : _stream_buffers) {
        if (!_fill(buffer)) break;
    }
    alSourcef(_music_source, AL_GAIN, gain_of(_music_db));
    alSourcePlay(_music_source);
    _music_playing = true;
}

void OpenAlAudio::stop_music() {
    _unqueue_all();
    _music_playing = false;
}

void OpenAlAudio::set_music_db(double db) {
    // Kept as well as applied, because `music_db` reports it and `play_track` sets it again on the
    // source.
    _music_db = clean_db(db);
    alSourcef(_music_source, AL_GAIN, gain_of(_music_db));
}

void OpenAlAudio::update(double) {
    if (!_music_playing || _track == NONE) return;
    ALint processed = 0;
    // Only buffers that have been played to the end can be unqueued, so this count limits the
    // loop.
    alGetSourcei(_music_source, AL_BUFFERS_PROCESSED, &processed);
    for (ALint i = 0; i < processed; ++i) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(_music_source, 1, &buffer);
        if (!_fill(buffer)) break;
    }
    ALint state = AL_STOPPED;
    alGetSourcei(_music_source, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) {
        // A long frame let the queue run dry: start over from what was refilled.
        ALint queued = 0;
        alGetSourcei(_music_source, AL_BUFFERS_QUEUED, &queued);
        if (queued > 0) alSourcePlay(_music_source);
    }
}
