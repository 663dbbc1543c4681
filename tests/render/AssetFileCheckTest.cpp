// The start-up check of one picture: a whole one passes, and what an install can do to a file
// (cut it anywhere, change a byte anywhere, even with its checksums made to match) is named,
// without decoding its pixels.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "ProgramText.h"
#include "apps/driver/AssetFileCheck.h"

#include <zlib.h>

namespace fs = std::filesystem;
using twinstalks::AssetFileCheck;

namespace {

// Works out the CRC-32 that PNG chunks carry, one bit at a time and without a table, so the test
// can write checksums that match its own damage. The register starts with all bits set and is
// inverted at the end; for no bytes at all the result is 0.
uint32_t crc32Of(const std::string& bytes) {
    uint32_t crc = 0xffffffffu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xedb88320u : crc >> 1;
    }
    return ~crc;
}

// Writes the highest byte first: 13 becomes 0, 0, 0, 13. It overwrites in place and stops at the
// string's end, so the caller must have made room for all four bytes beforehand.
void putBigEndian(std::string& bytes, size_t at, uint32_t value) {
    for (size_t i = 0; i < 4 && at + i < bytes.size(); ++i) bytes[at + i] = static_cast<char>(value >> (24 - 8 * i));
}

// There is no bounds check: four bytes must exist from `at` on, which chunkAt's loop condition
// ensures. The cast to unsigned char keeps bytes of 0x80 and above from being sign-extended into
// the higher bits.
uint32_t bigEndianAt(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// Where the chunk of `type` starts (its length field), or npos.
size_t chunkAt(const std::string& png, const std::string& type) {
    // The walk starts behind the 8-byte signature. A chunk takes 12 bytes beside its body: length,
    // type and checksum, 4 each. A header chunk at 8 with a 13-byte body therefore puts the next
    // chunk at 8 + 12 + 13 = 33.
    for (size_t at = 8; at + 12 <= png.size(); at += 12 + bigEndianAt(png, at))
        if (png.compare(at + 4, 4, type) == 0) return at;
    return std::string::npos;
}

TEST(AssetFileCheckTest, APictureCutOrChangedAnywhereIsNamedWithoutDecodingIt) {
    const fs::path original = fs::path(TWINSTALKS_ASSET_DIR) / "l_pause.png";
    if (!fs::exists(original)) GTEST_SKIP() << "built assets missing in " TWINSTALKS_ASSET_DIR;
    const std::string whole = program_text::readAll(original);
    // Offsets are taken from the real picture, so the cases below hit the intended chunk whatever
    // the picture's size. They point at the length field: the type is at +4 and the body at +8.
    const size_t idat = chunkAt(whole, "IDAT"), iend = chunkAt(whole, "IEND");
    ASSERT_NE(idat, std::string::npos);
    ASSERT_NE(iend, std::string::npos);
    // The process id keeps test processes running side by side from writing to the same file.
    const fs::path file = fs::temp_directory_path() / ("twinstalks-picture-check-" + std::to_string(getpid()) + ".png");

    struct Case {
        const char* what;
        std::function<std::string(std::string)> damage;
        const char* says;  // "" for a sound picture
    };
    // XOR with a set bit always changes the byte, and the checksum is left as it was. The bytes
    // come by value, so `whole` stays intact for the next case.
    auto flipAt = [](size_t at) {
        return [at](std::string bytes) {
            bytes[at] ^= 0x10;
            return bytes;
        };
    };
    auto cutTo = [](size_t size) { return [size](std::string bytes) { return bytes.substr(0, size); }; };
    // Offset 18 lies in the width, as the header's body starts at 8 + 4 + 4 = 16. A cut to 20
    // keeps just 4 of its 13 bytes. The flip at idat + 2 changes the chunk's length by 4096; what
    // is read as its checksum then depends on the picture, so only the chunk's name is expected.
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
             // The checksum covers type and body, 4 + 13 = 17 bytes from offset 12, and is stored
             // right behind them at 29. It has to be computed after the width is zeroed, or the
             // case would only test a checksum mismatch again.
             putBigEndian(bytes, 29, crc32Of(bytes.substr(12, 17)));
             return bytes;
         }, "impossible"},
        {"a sound in its place", [](std::string) { return std::string("ID3\3\0\0\0\0\0\0", 10) + std::string(400, '\xff'); },
         "no PNG signature"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The temporary stream closes at the end of this statement, so the bytes are on file
        // before checkPicture opens it. Truncating removes the rest of a longer earlier case.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.damage(whole);
        const std::string problem = AssetFileCheck::checkPicture(file.string());
        // A sound picture needs its own branch: searching for an empty text succeeds in any
        // message, so the find below would pass whatever was reported.
        if (*c.says == '\0') {
            EXPECT_EQ(problem, "");
        } else {
            EXPECT_NE(problem.find(c.says), std::string::npos) << problem;
        }
    }
    fs::remove(file);
}

// The length counts the body alone, while the checksum covers type and body. An empty IEND is thus
// 12 bytes long with a length of 0.
std::string chunk(const std::string& type, const std::string& body) {
    std::string out(4, '\0');
    putBigEndian(out, 0, static_cast<uint32_t>(body.size()));
    // Four zero bytes are added first because putBigEndian only overwrites and cannot lengthen the
    // string.
    out += type + body + std::string(4, '\0');
    putBigEndian(out, out.size() - 4, crc32Of(type + body));
    return out;
}

// A PNG whose every chunk checksum is right, around whatever pixel data it is given.
std::string pictureOf(uint32_t width, uint32_t height, int depth, int kind, int interlace, const std::string& data) {
    // Bytes 10 and 11, the compression and filter methods, stay 0, the only value PNG defines for
    // them.
    std::string header(13, '\0');
    putBigEndian(header, 0, width);
    putBigEndian(header, 4, height);
    header[8] = static_cast<char>(depth);
    header[9] = static_cast<char>(kind);
    header[12] = static_cast<char>(interlace);
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", data) + chunk("IEND", "");
}

std::string deflated(const std::string& raw) {
    // compressBound gives the largest size the result can have. compress then puts the real size
    // into `size`, and the resize below cuts off the unused zeros, which would otherwise follow
    // the stream as extra data.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string out(size, '\0');
    compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
             static_cast<uLong>(raw.size()));
    out.resize(size);
    return out;
}

// Rows of a 4-pixel-wide RGBA picture: a filter byte and 16 bytes each.
std::string rows(int count, char filter = 0) {
    std::string raw;
    // Each row has its own fill, 0, 40, 80 and so on, and takes 17 bytes, so rows(3) is 51 bytes
    // long.
    for (int row = 0; row < count; ++row) raw += std::string(1, filter) + std::string(16, static_cast<char>(row * 40));
    return raw;
}

// Damage a chunk checksum cannot see: each picture here has every checksum right.
TEST(AssetFileCheckTest, PixelDataIsInflatedToItsEndAndMeasuredAgainstTheHeader) {
    const fs::path file = fs::temp_directory_path() / ("twinstalks-pixel-check-" + std::to_string(getpid()) + ".png");
    std::string changed = deflated(rows(3));
    changed[changed.size() / 2] ^= 0x08;  // the stream's own Adler-32 sees it
    std::string badFilter = rows(3);
    // Row 1 starts at 17, after row 0's filter byte and 16 pixel bytes. PNG defines filters 0 to
    // 4, so 7 is out of range.
    badFilter[17] = 7;  // row 1's filter byte
    // A 4 by 3 picture of 8-bit RGBA needs 3 * 17 = 51 bytes once inflated. The cut to 40 leaves
    // two whole rows and 6 bytes of the third, so it is reported like the case with two rows: a
    // partial row does not count.
    const struct Case {
        const char* what;
        std::string png;
        const char* says;  // "" for a sound picture
    } cases[] = {
        {"whole", pictureOf(4, 3, 8, 6, 0, deflated(rows(3))), ""},
        {"each filter PNG has", pictureOf(4, 5, 8, 6, 0, deflated(rows(1, 0) + rows(1, 1) + rows(1, 2) + rows(1, 3) + rows(1, 4))), ""},
        {"pixel data changed, its chunk checksum fixed", pictureOf(4, 3, 8, 6, 0, changed), "no zlib stream"},
        {"rows cut short", pictureOf(4, 3, 8, 6, 0, deflated(rows(2))), "ends after 2 of 3 rows"},
        {"a row cut in the middle", pictureOf(4, 3, 8, 6, 0, deflated(rows(3).substr(0, 40))), "ends after 2 of 3 rows"},
        {"more rows than the header says", pictureOf(4, 3, 8, 6, 0, deflated(rows(4))), "more than"},
        {"a bad filter byte", pictureOf(4, 3, 8, 6, 0, deflated(badFilter)), "row 1 has filter 7"},
        {"no zlib stream at all", pictureOf(4, 3, 8, 6, 0, "not deflated at all"), "no zlib stream"},
        {"a zlib stream cut short", pictureOf(4, 3, 8, 6, 0, deflated(rows(3)).substr(0, 12)), "ends after"},
        {"16 bits a channel", pictureOf(4, 3, 16, 6, 0, deflated(rows(3) + rows(3))), "16 bits"},
        {"interlaced", pictureOf(4, 3, 8, 6, 1, deflated(rows(3))), "interlaced"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The pictures were built complete in the table, so they are written as they are, each
        // replacing the one before.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.png;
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
