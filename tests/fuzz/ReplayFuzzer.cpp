// The replay reader: replays are files players send each other. Random bytes rarely carry a
// correct checksum, so each input is read twice: as it is, and with its last eight bytes
// replaced by the right checksum, which lets the fuzzer reach the header and event checks.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "game/app/ScreenLimits.h"
#include "game/autoplay/Replay.h"

namespace {

std::string withRightSum(std::string bytes) {
    if (bytes.size() < 8) return bytes;
    uint64_t hash = 0xcbf29ce484222325ull;
    const size_t body = bytes.size() - 8;
    for (size_t i = 0; i < body; ++i) {
        hash ^= static_cast<unsigned char>(bytes[i]);
        hash *= 0x100000001b3ull;
    }
    for (int i = 0; i < 8; ++i) bytes[body + i] = static_cast<char>((hash >> (8 * i)) & 0xff);
    return bytes;
}

void check(const std::string& bytes) {
    Replay replay;
    std::string error;
    if (!Replay::parse(bytes, replay, &error)) {
        FUZZ_CHECK(!error.empty());  // every refusal gives its reason
        return;
    }
    // One spelling per replay: what was read writes back to the very same bytes.
    FUZZ_CHECK(replay.serialise() == bytes);
    // And it holds only what the game can play.
    FUZZ_CHECK(ScreenLimits::visibleHeightFits(replay.visibleHeight));
    FUZZ_CHECK(replay.frames <= Replay::MAX_FRAMES);
    FUZZ_CHECK(replay.events.size() <= Replay::MAX_EVENTS);
    uint32_t previous = 0, atFrame = 0;
    for (size_t i = 0; i < replay.events.size(); ++i) {
        const Replay::Entry& e = replay.events[i];
        FUZZ_CHECK(e.frame >= previous && e.frame <= replay.frames);
        atFrame = i > 0 && e.frame == previous ? atFrame + 1 : 1;
        FUZZ_CHECK(atFrame <= Replay::MAX_EVENTS_PER_FRAME);
        previous = e.frame;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    check(bytes);
    check(withRightSum(bytes));
    return 0;
}
