#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

struct _Mix_Music;
struct Mix_Chunk;

namespace engine {

// Sound through SDL2_mixer: one music stream (Mix_PlayMusic) and effects as cached chunks
// played on any free channel. Works with SDL_AUDIODRIVER=dummy, where nothing is heard but
// files load and the music channel keeps its state.
class SdlAudioBackend : public AudioBackend {
public:
    // Opens the audio device and MP3 support. None, with `error`, when no device opens.
    static std::unique_ptr<SdlAudioBackend> create(std::string* error = nullptr);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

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

    // Deferring: effects preloaded from now on are only noted, not decoded, so that a launch
    // is not held up by decoding every effect (the web page shows its first frame sooner);
    // loadDeferredEffects decodes them later, between frames. An effect played before its turn
    // is decoded then, so it is never lost. Off by default: preloading decodes at once.
    void setDeferEffectLoading(bool defer) { _deferEffects = defer; }
    // Decodes noted effects in the order they were preloaded, at least one and then more
    // while less than `budgetSeconds` have passed. Returns how many are still waiting.
    size_t loadDeferredEffects(double budgetSeconds);
    size_t getDeferredEffectCount() const { return _deferred.size(); }

    size_t getCachedEffectCount() const { return _effects.size(); }
    // Effects started so far (whether or not a channel was free); for tests.
    int getEffectsStarted() const { return _effectsStarted; }
    const std::string& getDriverName() const { return _driverName; }

private:
    SdlAudioBackend() = default;
    _Mix_Music* musicFor(const std::string& path);
    Mix_Chunk* effectFor(const std::string& path);

    std::map<std::string, _Mix_Music*> _music;  // a file that failed to load maps to none
    std::map<std::string, Mix_Chunk*> _effects;
    std::deque<std::string> _deferred;  // preloaded while deferring, not decoded yet
    bool _deferEffects = false;
    float _musicVolume = 1;
    float _effectsVolume = 1;
    int _effectsStarted = 0;
    bool _opened = false;
    std::string _driverName;
};

}  // namespace engine
