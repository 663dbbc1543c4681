/*
 * Keeps script commands in a map by name and offers strict parsers for their words. Looking a
 * command up, checking its words and running it are separate steps left to the caller, so a whole
 * script can be checked first.
 */
#include "apps/driver/CommandRegistry.h"

#include <charconv>
#include <cmath>

namespace twinstalks {

void CommandRegistry::add(const std::string& name, const std::string& usage, Check check,
                          Run run) {
    _commands[name] = Command{usage, std::move(check), std::move(run)};
}

// The pointer leads into the map: adding other names leaves it valid, and adding the same name
// changes what it points to.
const CommandRegistry::Command* CommandRegistry::find(const std::string& name) const {
    auto found = _commands.find(name);
    return found == _commands.end() ? nullptr : &found->second;
}

std::string CommandRegistry::describe() const {
    std::string text;
    for (const auto& [name, command] : _commands) text += "  " + command.usage + "\n";
    return text;
}

bool CommandRegistry::parseCount(const std::string& word, long maxValue, long& out) {
    long value = 0;
    const char* end = word.data() + word.size();
    auto result = std::from_chars(word.data(), end, value);
    // The whole word must be used up: "12x" stops at the x and is refused, as are "+5" and numbers
    // too big for long. On failure, out keeps its value.
    if (word.empty() || result.ec != std::errc() || result.ptr != end) return false;
    if (value < 0 || value > maxValue) return false;
    out = value;
    return true;
}

bool CommandRegistry::parseNumber(const std::string& word, float& out) {
    float value = 0;
    const char* end = word.data() + word.size();
    auto result = std::from_chars(word.data(), end, value);
    // from_chars accepts "inf" and "nan", so finiteness is tested separately. "1e2" passes as 100.
    if (word.empty() || result.ec != std::errc() || result.ptr != end || !std::isfinite(value))
        return false;
    out = value;
    return true;
}

CommandRegistry::Check CommandRegistry::wordCount(size_t least, size_t most) {
    // The limits are copied into the check, which outlives this call. (1, 1) says "takes 1
    // argument", (1, 3) "takes 1 to 3 arguments".
    return [least, most](const Args& args, std::string* error) {
        if (args.size() >= least && args.size() <= most) return true;
        if (error) {
            if (most == 0)
                *error = "takes no arguments";
            else if (least == most)
                *error = "takes " + std::to_string(least) + " argument" + (least == 1 ? "" : "s");
            else
                *error = "takes " + std::to_string(least) + " to " + std::to_string(most) + " arguments";
        }
        return false;
    };
}

}  // namespace twinstalks
