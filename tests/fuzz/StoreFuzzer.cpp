// The store file reader. Random bytes rarely carry a correct checksum, so each input is read
// twice: as it is, and with its last "sum" line replaced by the right one, which lets the
// fuzzer reach the record reader behind the check.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

#include "FuzzCheck.h"
#include "engine/core/Store.h"

namespace {

using Values = std::map<std::string, engine::Store::Value>;

// The file's checksum: FNV-1a over every byte before the "sum" line.
std::string sumLine(const std::string& body) {
    uint64_t hash = 0xcbf29ce484222325ull;
    for (unsigned char c : body) {
        hash ^= c;
        hash *= 0x100000001b3ull;
    }
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "sum %016llx\n", static_cast<unsigned long long>(hash));
    return buffer;
}

std::string withRightSum(std::string text) {
    if (!text.empty() && text.back() == '\n') text.pop_back();
    const size_t lastLine = text.rfind('\n');
    const size_t start = lastLine == std::string::npos ? 0 : lastLine + 1;
    if (text.compare(start, 4, "sum ") == 0) text.resize(start);
    else if (!text.empty()) text += '\n';
    return text + sumLine(text);
}

bool sameValues(const Values& a, const Values& b) {
    if (a.size() != b.size()) return false;
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
        if (i->first != j->first || i->second.isBool != j->second.isBool ||
            i->second.number != j->second.number)
            return false;
    }
    return true;
}

void check(const std::string& text) {
    Values values{{"left over", {false, 1}}};
    if (!engine::Store::parse(text, values)) {
        FUZZ_CHECK(values.empty());  // damaged text leaves nothing behind
        return;
    }
    // What was read writes back to text that reads the same, in the one spelling it has.
    const std::string written = engine::Store::serialise(values);
    Values again;
    FUZZ_CHECK(engine::Store::parse(written, again));
    FUZZ_CHECK(sameValues(values, again));
    FUZZ_CHECK(engine::Store::serialise(again) == written);
    for (const auto& [key, value] : values) FUZZ_CHECK(!value.isBool || value.number == 0 || value.number == 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    check(text);
    check(withRightSum(text));
    return 0;
}
