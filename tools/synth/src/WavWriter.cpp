/*
 * Builds the complete file image in memory, a 44-byte header followed by interleaved samples, and
 * writes it in one go. The length check comes before the file is opened, so a sound that is too
 * long leaves an existing file untouched.
 */
#include "WavWriter.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace synth {

namespace {

// Puts the low byte first, as RIFF requires, whatever the host's byte order: 0x1234 becomes 34 12.
void put16(std::vector<unsigned char>& out, std::uint16_t v) {
    out.push_back(static_cast<unsigned char>(v & 0xFF));
    out.push_back(static_cast<unsigned char>(v >> 8));
}

void put32(std::vector<unsigned char>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>((v >> (8 * i)) & 0xFF));
}

// Copies exactly four characters without the terminating zero, so a shorter tag must be padded, as
// "fmt " is.
void putTag(std::vector<unsigned char>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

std::string WavWriter::write(const std::string& path, const AudioBuffer& buffer, int sampleRate) {
    const auto channels = static_cast<std::uint16_t>(buffer.channels());
    const std::uint64_t dataBytes = static_cast<std::uint64_t>(buffer.frames()) * channels * 2;
    // The limit stays 255 below the 32-bit maximum, so adding 36 for the RIFF size cannot wrap.
    if (dataBytes > 0xFFFFFF00u) return "sound too long for a WAV file";

    std::vector<unsigned char> out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the samples.
    put32(out, static_cast<std::uint32_t>(36 + dataBytes));
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, channels);
    put32(out, static_cast<std::uint32_t>(sampleRate));
    put32(out, static_cast<std::uint32_t>(sampleRate) * channels * 2);
    put16(out, static_cast<std::uint16_t>(channels * 2));
    put16(out, 16);
    putTag(out, "data");
    put32(out, static_cast<std::uint32_t>(dataBytes));
    for (std::size_t f = 0; f < buffer.frames(); ++f) {
        for (int c = 0; c < channels; ++c) {
            // Clamping keeps the 16-bit cast in range. Scaling by 32767 is symmetric, so -1.0
            // becomes -32767 and 0.5 rounds to 16384.
            const double v = std::clamp(buffer.at(f, c), -1.0, 1.0) * 32767.0;
            const auto s = static_cast<std::int16_t>(std::lround(v));
            put16(out, static_cast<std::uint16_t>(s));
        }
    }

    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return "cannot open " + path + " for writing: " + std::strerror(errno);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    // Closing flushes the stream's buffer, so a late failure such as a full disk is caught by the
    // check that follows.
    file.close();
    if (!file) return "cannot write " + path;
    return {};
}

}  // namespace synth
