/*
 * Passes the bubble game's calls on to the sound, show and graphics services. The adapters hold
 * only a reference, so the service must outlive them, and profile values are read afresh at each
 * call instead of being cached.
 */
#include "app/bubble_links.h"

#include "round/services/gfx.h"
#include "round/services/sfx.h"
#include "round/show/show.h"

void SfxBubbleSound::play(std::string_view name, float volume_db, float pitch) { _sfx.play(name, volume_db, pitch); }

void SfxBubbleSound::voice(int set, std::string_view event, float volume_db, float pitch, bool important) {
    _sfx.voice(set, event, volume_db, pitch, important);
}

void SfxBubbleSound::play_music(std::string_view track) { _sfx.play_music(track); }

std::string ShowBubbleProfile::name() const { return _show.profile().my_name; }

int ShowBubbleProfile::color() const { return _show.profile().my_color; }

int ShowBubbleProfile::skin() const { return _show.profile().my_skin; }

Value ShowBubbleProfile::look() const { return _show.profile().my_look.to_value(); }

// Zero and negative amounts stop here and return 0, so they neither reach the show nor cause a
// save: add_xp(-5) leaves the profile as it was.
int ShowBubbleProfile::add_xp(int64_t n) { return n > 0 ? _show.add_xp(n) : 0; }

std::string ShowBubbleProfile::country() const { return _show.country(); }

bool GfxBubbleQuality::hq() const { return _gfx.hq(); }

bool GfxBubbleQuality::capable() const { return _gfx.capable(); }

glm::vec2 GfxBubbleQuality::canvas_size() const { return _gfx.view().size; }

void GfxBubbleQuality::setup_sun(DirectionalLight& sun) { _gfx.setup_sun(sun); }

void GfxBubbleQuality::setup_env(Environment& env) { _gfx.setup_env(env); }

void GfxBubbleQuality::enhance(Node& node) { _gfx.enhance(node); }
