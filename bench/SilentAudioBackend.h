#pragma once

#include <string>

#include "engine/audio/AudioBackend.h"

// Plays nothing and keeps nothing but the music channel's state: the game's own cost of
// sound calls, without a device's mixing or the recording backend's growing log.
class SilentAudioBackend : public engine::AudioBackend {
public:
    bool preloadMusic(const std::string&) override { return true; }
    void playMusic(const std::string&, bool) override { playing = true; }
    void stopMusic() override { playing = false; }
    void pauseMusic() override { playing = false; }
    void resumeMusic() override { playing = true; }
    bool isMusicPlaying() const override { return playing; }
    void setMusicVolume(float volume) override { musicVolume = volume; }
    float getMusicVolume() const override { return musicVolume; }
    bool preloadEffect(const std::string&) override { return true; }
    void playEffect(const std::string&) override {}
    void setEffectsVolume(float volume) override { effectsVolume = volume; }
    float getEffectsVolume() const override { return effectsVolume; }
    void stopAllEffects() override {}

private:
    bool playing = false;
    float musicVolume = 1;
    float effectsVolume = 1;
};
