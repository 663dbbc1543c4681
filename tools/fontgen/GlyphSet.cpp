/*
 * Decodes UTF-8 text by hand into a sorted list of distinct code points and refuses the whole
 * input at the first malformed sequence. Loading from a file reads the raw bytes and passes them
 * to the text decoder, so both routes apply the same checks. Offsets in error messages count bytes
 * from the start of the text, not characters.
 */
#include "GlyphSet.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace assettools {

GlyphSet GlyphSet::fromText(std::string_view utf8)
{
    GlyphSet set;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        int extra = 0;
        std::uint32_t code = 0;
        if (lead < 0x80) {
            code = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            code = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            code = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            code = lead & 0x07;
        } else {
            throw std::runtime_error("invalid UTF-8 at byte " + std::to_string(i));
        }
        // The last byte of the sequence must exist: for C3 A9 at i = 0, extra is 1 and index 1 is
        // below the size of 2.
        if (i + static_cast<std::size_t>(extra) >= utf8.size())
            throw std::runtime_error("truncated UTF-8 at byte " + std::to_string(i));
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80)
                throw std::runtime_error("invalid UTF-8 at byte " + std::to_string(i));
            // Each continuation byte adds six bits: C3 A9 starts as 3, then 3 * 64 + 41 gives 233.
            code = (code << 6) | (next & 0x3F);
        }
        // Indexed by extra, this rejects overlong forms: C0 80 decodes to 0, below the two-byte
        // minimum of 0x80.
        static constexpr std::uint32_t smallest[] = {0, 0x80, 0x800, 0x10000};
        if (code < smallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            throw std::runtime_error("invalid UTF-8 at byte " + std::to_string(i));
        // Advancing before the skip below keeps a line break from looping forever.
        i += static_cast<std::size_t>(extra) + 1;
        if (code == '\n' || code == '\r' || code == 0xFEFF)
            continue;
        if (code < 0x20 || code == 0x7F)
            throw std::runtime_error("control character U+" + std::to_string(code) + " in the glyph set");
        set.codepoints_.push_back(code);
    }
    // std::unique drops only neighbouring duplicates, so the sort must come first.
    std::sort(set.codepoints_.begin(), set.codepoints_.end());
    set.codepoints_.erase(std::unique(set.codepoints_.begin(), set.codepoints_.end()), set.codepoints_.end());
    if (set.codepoints_.empty())
        throw std::runtime_error("the glyph set is empty");
    return set;
}

GlyphSet GlyphSet::fromFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error(path.string() + ": cannot open");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    try {
        return fromText(text);
    } catch (const std::exception& failure) {
        throw std::runtime_error(path.string() + ": " + failure.what());
    }
}

} // namespace assettools
