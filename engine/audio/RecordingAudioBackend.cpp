/*
 * Stands in for a sound device by writing each call to a text log and keeping just enough music
 * state to answer queries. Effects also go to a list of their own, from which the latest ones can
 * be read back. Both lists are trimmed by the same helper.
 */
#include "engine/audio/RecordingAudioBackend.h"

#include <algorithm>
#include <charconv>

namespace engine {

namespace {

// The recording backend is also the default one in long headless runs; the oldest entries
// go once the log is this long, so memory stays bounded.
constexpr size_t kMaxEntries = 10000;

// Accepts both kinds of slash: "sfx/click.mp3" gives "click.mp3", and a name without folders comes
// back whole.
std::string baseName(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string formatVolume(float volume) {
    char buffer[32];
    // to_chars writes the shortest text that reads back as the same float, whatever the locale:
    // 0.5 gives "0.5" and 1 gives "1".
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, volume);
    return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}

void append(std::vector<std::string>& list, std::string entry) {
    // Dropping half at once keeps the costly shift of the vector rare: at 10000 entries the oldest
    // 5000 go, and the new one makes 5001.
    if (list.size() >= kMaxEntries) list.erase(list.begin(), list.begin() + kMaxEntries / 2);
    list.push_back(std::move(entry));
}

}  // namespace

bool RecordingAudioBackend::preloadMusic(const std::string& path) {
    append(_log, "preloadMusic " + baseName(path));
    return true;
}

void RecordingAudioBackend::playMusic(const std::string& path, bool loop) {
    append(_log, "playMusic " + baseName(path));
    _musicFile = baseName(path);
    _musicLoop = loop;
    _musicStarted = true;
    // New music starts unpaused even if the previous one was paused.
    _musicPaused = false;
}

void RecordingAudioBackend::stopMusic() {
    append(_log, "stopMusic");
    // The file name and loop flag stay, so they still tell what was played last.
    _musicStarted = false;
    _musicPaused = false;
}

void RecordingAudioBackend::pauseMusic() {
    append(_log, "pauseMusic");
    // Without started music the call is logged but leaves no pause behind.
    if (_musicStarted) _musicPaused = true;
}

void RecordingAudioBackend::resumeMusic() {
    append(_log, "resumeMusic");
    _musicPaused = false;
}

bool RecordingAudioBackend::isMusicPlaying() const { return _musicStarted && !_musicPaused; }

void RecordingAudioBackend::setMusicVolume(float volume) {
    append(_log, "setMusicVolume " + formatVolume(volume));
    _musicVolume = volume;
}

bool RecordingAudioBackend::preloadEffect(const std::string& path) {
    append(_log, "preloadEffect " + baseName(path));
    return true;
}

void RecordingAudioBackend::playEffect(const std::string& path) {
    append(_log, "playEffect " + baseName(path));
    // Kept apart from the log, so clearLog() does not affect lastEffects().
    append(_effects, baseName(path));
}

void RecordingAudioBackend::setEffectsVolume(float volume) {
    append(_log, "setEffectsVolume " + formatVolume(volume));
    _effectsVolume = volume;
}

void RecordingAudioBackend::stopAllEffects() { append(_log, "stopAllEffects"); }

std::vector<std::string> RecordingAudioBackend::lastEffects(size_t count) const {
    // Asking for more than was played returns all there is.
    size_t n = std::min(count, _effects.size());
    return std::vector<std::string>(_effects.end() - static_cast<std::ptrdiff_t>(n), _effects.end());
}

}  // namespace engine
