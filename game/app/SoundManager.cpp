/*
 * Plays music and effects through the engine's audio, as far as the two switches allow. The last
 * track's name and loop flag are kept so that resumeMusic can choose between resuming a paused
 * track, playing the remembered one from its start and starting the one it is given. Changing a
 * switch writes it to the store at once, and reload reads both back.
 */
#include "game/app/SoundManager.h"

#include "engine/audio/Audio.h"
#include "engine/core/Store.h"

SoundManager* SoundManager::sharedSoundManager() {
    static SoundManager* instance = new SoundManager();  // never destroyed
    return instance;
}

SoundManager::SoundManager() { reload(); }

void SoundManager::reload() {
    auto* store = engine::Store::getInstance();
    musicEnable = store->getBoolForKey(KEY_MUSIC, true);
    soundEnable = store->getBoolForKey(KEY_SOUND, true);
    audioEngine = engine::Audio::getInstance();
    currentMusic.clear();
    loopMusic = false;
    // False when music is stored as off, so the first switch-on plays the remembered track afresh
    // instead of resuming it.
    musicStarted = musicEnable;
}

void SoundManager::preloadSound(const std::string& name, engine::SourcePlace where) {
    audioEngine->preloadEffect(name, where);
}

void SoundManager::preloadMusic(const std::string& name, engine::SourcePlace where) {
    audioEngine->preloadBackgroundMusic(name, where);
}

void SoundManager::playSound(const std::string& name, engine::SourcePlace where) {
    if (soundEnable) audioEngine->playEffect(name, where);
}

void SoundManager::playMusic(const std::string& name, bool loop, engine::SourcePlace where) {
    // Asking for the current track again lets it run on instead of starting over. A different loop
    // value is then only remembered for a later start.
    if (name == currentMusic) {
        if (!audioEngine->isBackgroundMusicPlaying()) audioEngine->resumeBackgroundMusic();
    } else {
        audioEngine->playBackgroundMusic(name, loop, where);
    }
    currentMusic = name;
    loopMusic = loop;
    // With music off the track stays loaded and silently paused, ready for the switch.
    if (!musicEnable) audioEngine->pauseBackgroundMusic();
}

void SoundManager::pauseMusic() { audioEngine->pauseBackgroundMusic(); }

void SoundManager::resumeMusic(const std::string& name) {
    if (!musicEnable) return;
    if (!audioEngine->isBackgroundMusicPlaying() && musicStarted) {
        audioEngine->resumeBackgroundMusic();
    } else if (!currentMusic.empty()) {
        audioEngine->playBackgroundMusic(currentMusic, loopMusic);
    } else {
        audioEngine->playBackgroundMusic(name, true);
        currentMusic = name;
    }
    musicStarted = true;
}

void SoundManager::gainFocus() { resumeMusic(currentMusic); }

void SoundManager::setVolumeMusic(float volume) { audioEngine->setBackgroundMusicVolume(volume); }

void SoundManager::setMusicEnable(bool on) {
    // Must be set before gainFocus below, because resumeMusic returns at once while music is off.
    musicEnable = on;
    engine::Store::getInstance()->setBoolForKey(KEY_MUSIC, on);
    if (on) {
        gainFocus();
    } else {
        pauseMusic();
    }
}

void SoundManager::setSoundEnable(bool on) {
    // Applies from the next playSound; an effect already playing is not stopped here.
    soundEnable = on;
    engine::Store::getInstance()->setBoolForKey(KEY_SOUND, on);
}
