#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "apps/driver/CommandRegistry.h"

namespace twinstalks {

// A driver script: one command per line, words separated by spaces or tabs; blank lines and
// lines starting with '#' are skipped.
class Script {
public:
    static constexpr size_t MAX_BYTES = 4u << 20;

    struct Line {
        int number = 0;
        std::string name;
        CommandRegistry::Args args;
    };

    // Reads and checks every line against `commands`. False, with "SOURCE:LINE: problem", at
    // the first unknown command or bad argument.
    bool parse(std::string_view text, const std::string& source, const CommandRegistry& commands,
               std::string* error);
    // Runs the lines in order; stops at the first failure, false with "SOURCE:LINE: problem".
    bool run(const CommandRegistry& commands, DriverContext& context, std::string* error) const;

    bool uses(const std::string& command) const;
    const std::vector<Line>& getLines() const { return _lines; }

private:
    std::string _source;
    std::vector<Line> _lines;
};

}  // namespace twinstalks
