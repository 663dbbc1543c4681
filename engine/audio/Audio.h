#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

// The engine's audio service: one music channel and fire-and-forget effects. File names are
// resolved through FileUtils; a file that cannot be found is ignored silently. Until a platform
// sets a real backend, a RecordingAudioBackend is used.
class Audio {
public:
    static Audio* getInstance();

    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend* getBackend() const { return _backend.get(); }

    void preloadBackgroundMusic(const std::string& file);
    void playBackgroundMusic(const std::string& file, bool loop);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const;

    void preloadEffect(const std::string& file);
    void playEffect(const std::string& file);
    void setEffectsVolume(float volume);
    float getEffectsVolume() const;
    void stopAllEffects();

private:
    Audio();
    std::string resolve(const std::string& file) const;
    std::unique_ptr<AudioBackend> _backend;
};

}  // namespace engine
