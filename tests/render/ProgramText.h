#pragma once

// What the tests that run the program share: a file's bytes, and a word quoted for the shell
// line that starts the program.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace program_text {

inline std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Single quotes keep every byte but the quote itself, which closes, escapes and reopens.
inline std::string quoted(const std::string& word) {
    std::string out = "'";
    for (char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

}  // namespace program_text
