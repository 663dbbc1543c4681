/*
 * Converts a run record to bytes and back, and refuses input that does not describe a possible
 * run. save writes what serialise builds; load reads a bounded file and hands it to parse. parse
 * checks size, magic, checksum and version, then the header ranges, then the events, and fills the
 * caller's replay only after the last check. serialise and parse must keep the same field order
 * and widths, which kHeaderBytes sums up.
 */
#include "game/autoplay/Replay.h"

#include "engine/core/AtomicFile.h"
#include "game/app/AppDelegate.h"
#include "game/app/ScreenLimits.h"
#include "game/missions/MyAchievement.h"
#include "game/play/GameData.h"

#include <bit>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

constexpr char kMagic[4] = {'T', 'S', 'R', 'P'};
// Magic, version, flags, zero, seed, width, height, best, mission, frames, score, end, hash,
// event count.
constexpr size_t kHeaderBytes = 4 + 1 + 1 + 2 + 8 + 4 + 4 + 4 + 4 + 4 + 4 + 1 + 8 + 4;
// Added to the 53 header bytes, this makes 61 the shortest length parse accepts: a run with no
// events.
constexpr size_t kSumBytes = 8;

uint64_t fnv1a(const char* data, size_t size) {
    uint64_t hash = 0xcbf29ce484222325ull;
    for (size_t i = 0; i < size; ++i) {
        // The cast matters where char is signed: a byte of 0x80 or more would otherwise spread its
        // sign over the upper hash bits.
        hash ^= static_cast<unsigned char>(data[i]);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

// Shifts out the low byte first, whatever the machine's own byte order: 0x1234 in two bytes
// becomes 34 12.
void putUnsigned(std::string& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
}

// Seven bits per byte, low group first, with the top bit set while more follow: 300 becomes AC 02.
void putVarint(std::string& out, uint64_t value) {
    while (value >= 0x80) {
        out += static_cast<char>((value & 0x7f) | 0x80);
        value >>= 7;
    }
    out += static_cast<char>(value);
}

// A cursor that stops at `end`, which parse sets to the start of the checksum. It holds a
// reference, so the string must outlive it.
class Reader {
public:
    Reader(const std::string& bytes, size_t end) : data(bytes), limit(end) {}

    bool unsignedValue(uint64_t& out, int bytes) {
        // `at` does not pass `limit`, so the subtraction cannot wrap. Comparing `at + bytes` would
        // need its own overflow check.
        if (limit - at < static_cast<size_t>(bytes)) return false;
        out = 0;
        for (int i = 0; i < bytes; ++i) out |= static_cast<uint64_t>(static_cast<unsigned char>(data[at++])) << (8 * i);
        return true;
    }
    // Takes at most ten bytes. The tenth sits at shift 63 and has room for one bit, so a larger
    // value there is refused, as is a tenth byte that asks for more.
    bool varint(uint64_t& out) {
        out = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (at >= limit) return false;
            const auto byte = static_cast<unsigned char>(data[at++]);
            out |= static_cast<uint64_t>(byte & 0x7f) << shift;
            // A last byte of zero after the first is a second spelling of a shorter number.
            if (!(byte & 0x80)) return !(shift == 63 && byte > 1) && !(shift > 0 && byte == 0);
        }
        return false;
    }
    size_t left() const { return limit - at; }

private:
    const std::string& data;
    size_t limit;
    size_t at = 0;
};

// Returns false so that a check can report and leave in one statement; a null `error` drops the
// text.
bool fail(std::string* error, const std::string& text) {
    if (error) *error = text;
    return false;
}


}  // namespace

const char* Replay::endName(End end) {
    switch (end) {
        case End::GameOver: return "gameover";
        case End::Left: return "left";
        case End::Unfinished: break;
    }
    return "unfinished";
}

int Replay::countTaps() const {
    int taps = 0;
    // The comparison adds 1 for a tap and 0 for a suspend.
    for (const Entry& e : events) taps += e.kind == Event::Tap;
    return taps;
}

std::string Replay::serialise() const {
    std::string out(kMagic, sizeof kMagic);
    putUnsigned(out, VERSION, 1);
    putUnsigned(out, flags, 1);
    putUnsigned(out, 0, 2);
    putUnsigned(out, seed, 8);
    // Stores the raw float bits, so the value comes back exactly and takes part in the checksum
    // unchanged.
    putUnsigned(out, std::bit_cast<uint32_t>(visibleWidth), 4);
    putUnsigned(out, std::bit_cast<uint32_t>(visibleHeight), 4);
    // Goes through 32 bits before widening: -1 is stored as FF FF FF FF, and parse reverses the
    // casts to get -1 back.
    putUnsigned(out, static_cast<uint32_t>(bestScore), 4);
    putUnsigned(out, static_cast<uint32_t>(lastMission), 4);
    putUnsigned(out, frames, 4);
    putUnsigned(out, static_cast<uint32_t>(score), 4);
    putUnsigned(out, static_cast<uint8_t>(end), 1);
    putUnsigned(out, endHash, 8);
    putUnsigned(out, events.size(), 4);
    uint32_t previous = 0;
    for (const Entry& e : events) {
        // Events must be in rising frame order, as the unsigned difference would wrap otherwise. A
        // tap at frame 10 and a suspend at frame 70 give 10 * 2 + 0 = 20 and 60 * 2 + 1 = 121, one
        // byte each.
        putVarint(out, (static_cast<uint64_t>(e.frame - previous) << 1) | static_cast<uint64_t>(e.kind));
        previous = e.frame;
    }
    // The hash is taken before its own bytes are appended, which matches the `body` range in
    // parse.
    putUnsigned(out, fnv1a(out.data(), out.size()), 8);
    return out;
}

bool Replay::parse(const std::string& bytes, Replay& out, std::string* error) {
    if (bytes.size() > MAX_FILE_BYTES) return fail(error, "too large for a replay");
    // Guarantees that the fixed header is present, which is why the results of the header reads
    // below are not tested.
    if (bytes.size() < kHeaderBytes + kSumBytes) return fail(error, "too short for a replay");
    if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return fail(error, "not a replay (no TSRP header)");
    const size_t body = bytes.size() - kSumBytes;
    uint64_t stored = 0;
    for (size_t i = 0; i < kSumBytes; ++i)
        stored |= static_cast<uint64_t>(static_cast<unsigned char>(bytes[body + i])) << (8 * i);
    // Tested before the version, so a file of another version reaches the version message only if
    // it also ends in this sum.
    if (stored != fnv1a(bytes.data(), body)) return fail(error, "damaged (the checksum does not match)");

    Reader in(bytes, body);
    uint64_t magic = 0, version = 0, flags = 0, zero = 0, seed = 0, width = 0, height = 0, best = 0,
             mission = 0, frames = 0, score = 0, end = 0, hash = 0, count = 0;
    // Already compared above; read again to move the cursor past it.
    in.unsignedValue(magic, 4);
    in.unsignedValue(version, 1);
    if (version != VERSION)
        return fail(error, "replay version " + std::to_string(version) + " (this build reads version " +
                               std::to_string(VERSION) + ")");
    in.unsignedValue(flags, 1);
    in.unsignedValue(zero, 2);
    in.unsignedValue(seed, 8);
    in.unsignedValue(width, 4);
    in.unsignedValue(height, 4);
    in.unsignedValue(best, 4);
    in.unsignedValue(mission, 4);
    in.unsignedValue(frames, 4);
    in.unsignedValue(score, 4);
    in.unsignedValue(end, 1);
    in.unsignedValue(hash, 8);
    in.unsignedValue(count, 4);
    Replay r;
    r.flags = static_cast<uint8_t>(flags);
    r.seed = seed;
    r.visibleWidth = std::bit_cast<float>(static_cast<uint32_t>(width));
    r.visibleHeight = std::bit_cast<float>(static_cast<uint32_t>(height));
    r.bestScore = static_cast<int32_t>(static_cast<uint32_t>(best));
    r.lastMission = static_cast<int32_t>(static_cast<uint32_t>(mission));
    r.frames = static_cast<uint32_t>(frames);
    r.score = static_cast<int32_t>(static_cast<uint32_t>(score));
    r.end = static_cast<End>(end);
    r.endHash = hash;
    if (zero != 0 || (r.flags & ~FLAG_UNEVEN_FRAMES) != 0) return fail(error, "damaged (unknown header bits)");
    // Judges the raw number, not the converted enum, so an unknown value cannot slip through as an
    // End.
    if (end > static_cast<uint64_t>(End::Left)) return fail(error, "damaged (unknown way for the run to end)");
    // A NaN width also fails here, because NaN differs from every number.
    if (r.visibleWidth != AppDelegate::DESIGN_WIDTH)
        return fail(error, "damaged (a screen " + std::to_string(r.visibleWidth) + " units wide; the game is " +
                               std::to_string(static_cast<int>(AppDelegate::DESIGN_WIDTH)) + " wide)");
    if (!ScreenLimits::visibleHeightFits(r.visibleHeight))
        return fail(error, "damaged (a screen " + std::to_string(r.visibleHeight) + " units high; the game draws " +
                               std::to_string(static_cast<int>(ScreenLimits::MIN_VISIBLE_HEIGHT)) + " to " +
                               std::to_string(static_cast<int>(ScreenLimits::MAX_VISIBLE_HEIGHT)) + ")");
    // -1 is allowed in both fields and means none.
    if (r.bestScore < -1 || r.lastMission < -1) return fail(error, "damaged (a negative best score or mission)");
    if (r.bestScore > GameData::MAX_SCORE || r.score < 0 || r.score > GameData::MAX_SCORE)
        return fail(error, "damaged (a score beyond " + std::to_string(GameData::MAX_SCORE) + ", the most a run can make)");
    if (r.lastMission >= MyAchievement::COUNT)
        return fail(error, "damaged (mission " + std::to_string(r.lastMission) + "; there are " +
                               std::to_string(MyAchievement::COUNT) + ")");
    if (r.frames > MAX_FRAMES)
        return fail(error, "too long (" + std::to_string(r.frames) + " frames; at most " + std::to_string(MAX_FRAMES) + ")");
    if (count > MAX_EVENTS)
        return fail(error, "too many taps (" + std::to_string(count) + "; at most " + std::to_string(MAX_EVENTS) + ")");
    // Every event takes at least one byte: a count beyond that is a lie, not a reason to reserve.
    if (count > in.left()) return fail(error, "damaged (more events than bytes)");
    // The two checks on `count` bound this allocation by MAX_EVENTS and by the bytes really
    // present.
    r.events.reserve(static_cast<size_t>(count));
    uint64_t frame = 0;
    uint32_t atThisFrame = 0;
    for (uint64_t i = 0; i < count; ++i) {
        uint64_t packed = 0;
        if (!in.varint(packed)) return fail(error, "damaged (event " + std::to_string(i) + " is cut off or over-long)");
        // The gap is tested before it is added, so the sum cannot overflow 64 bits. The second
        // test catches gaps that are small alone but run past the end together; an event exactly
        // at r.frames is accepted.
        if ((packed >> 1) > r.frames) return fail(error, "damaged (an event after the end of the run)");
        frame += packed >> 1;
        if (frame > r.frames) return fail(error, "damaged (an event after the end of the run)");
        // A zero gap means the same frame as the event before, so the count goes on; any other gap
        // restarts it at 1. The ninth event in one frame is refused.
        atThisFrame = (packed >> 1) == 0 && i > 0 ? atThisFrame + 1 : 1;
        if (atThisFrame > MAX_EVENTS_PER_FRAME)
            return fail(error, "too many taps at frame " + std::to_string(frame) + " (at most " +
                                   std::to_string(MAX_EVENTS_PER_FRAME) + ")");
        r.events.push_back(Entry{static_cast<uint32_t>(frame), static_cast<Event>(packed & 1)});
    }
    if (in.left() != 0) return fail(error, "damaged (bytes after the last event)");
    // First write to `out`: a caller's replay is left as it was on every failure above.
    out = std::move(r);
    return true;
}

bool Replay::save(const std::string& path, std::string* error) const {
    return engine::AtomicFile::write(path, serialise(), error);
}

bool Replay::load(const std::string& path, Replay& out, std::string* error) {
    std::error_code problem;
    if (!std::filesystem::is_regular_file(path, problem)) return fail(error, "'" + path + "' is not a file");
    const auto size = std::filesystem::file_size(path, problem);
    if (problem) return fail(error, "cannot read '" + path + "'");
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    if (size > MAX_FILE_BYTES) return fail(error, "'" + path + "': too large for a replay");
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return fail(error, "cannot read '" + path + "'");
    std::string bytes(static_cast<size_t>(size), '\0');
    const size_t got = bytes.empty() ? 0 : std::fread(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    // A short read leaves fewer bytes than the size promised; trimming keeps the zero filler out,
    // and parse judges what was really read.
    bytes.resize(got);
    std::string why;
    if (!parse(bytes, out, &why)) return fail(error, "'" + path + "': " + why);
    return true;
}
