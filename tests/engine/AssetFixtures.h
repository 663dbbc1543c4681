#pragma once

// Files for loader tests: a private temporary folder, and PNG images built in memory.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace assetfixtures {

inline uint32_t crc32(const std::string& bytes, size_t begin, size_t end) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = begin; i < end; ++i)
        c = table[(c ^ static_cast<unsigned char>(bytes[i])) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

inline void putBigEndian(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

inline void putChunk(std::string& out, const char* type, const std::string& data) {
    putBigEndian(out, static_cast<uint32_t>(data.size()));
    size_t start = out.size();
    out += type;
    out += data;
    putBigEndian(out, crc32(out, start, out.size()));
}

inline std::string pngSignature() { return std::string("\x89PNG\r\n\x1a\n", 8); }

inline std::string ihdr(uint32_t width, uint32_t height) {
    std::string data;
    putBigEndian(data, width);
    putBigEndian(data, height);
    data += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA, no interlace
    return data;
}

// Only the signature and the header chunk: enough for a header reader, and cheap for sizes
// whose pixels would not fit in memory.
inline std::string pngHeaderOnly(uint32_t width, uint32_t height) {
    std::string out = pngSignature();
    putChunk(out, "IHDR", ihdr(width, height));
    return out;
}

// A complete, valid PNG of transparent pixels (zlib stream of stored blocks).
inline std::string png(uint32_t width, uint32_t height) {
    std::string raw;
    for (uint32_t y = 0; y < height; ++y) {
        raw += '\0';  // filter: none
        raw.append(static_cast<size_t>(width) * 4, '\0');
    }
    std::string z("\x78\x01", 2);
    size_t pos = 0;
    do {
        size_t n = std::min<size_t>(65535, raw.size() - pos);
        bool last = pos + n == raw.size();
        z += static_cast<char>(last ? 1 : 0);
        z += static_cast<char>(n & 0xFF);
        z += static_cast<char>(n >> 8);
        z += static_cast<char>(~n & 0xFF);
        z += static_cast<char>((~n >> 8) & 0xFF);
        z.append(raw, pos, n);
        pos += n;
    } while (pos < raw.size());
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    putBigEndian(z, (b << 16) | a);
    std::string out = pngSignature();
    putChunk(out, "IHDR", ihdr(width, height));
    putChunk(out, "IDAT", z);
    putChunk(out, "IEND", "");
    return out;
}

// A fresh folder removed with everything in it when the test ends.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "engine-test-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) _path = made;
    }
    ~TempDir() {
        std::error_code ec;
        if (!_path.empty()) std::filesystem::remove_all(_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return _path; }
    std::string file(const std::string& name) const { return _path + "/" + name; }
    // Writes `contents` to `name` (folders created) and returns the full path.
    std::string write(const std::string& name, const std::string& contents) const {
        std::filesystem::path full = std::filesystem::path(_path) / name;
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full, std::ios::binary) << contents;
        return full.string();
    }

private:
    std::string _path;
};

inline std::string testdataDir() { return TWINSTALKS_TESTDATA_DIR; }

}  // namespace assetfixtures

// Skips the test when the shared sample files are not next to the repository.
#define SKIP_WITHOUT_TESTDATA(subdir)                                                      \
    do {                                                                                   \
        if (!std::filesystem::is_directory(assetfixtures::testdataDir() + "/" + (subdir))) \
            GTEST_SKIP() << "sample files not found in " << assetfixtures::testdataDir()  \
                         << "/" << (subdir);                                               \
    } while (0)
