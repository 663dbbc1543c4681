#pragma once

#include <string>

#include "engine/core/SourcePlace.h"

namespace engine { class Audio; }

// The game's front of the engine's audio: music and effects behind the player's two stored
// switches, remembering the last track so that switching music back on continues or restarts
// it. Lives for the whole process.
class SoundManager {
public:
    static constexpr const char* KEY_MUSIC = "vorka_music_opt";
    static constexpr const char* KEY_SOUND = "vorka_sound_opt";

    static SoundManager* sharedSoundManager();

    // `where`: the lookup's place in the source, for the report of a sound not found.
    void preloadSound(const std::string& name, engine::SourcePlace where = {});
    void preloadMusic(const std::string& name, engine::SourcePlace where = {});
    void playSound(const std::string& name, engine::SourcePlace where = {});
    void playMusic(const std::string& name, bool loop, engine::SourcePlace where = {});
    void pauseMusic();
    void resumeMusic(const std::string& name);
    void gainFocus();
    void setVolumeMusic(float volume);

    bool getMusicEnable() const { return musicEnable; }
    bool getSoundEnable() const { return soundEnable; }
    void setMusicEnable(bool on);
    void setSoundEnable(bool on);

    const std::string& getCurrentMusic() const { return currentMusic; }
    bool isMusicStarted() const { return musicStarted; }
    // Reads the switches from the store again and forgets the track, as at process start
    // (a new launch in the same process, e.g. in tests).
    void reload();

private:
    SoundManager();

    bool musicEnable = true;
    bool soundEnable = true;
    engine::Audio* audioEngine = nullptr;
    std::string currentMusic;
    bool loopMusic = false;
    bool musicStarted = true;
};
