#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Keeps a log of every call instead of making sound ("playEffect click.mp3", "pauseMusic",
// ...: the call's name, a space, the file's name without folders). Music state follows the
// calls as a real channel would.
class RecordingAudioBackend : public AudioBackend {
public:
    bool preloadMusic(const std::string& path) override;
    void playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override;
    void setMusicVolume(float volume) override;
    float getMusicVolume() const override { return _musicVolume; }
    bool preloadEffect(const std::string& path) override;
    void playEffect(const std::string& path) override;
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override { return _effectsVolume; }
    void stopAllEffects() override;

    const std::vector<std::string>& getLog() const { return _log; }
    void clearLog() { _log.clear(); }
    const std::string& getMusicFile() const { return _musicFile; }
    bool isMusicLooping() const { return _musicLoop; }
    bool isMusicPaused() const { return _musicPaused; }
    // The last `count` effects played, oldest first.
    std::vector<std::string> lastEffects(size_t count) const;

private:
    std::vector<std::string> _log;
    std::vector<std::string> _effects;
    std::string _musicFile;
    bool _musicLoop = false;
    bool _musicStarted = false;
    bool _musicPaused = false;
    float _musicVolume = 1;
    float _effectsVolume = 1;
};

}  // namespace engine
