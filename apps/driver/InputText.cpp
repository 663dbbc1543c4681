/*
 * Reads a file or standard input into a string under a byte limit, and makes control bytes in a
 * text visible. Both sources go through one descriptor loop, and the two functions share no state.
 */
#include "apps/driver/InputText.h"

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>
#ifdef _WIN32
#include <io.h>
#endif

namespace twinstalks {

namespace {

#ifdef _WIN32
// Windows starts no programs from ours that could inherit the file; the bytes are read as they
// are, without turning CR LF into LF.
constexpr int OPEN_FLAGS = O_RDONLY | O_BINARY;
#else
constexpr int OPEN_FLAGS = O_RDONLY | O_CLOEXEC;
#endif

}  // namespace

InputText::Read InputText::readBounded(const std::string& file, size_t maxBytes, std::string& text) {
    text.clear();
    const bool standardInput = file == "-";
    const int fd = standardInput ? STDIN_FILENO : ::open(file.c_str(), OPEN_FLAGS);
    if (fd < 0) return Read::Failed;
#ifdef _WIN32
    if (standardInput) _setmode(fd, O_BINARY);
#endif
    Read result = Read::Done;
    char buffer[65536];
    while (true) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal interrupted the read before any data came; trying again loses nothing.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            result = Read::Failed;
            break;
        }
        if (n == 0) break;
        // Tested before appending, so text never outgrows the limit: with maxBytes 10, ten bytes
        // pass and eleven are refused.
        if (text.size() + static_cast<size_t>(n) > maxBytes) {
            result = Read::TooLarge;
            break;
        }
        text.append(buffer, static_cast<size_t>(n));
    }
    // Standard input was not opened here, so it stays open.
    if (!standardInput) ::close(fd);
    // A caller gets the whole input or an empty text, never a part.
    if (result != Read::Done) text.clear();
    return result;
}

std::string InputText::escapeForTerminal(const std::string& text) {
    static constexpr char HEX[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // U+0080 to U+009F are 0xc2 and a second byte up to 0x9f in UTF-8; 0xc2 0xa9 is printable
        // and passes.
        const bool c1 = c == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                        static_cast<unsigned char>(text[i + 1]) <= 0x9f;
        if (c == '\n' || (c >= 0x20 && c != 0x7f && !c1)) {
            out += static_cast<char>(c);
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else {
            const unsigned char shown = c1 ? static_cast<unsigned char>(text[++i]) : c;
            out += c1 ? "\\u00" : "\\x";
            out += HEX[shown >> 4];
            out += HEX[shown & 15];
        }
    }
    return out;
}

}  // namespace twinstalks
