#pragma once

#include <string>

namespace engine {

// What actually makes sound. Paths are resolved by the Audio front before they arrive here.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual bool preloadMusic(const std::string& path) = 0;
    virtual void playMusic(const std::string& path, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual bool isMusicPlaying() const = 0;
    virtual void setMusicVolume(float volume) = 0;  // 0..1
    virtual float getMusicVolume() const = 0;

    virtual bool preloadEffect(const std::string& path) = 0;
    // Fire and forget; loads the effect first when it was not preloaded.
    virtual void playEffect(const std::string& path) = 0;
    virtual void setEffectsVolume(float volume) = 0;
    virtual float getEffectsVolume() const = 0;
    virtual void stopAllEffects() = 0;
};

}  // namespace engine
