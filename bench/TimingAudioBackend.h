/*
 * Wraps a backend it owns and hands back that backend's answers unchanged. Both preloads go
 * through timed(), which adds their duration to one total shared by music and effects; the other
 * calls are forwarded untimed. The total grows over the object's life and is never reset.
 */
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

// Passes every call on to another backend and adds up the time its preloads take (the sound
// part of start-up).
class TimingAudioBackend : public engine::AudioBackend {
public:
    // The pointer must not be null, since every forwarded call dereferences it unchecked. The
    // parameter hides the member of the same name, so the move takes from the argument.
    explicit TimingAudioBackend(std::unique_ptr<engine::AudioBackend> inner) : inner(std::move(inner)) {}

    double getPreloadSeconds() const { return preloadSeconds; }

    bool preloadMusic(const std::string& path) override { return timed([&] { return inner->preloadMusic(path); }); }
    void playMusic(const std::string& path, bool loop) override { inner->playMusic(path, loop); }
    void stopMusic() override { inner->stopMusic(); }
    void pauseMusic() override { inner->pauseMusic(); }
    void resumeMusic() override { inner->resumeMusic(); }
    bool isMusicPlaying() const override { return inner->isMusicPlaying(); }
    void setMusicVolume(float volume) override { inner->setMusicVolume(volume); }
    float getMusicVolume() const override { return inner->getMusicVolume(); }
    bool preloadEffect(const std::string& path) override { return timed([&] { return inner->preloadEffect(path); }); }
    void playEffect(const std::string& path) override { inner->playEffect(path); }
    void setEffectsVolume(float volume) override { inner->setEffectsVolume(volume); }
    float getEffectsVolume() const override { return inner->getEffectsVolume(); }
    void stopAllEffects() override { inner->stopAllEffects(); }

private:
    template <typename Call>
    bool timed(Call call) {
        // A steady clock never runs backwards, so adjusting the system time cannot distort the
        // sum.
        const auto start = std::chrono::steady_clock::now();
        const bool ok = call();
        // Added whatever the result: a preload of 0.2 s that succeeds and one of 0.3 s that fails
        // leave 0.5.
        preloadSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return ok;
    }

    std::unique_ptr<engine::AudioBackend> inner;
    double preloadSeconds = 0;
};
