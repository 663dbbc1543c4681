/*
 * Plays one music stream and overlapping effects through SDL2_mixer, loading files on first use
 * and keeping them by path. The create() function opens the audio subsystem, the MP3 decoder and
 * the device in that order, and the destructor closes them in reverse. Preload and play calls meet
 * in musicFor() and effectFor(), whose maps own the loaded data until destruction. While deferral
 * is on, effect preloads only queue their paths, and loadDeferredEffects() works the queue off in
 * time slices.
 */
#include "engine/audio/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

namespace engine {

namespace {

constexpr int FREQUENCY = 44100;
constexpr int CHANNELS = 2;
constexpr int CHUNK_BYTES = 1024;
constexpr int EFFECT_CHANNELS = 16;

float clampVolume(float volume) {
    if (!(volume > 0)) return 0;  // also NaN
    return std::min(volume, 1.0f);
}

// Scales 0..1 to the mixer's integer range of 0..128; adding 0.5 rounds to nearest, so 0.7 gives
// 89.6 and becomes 90.
int mixerVolume(float volume) {
    return static_cast<int>(clampVolume(volume) * MIX_MAX_VOLUME + 0.5f);
}

}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::create(std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = std::string("no audio: ") + SDL_GetError();
        return nullptr;
    }
    // Mix_Init returns a mask of the formats it has ready, so the MP3 bit is tested by itself.
    // Each failure from here on undoes the steps that had succeeded before it.
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) {
        if (error) *error = std::string("no MP3 support in SDL2_mixer: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    if (Mix_OpenAudio(FREQUENCY, MIX_DEFAULT_FORMAT, CHANNELS, CHUNK_BYTES) != 0) {
        if (error) *error = std::string("cannot open the audio device: ") + Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(EFFECT_CHANNELS);
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
    // Tells the destructor that there is something to shut down.
    backend->_opened = true;
    if (const char* driver = SDL_GetCurrentAudioDriver()) backend->_driverName = driver;
    return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
    if (!_opened) return;
    // Playback stops before the data it reads is freed, and the data is freed while the mixer is
    // still open.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [path, chunk] : _effects)
        if (chunk) Mix_FreeChunk(chunk);
    for (auto& [path, music] : _music)
        if (music) Mix_FreeMusic(music);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Music* SdlAudioBackend::musicFor(const std::string& path) {
    auto found = _music.find(path);
    if (found != _music.end()) return found->second;
    Mix_Music* music = path.empty() ? nullptr : Mix_LoadMUS(path.c_str());
    // A failed load is stored as null too, so a bad path costs one attempt and is not tried again.
    _music[path] = music;
    return music;
}

Mix_Chunk* SdlAudioBackend::effectFor(const std::string& path) {
    auto found = _effects.find(path);
    if (found != _effects.end()) return found->second;
    // Asked for before its deferred turn: decoded now, and not again later.
    if (!_deferred.empty()) {
        auto waiting = std::find(_deferred.begin(), _deferred.end(), path);
        if (waiting != _deferred.end()) _deferred.erase(waiting);
    }
    // The file is opened and closed here rather than by Mix_LoadWAV, which leaves the handle
    // open when the decoder rejects a file that is only a header.
    Mix_Chunk* chunk = nullptr;
    if (!path.empty()) {
        if (SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb")) {
            chunk = Mix_LoadWAV_RW(file, 0);
            SDL_RWclose(file);
        }
    }
    // Volume belongs to each chunk, and setEffectsVolume() reaches just those already loaded, so a
    // new one takes the current level here.
    if (chunk) Mix_VolumeChunk(chunk, mixerVolume(_effectsVolume));
    _effects[path] = chunk;
    return chunk;
}

bool SdlAudioBackend::preloadMusic(const std::string& path) { return musicFor(path) != nullptr; }

void SdlAudioBackend::playMusic(const std::string& path, bool loop) {
    Mix_Music* music = musicFor(path);
    if (!music) return;
    Mix_VolumeMusic(mixerVolume(_musicVolume));
    // -1 repeats until halted; 1 plays the piece once.
    Mix_PlayMusic(music, loop ? -1 : 1);
}

void SdlAudioBackend::stopMusic() { Mix_HaltMusic(); }

void SdlAudioBackend::pauseMusic() { Mix_PauseMusic(); }

void SdlAudioBackend::resumeMusic() { Mix_ResumeMusic(); }

bool SdlAudioBackend::isMusicPlaying() const {
    // Paused music still counts as playing for Mix_PlayingMusic, hence the second test.
    return Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}

void SdlAudioBackend::setMusicVolume(float volume) {
    _musicVolume = clampVolume(volume);
    Mix_VolumeMusic(mixerVolume(_musicVolume));
}

bool SdlAudioBackend::preloadEffect(const std::string& path) {
    // With deferral on, true for a new path means queued, not decoded; a path already tried
    // reports its real result.
    if (!_deferEffects || _effects.count(path)) return effectFor(path) != nullptr;
    if (std::find(_deferred.begin(), _deferred.end(), path) == _deferred.end()) _deferred.push_back(path);
    return true;
}

size_t SdlAudioBackend::loadDeferredEffects(double budgetSeconds) {
    const Uint64 start = SDL_GetPerformanceCounter();
    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    while (!_deferred.empty()) {
        const std::string path = std::move(_deferred.front());
        _deferred.pop_front();
        effectFor(path);
        // Checked after each decode, so even a zero budget makes progress and the last file may
        // overrun: at 3 ms per file, a 4 ms budget decodes two.
        if (static_cast<double>(SDL_GetPerformanceCounter() - start) / ticksPerSecond >= budgetSeconds) break;
    }
    return _deferred.size();
}

void SdlAudioBackend::playEffect(const std::string& path) {
    Mix_Chunk* chunk = effectFor(path);
    if (!chunk) return;
    // Counts attempts, including those dropped when all channels are busy.
    ++_effectsStarted;
    Mix_PlayChannel(-1, chunk, 0);  // no free channel: this effect is dropped, as on a phone
}

void SdlAudioBackend::setEffectsVolume(float volume) {
    _effectsVolume = clampVolume(volume);
    for (auto& [path, chunk] : _effects)
        if (chunk) Mix_VolumeChunk(chunk, mixerVolume(_effectsVolume));
}

void SdlAudioBackend::stopAllEffects() { Mix_HaltChannel(-1); }

}  // namespace engine
