#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace twinstalks {

// Reads one asset file all the way through and says what is wrong with it. What an install
// can do to a file (cut it short, change bytes, put another file in its place) is caught by
// the checksums its encoder wrote into it, without decoding it: a picture's every chunk is
// checked against its CRC-32 (from the signature and header to the end chunk), a sound's
// stream against the length and CRC-16 of its encoder's record (a sound without that record
// is decoded frame by frame instead), and a font's declared counts (pages, chars, kernings)
// must match what it holds. Headers alone say little: a picture cut in half has a perfect
// header.
class AssetFileCheck {
public:
    // What a text table ("lang_<code>.txt") must be; the game's own rules, given by the program.
    struct TextTableRules {
        size_t maxBytes = 0;  // a larger table is not read at all
        std::function<bool(const std::string& text, std::map<std::string, std::string>& out)> parse;
        std::vector<std::string> englishKeys;  // the keys the English table must hold
        std::string englishFile = "lang_en.txt";
    };

    // Empty when the file is sound; else what is wrong (without the file's name).
    static std::string checkPicture(const std::string& path);
    static std::string checkSound(const std::string& path);
    static std::string checkFontCounts(const std::string& path);
    // A table within the size limit, in UTF-8, every line a text, not empty, and the English one
    // with every key the game letters with its font.
    static std::string checkTextTable(const std::string& path, const TextTableRules& rules);
};

}  // namespace twinstalks
