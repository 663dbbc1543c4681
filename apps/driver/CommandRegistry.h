#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "apps/driver/DriverContext.h"

namespace twinstalks {

// The driver's script commands by their first word ("frames", "tap", later "panda", "spawn",
// "press", ...). The rest of the line arrives as words. Every line of a script is checked
// before the first one runs, so a typo on line 40 does not leave a half-played run.
class CommandRegistry {
public:
    using Args = std::vector<std::string>;
    // False, with `error` (no line number: the runner adds it), when the words are wrong.
    using Check = std::function<bool(const Args& args, std::string* error)>;
    // False, with `error`, when the command could not be carried out.
    using Run = std::function<bool(const Args& args, DriverContext& context, std::string* error)>;

    struct Command {
        std::string usage;  // "tap [X Y]"
        Check check;        // none: any words
        Run run;
    };

    // A name added again replaces the command.
    void add(const std::string& name, const std::string& usage, Check check, Run run);
    const Command* find(const std::string& name) const;
    // "  usage" lines, sorted by name.
    std::string describe() const;

    // Strict readers for command words.
    static bool parseCount(const std::string& word, long maxValue, long& out);
    static bool parseNumber(const std::string& word, float& out);
    // A Check for commands that take exactly (or between) so many words.
    static Check wordCount(size_t least, size_t most);

private:
    std::map<std::string, Command> _commands;
};

}  // namespace twinstalks
