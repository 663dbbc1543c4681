/*
 * Builds the dump line by running named section writers in order on one fresh JsonWriter. The
 * registry writes the key and compares the output length around each section to learn whether a
 * value followed.
 */
#include "apps/driver/DumpRegistry.h"

#include <algorithm>

namespace twinstalks {

// The search is linear because the order of adding has to be kept. A name removed and added again
// goes to the end.
void DumpRegistry::add(const std::string& name, Section section) {
    auto found = std::find_if(_sections.begin(), _sections.end(),
                              [&](const auto& entry) { return entry.first == name; });
    if (found != _sections.end())
        found->second = std::move(section);
    else
        _sections.emplace_back(name, std::move(section));
}

void DumpRegistry::remove(const std::string& name) {
    std::erase_if(_sections, [&](const auto& entry) { return entry.first == name; });
}

bool DumpRegistry::has(const std::string& name) const {
    return std::any_of(_sections.begin(), _sections.end(),
                       [&](const auto& entry) { return entry.first == name; });
}

std::string DumpRegistry::dump() const {
    JsonWriter writer;
    writer.beginObject();
    for (const auto& [name, section] : _sections) {
        writer.key(name);
        // Measured after the key, so only the section's own output counts.
        const size_t before = writer.str().size();
        if (section) section(writer);
        // A section that wrote nothing would leave the key dangling.
        if (writer.str().size() == before) writer.null();
    }
    writer.endObject();
    return writer.str();
}

}  // namespace twinstalks
