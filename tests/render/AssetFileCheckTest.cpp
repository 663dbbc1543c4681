// The start-up check of one picture: a whole one passes, and what an install can do to a file
// (cut it anywhere, change a byte anywhere) is named, without decoding its pixels.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "ProgramText.h"
#include "apps/driver/AssetFileCheck.h"

namespace fs = std::filesystem;
using twinstalks::AssetFileCheck;

namespace {

uint32_t crc32Of(const std::string& bytes) {
    uint32_t crc = 0xffffffffu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xedb88320u : crc >> 1;
    }
    return ~crc;
}

void putBigEndian(std::string& bytes, size_t at, uint32_t value) {
    for (size_t i = 0; i < 4 && at + i < bytes.size(); ++i) bytes[at + i] = static_cast<char>(value >> (24 - 8 * i));
}

uint32_t bigEndianAt(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// Where the chunk of `type` starts (its length field), or npos.
size_t chunkAt(const std::string& png, const std::string& type) {
    for (size_t at = 8; at + 12 <= png.size(); at += 12 + bigEndianAt(png, at))
        if (png.compare(at + 4, 4, type) == 0) return at;
    return std::string::npos;
}

TEST(AssetFileCheckTest, APictureCutOrChangedAnywhereIsNamedWithoutDecodingIt) {
    const fs::path original = fs::path(TWINSTALKS_ASSET_DIR) / "l_pause.png";
    if (!fs::exists(original)) GTEST_SKIP() << "built assets missing in " TWINSTALKS_ASSET_DIR;
    const std::string whole = program_text::readAll(original);
    const size_t idat = chunkAt(whole, "IDAT"), iend = chunkAt(whole, "IEND");
    ASSERT_NE(idat, std::string::npos);
    ASSERT_NE(iend, std::string::npos);
    const fs::path file = fs::temp_directory_path() / ("twinstalks-picture-check-" + std::to_string(getpid()) + ".png");

    struct Case {
        const char* what;
        std::function<std::string(std::string)> damage;
        const char* says;  // "" for a sound picture
    };
    auto flipAt = [](size_t at) {
        return [at](std::string bytes) {
            bytes[at] ^= 0x10;
            return bytes;
        };
    };
    auto cutTo = [](size_t size) { return [size](std::string bytes) { return bytes.substr(0, size); }; };
    const Case cases[] = {
        {"whole", [](std::string bytes) { return bytes; }, ""},
        {"bytes after its end chunk", [](std::string bytes) { return bytes + "tail"; }, ""},
        {"empty", cutTo(0), "no PNG signature"},
        {"cut in the signature", cutTo(5), "no PNG signature"},
        {"cut in the header chunk", cutTo(20), "cut short"},
        {"cut in the pixels", cutTo(idat + 8 + bigEndianAt(whole, idat) / 2), "cut short"},
        {"cut before the end chunk", cutTo(iend), "cut short"},
        {"cut in the end chunk", cutTo(whole.size() - 2), "cut short"},
        {"a byte of the header changed", flipAt(18), "IHDR chunk does not match"},
        {"a byte of the pixels changed", flipAt(idat + 8 + bigEndianAt(whole, idat) / 2), "IDAT chunk does not match"},
        {"a byte of a checksum changed", flipAt(whole.size() - 1), "IEND chunk does not match"},
        {"a chunk's length changed", flipAt(idat + 2), "IDAT"},
        {"no pixels", [&](std::string bytes) { return bytes.erase(idat, iend - idat); }, "no pixel data"},
        {"a header of no width, with its checksum", [](std::string bytes) {
             putBigEndian(bytes, 16, 0);
             putBigEndian(bytes, 29, crc32Of(bytes.substr(12, 17)));
             return bytes;
         }, "impossible"},
        {"a sound in its place", [](std::string) { return std::string("ID3\3\0\0\0\0\0\0", 10) + std::string(400, '\xff'); },
         "no PNG signature"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.damage(whole);
        const std::string problem = AssetFileCheck::checkPicture(file.string());
        if (*c.says == '\0') {
            EXPECT_EQ(problem, "");
        } else {
            EXPECT_NE(problem.find(c.says), std::string::npos) << problem;
        }
    }
    fs::remove(file);
}

}  // namespace
