#pragma once

#include <string>

#include "bubble/bubble_seams.h"

class Gfx;
class Sfx;
class Show;

// The bubble game's seams over the program's long-lived services: the sound service for its
// effects, voices and music, the show's profile for the name, looks and experience, and the
// graphics-quality service for the sun, sky, materials and canvas.
class SfxBubbleSound final : public BubbleSound {
public:
    explicit SfxBubbleSound(Sfx& sfx) : _sfx(sfx) {}
    void play(std::string_view name, float volume_db, float pitch) override;
    void voice(int set, std::string_view event, float volume_db, float pitch, bool important) override;
    void play_music(std::string_view track) override;

private:
    Sfx& _sfx;
};

class ShowBubbleProfile final : public BubbleProfile {
public:
    explicit ShowBubbleProfile(Show& show) : _show(show) {}
    std::string name() const override;
    int color() const override;
    int skin() const override;
    Value look() const override;
    // Through the show, which saves the profile file.
    int add_xp(int64_t n) override;
    std::string country() const override;

private:
    Show& _show;
};

class GfxBubbleQuality final : public BubbleGfx {
public:
    explicit GfxBubbleQuality(Gfx& gfx) : _gfx(gfx) {}
    bool hq() const override;
    bool capable() const override;
    glm::vec2 canvas_size() const override;
    void setup_sun(DirectionalLight& sun) override;
    void setup_env(Environment& env) override;
    void enhance(Node& node) override;

private:
    Gfx& _gfx;
};
