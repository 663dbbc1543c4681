#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"
#include "engine/core/SourcePlace.h"

namespace engine {

// The engine's audio service: one music channel and fire-and-forget effects. File names are
// resolved through FileUtils; a file that cannot be found is ignored silently. Until a platform
// sets a real backend, a RecordingAudioBackend is used.
class Audio {
public:
    static Audio* getInstance();

    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend* getBackend() const { return _backend.get(); }

    // Files not found are told to AssetMiss, with where they were asked for.
    void preloadBackgroundMusic(const std::string& file, SourcePlace where = {});
    void playBackgroundMusic(const std::string& file, bool loop, SourcePlace where = {});
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const;

    void preloadEffect(const std::string& file, SourcePlace where = {});
    void playEffect(const std::string& file, SourcePlace where = {});
    void setEffectsVolume(float volume);
    float getEffectsVolume() const;
    void stopAllEffects();

private:
    Audio();
    std::string resolve(const std::string& file, SourcePlace where) const;
    // resolve() for effects, which play many times a run: a found path is kept (until the
    // search folders change), so that playing an effect again neither searches the disk nor
    // allocates. A name not found is looked up again next time (the file may appear later).
    const std::string& resolveEffect(const std::string& file, SourcePlace where);
    std::unique_ptr<AudioBackend> _backend;
    std::unordered_map<std::string, std::string> _effectPaths;
    unsigned _effectPathsVersion = 0;
};

}  // namespace engine
