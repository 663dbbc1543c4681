#pragma once

#include <map>
#include <string>
#include <vector>

namespace engine {
class Sprite;
}

// The language the player reads. Its texts come from the table "lang_<code>.txt" of the asset
// folder, with English behind it key by key; its lettering pictures are the frames
// "<code>/<name>" of the sheet "lang_<code>.plist", the English frame "<name>" (sheets
// "ui2.plist" and "ui_words.plist") where a language has none. Chosen, in this order, by the
// program (--lang), by the player (the options dialog, kept in the store), by the system's
// preferred languages; English when none of them has a table.
class Language {
public:
    // In the store: 0 (or nothing) follows the system; i + 1 is codes()[i].
    static constexpr const char* KEY_LANGUAGE = "language";
    static constexpr const char* ENGLISH = "en";

    static Language* getInstance();
    // "en", "de", "es", "fr", "it", "pt" (Brazil), "ru": the order of the options dialog.
    static const std::vector<std::string>& codes();
    // The code of the table for a locale name ("de", "DE", "pt-BR", "pt_BR"); "" when none.
    static std::string match(const std::string& locale);
    // Parses a table ("key = text" lines, "#" comments; "~" is a space): false, and `out`
    // holding what came before, at the first line that is none of these.
    static bool parse(const std::string& text, std::map<std::string, std::string>& out);
    // A table is a few kilobytes; a file much larger is not one of ours, and is not read.
    static constexpr size_t MAX_TABLE_BYTES = 256 * 1024;
    // Every key the game letters with the font at run time (the statistics, the desktop's lists,
    // the attract hint, the save-failure notice): without it in English the label is empty.
    static std::vector<std::string> fontKeys();

    // The system's preferred languages, most preferred first (set by the program at start-up;
    // none, as headless, means English).
    void setSystemLocales(const std::vector<std::string>& locales) { systemLocales = locales; }
    // A language that wins over the player's choice for this process ("" for none).
    void setForced(const std::string& code) { forced = code; }
    const std::string& getForced() const { return forced; }
    // Picks the language by the rules above and loads its table and sheet.
    void start();
    // Switches to `code` (English when it has no table) for the rest of the process.
    void use(const std::string& code);
    // The player's choice: the next language of codes(), kept in the store.
    void chooseNext();
    // The player's stored choice, "" when the system decides.
    std::string getStoredChoice() const;

    const std::string& getCode() const { return code; }
    // The text of `key`; "" when not even English has it. Loads the tables when nothing has
    // started the language yet.
    const std::string& text(const std::string& key);
    // The frame name to show for the English frame `name`.
    std::string frame(const std::string& name) const;
    // A sprite of frame(name).
    static engine::Sprite* sprite(const std::string& name);
    // The sheets with the lettering of `code`: "ui2.plist" and "ui_words.plist" for English,
    // else "lang_<code>.plist".
    static std::vector<std::string> sheetsOf(const std::string& code);

private:
    Language() = default;
    void loadTable(const std::string& tableCode, std::map<std::string, std::string>& into);

    std::string code = ENGLISH;
    std::string forced;
    std::vector<std::string> systemLocales;
    std::map<std::string, std::string> texts;
    // The last language use() found the lettering of ("" before any).
    std::string lettered;
    bool loaded = false;
};
