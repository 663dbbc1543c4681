#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/AssetMiss.h"
#include "engine/core/FileUtils.h"

namespace engine {

namespace {

bool clampVolume(float volume, float& out) {
    if (std::isnan(volume)) return false;
    out = std::clamp(volume, 0.0f, 1.0f);
    return true;
}

}  // namespace

Audio* Audio::getInstance() {
    // Never destroyed: a real backend must not outlive the audio device at exit; the platform
    // replaces it before closing the device.
    static Audio* const instance = new Audio();
    return instance;
}

Audio::Audio() : _backend(std::make_unique<RecordingAudioBackend>()) {}

void Audio::setBackend(std::unique_ptr<AudioBackend> backend) {
    // There is always a backend, so every call below can go straight to it.
    _backend = backend ? std::move(backend) : std::make_unique<RecordingAudioBackend>();
}

// A name the search paths do not find is passed on as it is: the backend decides (a real one
// cannot open it and stays silent; the recording one still logs the call).
std::string Audio::resolve(const std::string& file, SourcePlace where) const {
    std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    if (!path.empty()) return path;
    AssetMiss::report(AssetMiss::Kind::Sound, file, where);
    return file;
}

void Audio::preloadBackgroundMusic(const std::string& file, SourcePlace where) {
    if (!file.empty()) _backend->preloadMusic(resolve(file, where));
}

void Audio::playBackgroundMusic(const std::string& file, bool loop, SourcePlace where) {
    if (!file.empty()) _backend->playMusic(resolve(file, where), loop);
}

void Audio::stopBackgroundMusic() { _backend->stopMusic(); }
void Audio::pauseBackgroundMusic() { _backend->pauseMusic(); }
void Audio::resumeBackgroundMusic() { _backend->resumeMusic(); }
bool Audio::isBackgroundMusicPlaying() const { return _backend->isMusicPlaying(); }

void Audio::setBackgroundMusicVolume(float volume) {
    if (clampVolume(volume, volume)) _backend->setMusicVolume(volume);
}

float Audio::getBackgroundMusicVolume() const { return _backend->getMusicVolume(); }

const std::string& Audio::resolveEffect(const std::string& file, SourcePlace where) {
    FileUtils* files = FileUtils::getInstance();
    if (_effectPathsVersion != files->getSearchPathsVersion()) {
        _effectPaths.clear();
        _effectPathsVersion = files->getSearchPathsVersion();
    }
    if (auto known = _effectPaths.find(file); known != _effectPaths.end()) return known->second;
    std::string path = files->fullPathForFilename(file);
    if (path.empty()) {
        AssetMiss::report(AssetMiss::Kind::Sound, file, where);
        return file;
    }
    return _effectPaths.emplace(file, std::move(path)).first->second;
}

void Audio::preloadEffect(const std::string& file, SourcePlace where) {
    if (!file.empty()) _backend->preloadEffect(resolveEffect(file, where));
}

void Audio::playEffect(const std::string& file, SourcePlace where) {
    if (!file.empty()) _backend->playEffect(resolveEffect(file, where));
}

void Audio::setEffectsVolume(float volume) {
    if (clampVolume(volume, volume)) _backend->setEffectsVolume(volume);
}

float Audio::getEffectsVolume() const { return _backend->getEffectsVolume(); }
void Audio::stopAllEffects() { _backend->stopAllEffects(); }

}  // namespace engine
