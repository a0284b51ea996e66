/*
 * Gives the bubble game its sound, canvas size and profile from local means. Effects are loaded
 * once at construction and music is opened by name on request; audio and resources are held by
 * reference, so they must outlive the sound object.
 */
#include "bubble/plain_services.h"

#include <array>

#include "engine/files/resources.h"
#include "engine/render/renderer.h"

namespace {

constexpr std::array<std::string_view, 15> EFFECTS = {"dive",    "bonk",  "crack", "boom",   "pop",
                                                      "tick",    "wee",   "boing", "powerup", "select",
                                                      "door",    "fanfare", "cheer", "womp", "chime"};
constexpr double MUSIC_DB = -9.0;

}  // namespace

PlainSound::PlainSound(Audio& audio, const Resources& resources) : _audio(audio), _resources(resources), _effects(audio, 8) {
    _effects.load(resources, EFFECTS);
}

void PlainSound::play(std::string_view name, float volume_db, float pitch) { _effects.play(name, volume_db, pitch); }

void PlainSound::play_music(std::string_view track) {
    if (track == _track) return;
    // The name is stored before the file is opened, so a track that fails to open is not tried
    // again until another one has been asked for.
    _track = std::string(track);
    const Audio::TrackId id = _audio.open_track(_resources.path("sounds/" + _track + ".ogg"));
    if (id == Audio::NONE) return;
    _audio.set_music_db(MUSIC_DB);
    _audio.play_track(id);
}

glm::vec2 PlainGfx::canvas_size() const {
    if (!_capable || !_renderer) return {640.0f, 480.0f};
    return _renderer->canvas_view().size;
}

int PlainProfile::add_xp(int64_t n) {
    // Zero and negative amounts are ignored, so the total never falls through this call.
    if (n > 0) _xp += n;
    return 0;
}
