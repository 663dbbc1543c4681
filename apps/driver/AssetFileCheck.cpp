#include "apps/driver/AssetFileCheck.h"

#include <cstdint>
#include <filesystem>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

#include <mpg123.h>
#include <zlib.h>

namespace twinstalks {

namespace {

std::string readWhole(const std::string& path, bool& ok) {
    // Into a string of the file's size at once: a stream grown as it fills copies it over and over.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    ok = false;
    if (!in) return "";
    const std::streamoff size = in.tellg();
    if (size < 0 || !in.seekg(0)) return "";
    std::string bytes(static_cast<size_t>(size), '\0');
    ok = static_cast<bool>(in.read(bytes.data(), size));
    return bytes;
}

// CRC-16 (polynomial 0x8005, reflected), as the encoder's tag stores it.
uint16_t crc16(const unsigned char* data, size_t size) {
    // Built on the first call. Initialization of a local static is thread-safe, which matters
    // because decodeAll() checks sounds in parallel.
    static const auto table = [] {
        std::vector<uint16_t> t(256);
        for (unsigned i = 0; i < 256; ++i) {
            uint16_t crc = static_cast<uint16_t>(i);
            for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : static_cast<uint16_t>(crc >> 1);
            t[i] = crc;
        }
        return t;
    }();
    uint16_t crc = 0;
    for (size_t i = 0; i < size; ++i) crc = static_cast<uint16_t>((crc >> 8) ^ table[(crc ^ data[i]) & 0xff]);
    return crc;
}

// Puts the first byte highest: 00 00 1A 2B gives 0x1A2B = 6699. More than 4 bytes would push the
// first ones out of the result.
uint32_t bigEndian(const unsigned char* p, int bytes) {
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) value = (value << 8) | p[i];
    return value;
}

// The length of an MPEG-1/2 layer III frame from its header; 0 for anything else.
size_t layer3FrameLength(const unsigned char* h) {
    // Every frame begins with eleven set bits. The caller must supply at least 3 readable bytes.
    if (h[0] != 0xff || (h[1] & 0xe0) != 0xe0) return 0;
    const int version = (h[1] >> 3) & 3;  // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5
    const int layer = (h[1] >> 1) & 3;    // 1: layer III
    const int bitrateIndex = h[2] >> 4, rateIndex = (h[2] >> 2) & 3, padding = (h[2] >> 1) & 1;
    // Besides refusing reserved values and streams without a stated bitrate, this keeps the
    // indexes inside the tables below and the divisor above zero.
    if (version == 1 || layer != 1 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) return 0;
    static const int mpeg1[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    static const int mpeg2[] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
    static const int rates[] = {44100, 48000, 32000};
    const int rate = rates[rateIndex] >> (version == 3 ? 0 : version == 2 ? 1 : 2);
    const int kbps = version == 3 ? mpeg1[bitrateIndex] : mpeg2[bitrateIndex];
    // MPEG-1 at 128 kbps and 44100 Hz gives 144000 * 128 / 44100 = 417 in whole numbers, or 418
    // with padding. The other versions hold half as many samples per frame, hence 72000.
    return static_cast<size_t>((version == 3 ? 144000 : 72000) * kbps / rate + padding);
}

// The encoder's own record of the stream (an "Info"/"Xing" frame with a LAME tag): the bytes
// from the first frame to the end, and the CRC-16 of every frame after the record. `recorded`
// says whether the stream has one (and so whether its bytes were checked).
std::string checkEncoderRecord(const std::string& bytes, size_t start, bool& recorded) {
    recorded = false;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    if (bytes.size() < start + 4) return "no MPEG audio frame";
    const size_t first = layer3FrameLength(data + start);
    if (first == 0 || start + first > bytes.size()) return "no MPEG audio frame at the start";
    const std::string frame = bytes.substr(start, first);
    const size_t info = std::min(frame.find("Info"), frame.find("Xing"));
    const size_t lame = frame.find("LAME");
    if (info == std::string::npos || lame == std::string::npos || lame + 36 > frame.size()) return "";  // no record
    recorded = true;
    const auto* tag = data + start + lame;
    const size_t musicLength = bigEndian(tag + 28, 4);
    const uint16_t musicCrc = static_cast<uint16_t>(bigEndian(tag + 32, 2));
    const size_t end = start + musicLength;
    if (musicLength < first || end > bytes.size())
        return "cut short (" + std::to_string(bytes.size() - start) + " of " + std::to_string(musicLength) + " bytes)";
    if (crc16(data + start + first, musicLength - first) != musicCrc) return "damaged (the audio checksum does not match)";
    // After the stream, nothing but an ID3v1 tag: other bytes there are not the encoder's.
    const size_t after = bytes.size() - end;
    if (after != 0 && !(after == 128 && bytes.compare(end, 3, "TAG") == 0))
        return "damaged (" + std::to_string(after) + " bytes of something else after its stream)";
    return "";
}

// The pixel data, inflated to its end and measured against what the header says it must be:
// one filter byte (0 to 4) and a row's bytes for each row. Nothing is unfiltered or decoded; a
// chunk checksum fixed after a change, a cut stream or rows cut short show here.
std::string checkPixelData(const std::string& compressed, uint32_t width, uint32_t height, int depth, int kind) {
    const int channels = kind == 2 ? 3 : kind == 4 ? 2 : kind == 6 ? 4 : 1;
    const uint64_t rowBytes = (static_cast<uint64_t>(width) * channels * depth + 7) / 8;
    const uint64_t expected = static_cast<uint64_t>(height) * (rowBytes + 1);
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return "the zlib inflater does not start";
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    stream.avail_in = static_cast<uInt>(compressed.size());
    std::vector<unsigned char> out(1 << 16);
    uint64_t total = 0;  // bytes inflated so far
    uint64_t nextFilter = 0;  // where the next row's filter byte falls
    std::string problem;
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = out.data();
        stream.avail_out = static_cast<uInt>(out.size());
        status = inflate(&stream, Z_NO_FLUSH);
        const uint64_t got = out.size() - stream.avail_out;
        for (; problem.empty() && nextFilter < total + got && nextFilter < expected; nextFilter += rowBytes + 1) {
            const unsigned filter = out[nextFilter - total];
            if (filter > 4)
                problem = "damaged picture: row " + std::to_string(nextFilter / (rowBytes + 1)) + " has filter " +
                          std::to_string(filter) + " (0 to 4 exist)";
        }
        total += got;
        if (!problem.empty() || total > expected) break;
        if (status == Z_BUF_ERROR && stream.avail_in == 0) break;  // the data ends inside the stream
    }
    const bool ended = status == Z_STREAM_END;
    const bool damagedStream = status == Z_DATA_ERROR || status == Z_NEED_DICT || status == Z_MEM_ERROR;
    const std::string why = stream.msg ? stream.msg : "bad data";
    inflateEnd(&stream);
    if (!problem.empty()) return problem;
    if (total > expected)
        return "damaged picture: its pixel data holds more than its " + std::to_string(width) + "x" +
               std::to_string(height) + " pixels";
    if (damagedStream) return "damaged picture: its pixel data is no zlib stream (" + why + ")";
    if (!ended || total < expected)
        return "damaged picture: its pixel data ends after " + std::to_string(total / (rowBytes + 1)) + " of " +
               std::to_string(height) + " rows";
    return "";
}

// The offset of the first byte that is not part of well-formed UTF-8, or npos.
size_t firstBadUtf8(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const size_t extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xe ? 2 : (c >> 3) == 0x1e ? 3 : 4;
        if (extra == 4 || (extra == 1 && c < 0xc2) || (extra > 0 && i + extra >= text.size())) return i;
        uint32_t code = extra == 0 ? c : c & (0x3f >> extra);
        for (size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0) != 0x80) return i;
            code = code << 6 | (next & 0x3f);
        }
        // Over-long forms, surrogates and beyond Unicode are not UTF-8 either.
        if ((extra == 2 && (code < 0x800 || (code >= 0xd800 && code <= 0xdfff))) ||
            (extra == 3 && (code < 0x10000 || code > 0x10ffff)))
            return i;
        i += extra + 1;
    }
    return std::string::npos;
}

}  // namespace

std::string AssetFileCheck::checkPicture(const std::string& path) {
    bool readOk = false;
    const std::string bytes = readWhole(path, readOk);
    if (!readOk) return "cannot be read";
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    if (bytes.size() < sizeof signature || std::memcmp(data, signature, sizeof signature) != 0)
        return "not a PNG picture (no PNG signature)";
    // Chunk by chunk: length, type, data, and the CRC-32 of type and data the encoder wrote.
    size_t at = sizeof signature;
    bool header = false, pixels = false;
    uint32_t width = 0, height = 0;
    int depth = 0, kind = 0;
    std::string compressed;
    while (true) {
        if (at == bytes.size()) return "damaged picture: cut short (it ends before its last chunk)";
        if (bytes.size() - at < 12) return "damaged picture: cut short (in a chunk's frame)";
        const size_t length = bigEndian(data + at, 4);
        const std::string type = bytes.substr(at + 4, 4);
        if (length > bytes.size() - at - 12)
            return "damaged picture: cut short (its " + type + " chunk holds " + std::to_string(length) +
                   " bytes, " + std::to_string(bytes.size() - at - 12) + " are left)";
        const uint32_t stored = bigEndian(data + at + 8 + length, 4);
        const uint32_t computed = static_cast<uint32_t>(crc32(crc32(0L, Z_NULL, 0), data + at + 4, static_cast<uInt>(length + 4)));
        if (stored != computed) return "damaged picture: the checksum of its " + type + " chunk does not match";
        if (!header) {
            // The header comes first: a size of at least one pixel, a depth and kind PNG knows.
            if (type != "IHDR" || length != 13) return "damaged picture: no IHDR chunk first";
            const unsigned char* h = data + at + 8;
            depth = h[8];
            kind = h[9];
            const bool known = (kind == 0 && (depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16)) ||
                               (kind == 3 && (depth == 1 || depth == 2 || depth == 4 || depth == 8)) ||
                               ((kind == 2 || kind == 4 || kind == 6) && (depth == 8 || depth == 16));
            if (bigEndian(h, 4) == 0 || bigEndian(h + 4, 4) == 0 || !known)
                return "damaged picture: its header is impossible (size, depth or colour kind)";
            // What the game's loader reads: 8 bits a channel (or fewer, palettes and greys), in
            // rows from the top. Other pictures load as nothing, or garbled.
            if (depth == 16) return "a picture of 16 bits a channel (the game reads 8)";
            if (h[12] != 0) return "an interlaced picture (the game reads only pictures stored row by row)";
            width = static_cast<uint32_t>(bigEndian(h, 4));
            height = static_cast<uint32_t>(bigEndian(h + 4, 4));
            header = true;
        }
        if (type == "IDAT") compressed.append(bytes, at + 8, length);
        pixels = pixels || type == "IDAT";
        at += 12 + length;
        if (type == "IEND") break;
    }
    if (!pixels) return "damaged picture: no pixel data (IDAT chunk)";
    return checkPixelData(compressed, width, height, depth, kind);
}

std::string AssetFileCheck::checkSound(const std::string& path) {
    bool readOk = false;
    const std::string bytes = readWhole(path, readOk);
    if (!readOk) return "cannot be read";
    if (bytes.empty()) return "empty";
    size_t start = 0;  // after an ID3v2 tag
    if (bytes.size() >= 10 && bytes.compare(0, 3, "ID3") == 0) {
        const auto* d = reinterpret_cast<const unsigned char*>(bytes.data());
        start = 10 + ((d[6] & 0x7f) << 21 | (d[7] & 0x7f) << 14 | (d[8] & 0x7f) << 7 | (d[9] & 0x7f));
    }
    bool recorded = false;
    if (std::string problem = checkEncoderRecord(bytes, start, recorded); !problem.empty()) return problem;
    // The encoder's checksum matched every byte of the stream: the file is as it was written.
    if (recorded) return "";

    // Decoded whole; junk between frames is an error here, not something to skip over.
    static const bool ready = mpg123_init() == MPG123_OK;
    if (!ready) return "the MP3 decoder does not start";
    int status = MPG123_OK;
    std::unique_ptr<mpg123_handle, decltype(&mpg123_delete)> decoder(mpg123_new(nullptr, &status), mpg123_delete);
    if (!decoder) return "the MP3 decoder does not start";
    mpg123_param(decoder.get(), MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_NO_RESYNC, 0);
    if (mpg123_open_feed(decoder.get()) != MPG123_OK) return "the MP3 decoder does not start";
    std::vector<unsigned char> out(1 << 16);
    size_t done = 0;
    status = mpg123_decode(decoder.get(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                           out.data(), out.size(), &done);
    size_t samples = done;
    while (status == MPG123_NEW_FORMAT || status == MPG123_OK) {
        status = mpg123_decode(decoder.get(), nullptr, 0, out.data(), out.size(), &done);
        samples += done;
    }
    if (status == MPG123_ERR) return std::string("damaged sound: ") + mpg123_strerror(decoder.get());
    if (samples == 0) return "no sound in it (not an MP3 file?)";
    return "";
}

std::string AssetFileCheck::checkFontCounts(const std::string& path) {
    bool readOk = false;
    const std::string text = readWhole(path, readOk);
    if (!readOk) return "cannot be read";
    std::map<std::string, long> declared, found;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string tag;
        words >> tag;
        // The singular word marks an entry and the plural one its declaration, so "chars count=73"
        // is not itself counted as a char.
        if (tag == "page" || tag == "char" || tag == "kerning") ++found[tag];
        for (std::string word; words >> word;) {
            // "common ... pages=1", "chars count=73", "kernings count=12"
            const std::string key = tag == "common" && word.rfind("pages=", 0) == 0 ? "page"
                                    : tag == "chars" && word.rfind("count=", 0) == 0 ? "char"
                                    : tag == "kernings" && word.rfind("count=", 0) == 0 ? "kerning"
                                    : "";
            // Parsing starts after the '=', so "count=73" gives 73; a value without digits gives
            // 0.
            if (!key.empty()) declared[key] = std::strtol(word.c_str() + word.find('=') + 1, nullptr, 10);
        }
    }
    for (const char* what : {"page", "char", "kerning"}) {
        auto it = declared.find(what);
        // A kind that was never declared is not compared. One declared but never found counts as
        // 0: "chars count=73" without char lines is reported as 73 against 0.
        if (it == declared.end()) continue;
        if (found[what] != it->second)
            return std::string("declares ") + std::to_string(it->second) + " " + what + "s but holds " +
                   std::to_string(found[what]) + " (cut short?)";
    }
    return "";
}

std::string AssetFileCheck::checkTextTable(const std::string& path, const TextTableRules& rules) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error) return "cannot be read";
    if (rules.maxBytes && size > rules.maxBytes)
        return "too large for a text table (" + std::to_string(size) + " bytes; the game reads at most " +
               std::to_string(rules.maxBytes) + ")";
    bool readOk = false;
    const std::string text = readWhole(path, readOk);
    if (!readOk) return "cannot be read";
    if (const size_t bad = firstBadUtf8(text); bad != std::string::npos)
        return "not UTF-8 text (at byte " + std::to_string(bad) + ")";
    std::map<std::string, std::string> texts;
    if (rules.parse && !rules.parse(text, texts)) {
        return "damaged text table (a line after its " + std::to_string(texts.size()) +
               " good texts is neither \"key = text\" nor a comment)";
    }
    if (texts.empty()) return "an empty text table (no texts in it)";
    if (std::filesystem::path(path).filename() == rules.englishFile) {
        std::string missing;
        for (const std::string& key : rules.englishKeys)
            if (!texts.count(key)) missing += (missing.empty() ? "" : ", ") + key;
        if (!missing.empty()) return "lacks texts the game shows: " + missing;
    }
    return "";
}

}  // namespace twinstalks
