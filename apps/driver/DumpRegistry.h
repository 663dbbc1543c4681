#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "apps/driver/JsonWriter.h"

namespace twinstalks {

// The named sections of the driver's `dump` line, in the order they were added. A section
// writes exactly one JSON value; the registry writes its name as the key.
class DumpRegistry {
public:
    using Section = std::function<void(JsonWriter&)>;

    // A name added again keeps its place and gets the new writer.
    void add(const std::string& name, Section section);
    void remove(const std::string& name);
    bool has(const std::string& name) const;
    // One object with every section: {"frame":...,"timeScale":...,...}.
    std::string dump() const;

private:
    std::vector<std::pair<std::string, Section>> _sections;
};

}  // namespace twinstalks
