#include "game/app/Language.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "engine/core/FileUtils.h"
#include "engine/core/Store.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/autoplay/AttractOverlay.h"
#include "game/dialogs/SaveFailedNotice.h"
#include "game/play/PlayerStats.h"

using namespace engine;

namespace {

constexpr size_t kMaxTableBytes = Language::MAX_TABLE_BYTES;
// The lettering sheets of a language, each with one of its frames, by which it is known to be
// loaded.
std::vector<std::pair<std::string, std::string>> letteringOf(const std::string& code) {
    if (code == Language::ENGLISH) return {{"ui2.plist", "h_help.png"}, {"ui_words.plist", "b_language.png"}};
    return {{"lang_" + code + ".plist", code + "/h_help.png"}};
}

// Adds the lettering sheets of `code` not in the cache yet; true when all of them are there.
bool loadLettering(const std::string& code) {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    bool all = true;
    for (const auto& [file, frame] : letteringOf(code)) {
        if (!frames->getSpriteFrameByName(frame)) frames->addSpriteFramesWithFile(file);
        all = all && frames->getSpriteFrameByName(frame);
    }
    return all;
}

// Strips the carriage return as well, so a table with Windows line ends parses the same.
std::string trim(const std::string& s) {
    const size_t first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    const size_t last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

}  // namespace

Language* Language::getInstance() {
    static Language instance;
    return &instance;
}

const std::vector<std::string>& Language::codes() {
    // The order is part of the saved data: the store keeps a position, so moving or inserting an
    // entry changes what an existing choice means.
    static const std::vector<std::string> list{"en", "de", "es", "fr", "it", "pt", "ru"};
    return list;
}

std::string Language::match(const std::string& locale) {
    std::string language;
    for (char c : locale) {
        // Drops region and encoding: "pt_BR.UTF-8" stops at the underscore and leaves "pt".
        if (c == '-' || c == '_' || c == '.' || c == '@') break;
        // tolower is undefined for negative values, which a plain char can hold, hence the cast.
        language += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    const auto& list = codes();
    return std::find(list.begin(), list.end(), language) != list.end() ? language : "";
}

std::vector<std::string> Language::fontKeys() {
    std::vector<std::string> keys{AttractOverlay::HINT, SaveFailedNotice::TEXT_KEY, "list.leaderboard", "list.empty",
                                  "list.achievements", "stats.runs", "stats.time", "stats.total", "stats.best",
                                  "stats.kills", "stats.streak", "stats.season", "stats.missions", "stats.double",
                                  "stats.triple"};
    for (int kind = 0; kind < PlayerStats::KINDS; ++kind) keys.push_back(std::string("stats.") + PlayerStats::kindName(kind));
    return keys;
}

bool Language::parse(const std::string& text, std::map<std::string, std::string>& out) {
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = trim(text.substr(start, end - start));
        // Steps over the newline. For a last line without one this gives size + 1, which ends the
        // loop.
        start = end + 1;
        if (line.empty() || line[0] == '#') continue;
        // Only the first equals sign splits the line: "a = b = c" gives the key "a" and the value
        // "b = c".
        const size_t equals = line.find('=');
        if (equals == std::string::npos) return false;
        const std::string key = trim(line.substr(0, equals));
        std::string value = trim(line.substr(equals + 1));
        if (key.empty() || value.empty()) return false;
        // The font has no no-break space, and nothing it letters is wrapped.
        std::replace(value.begin(), value.end(), '~', ' ');
        // A key given twice keeps its last value.
        out[key] = value;
    }
    return true;
}

void Language::loadTable(const std::string& tableCode, std::map<std::string, std::string>& into) {
    const std::optional<std::string> contents =
        FileUtils::getInstance()->getContents("lang_" + tableCode + ".txt", kMaxTableBytes);
    // A damaged table keeps the lines before the damage; the rest shows English.
    if (contents) parse(*contents, into);
}

void Language::start() {
    std::string chosen = match(forced);
    if (chosen.empty()) chosen = getStoredChoice();
    // Skipped when a choice already stands; otherwise the first locale with a table wins, so
    // "ja-JP", "fr-CA" gives "fr".
    for (size_t i = 0; chosen.empty() && i < systemLocales.size(); ++i) chosen = match(systemLocales[i]);
    use(chosen.empty() ? ENGLISH : chosen);
}

void Language::use(const std::string& wanted) {
    code = match(wanted);
    if (code.empty()) code = ENGLISH;
    texts.clear();
    loaded = true;
    loadTable(ENGLISH, texts);
    if (code != ENGLISH) {
        std::map<std::string, std::string> own;
        loadTable(code, own);
        for (auto& [key, value] : own) texts[key] = std::move(value);
    }
    // The English lettering stands behind every language where its sheets are here (the launch
    // loads them with the others). A port that downloads a language's sheets only for its
    // readers (the web page) has them added here once they have come.
    const bool english = loadLettering(ENGLISH);
    if (code == ENGLISH ? english : loadLettering(code)) lettered = code;
}

std::vector<std::string> Language::sheetsOf(const std::string& code) {
    std::vector<std::string> files;
    for (const auto& [file, frame] : letteringOf(code)) files.push_back(file);
    return files;
}

void Language::chooseNext() {
    const auto& list = codes();
    const auto at = std::find(list.begin(), list.end(), code);
    // Wraps at the end: from "ru", at index 6, (6 + 1) % 7 gives 0, which is "en" and is stored as
    // 1.
    const size_t next = at == list.end() ? 0 : (static_cast<size_t>(at - list.begin()) + 1) % list.size();
    Store::getInstance()->setIntegerForKey(KEY_LANGUAGE, static_cast<int>(next) + 1);
    // Takes effect at once, even over a forced language; the forced one wins again at the next
    // start.
    use(list[next]);
}

std::string Language::getStoredChoice() const {
    const int stored = Store::getInstance()->getIntegerForKey(KEY_LANGUAGE, 0);
    const auto& list = codes();
    // A number outside the list counts as no choice, so it never becomes an index.
    if (stored < 1 || stored > static_cast<int>(list.size())) return "";
    return list[static_cast<size_t>(stored) - 1];
}

const std::string& Language::text(const std::string& key) {
    static const std::string none;
    if (!loaded) use(code);
    const auto found = texts.find(key);
    return found != texts.end() ? found->second : none;
}

std::string Language::frame(const std::string& name) const {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    if (code != ENGLISH) {
        std::string own = code + "/" + name;
        if (frames->getSpriteFrameByName(own)) return own;
    }
    // Pictures without words, and lettering whose sheet is missing or still on its way: the
    // English frame; where even that is not here (a page that downloaded another language's
    // lettering only), the frame of the language whose sheet was there before.
    if (lettered.empty() || lettered == ENGLISH || frames->getSpriteFrameByName(name)) return name;
    std::string before = lettered + "/" + name;
    return frames->getSpriteFrameByName(before) ? before : name;
}

Sprite* Language::sprite(const std::string& name) {
    return Sprite::createWithSpriteFrameName(getInstance()->frame(name));
}
