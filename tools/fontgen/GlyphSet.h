#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace assettools {

// The characters a bitmap font must hold, read from a UTF-8 text file. Every character counts,
// the space included; line breaks only separate lines. Duplicates collapse, order is by code.
class GlyphSet {
public:
    static GlyphSet fromText(std::string_view utf8); // throws std::runtime_error on bad UTF-8
    static GlyphSet fromFile(const std::filesystem::path& path); // message starts with the path

    const std::vector<std::uint32_t>& codepoints() const { return codepoints_; }

private:
    std::vector<std::uint32_t> codepoints_;
};

} // namespace assettools
