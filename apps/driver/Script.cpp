/*
 * Turns script text into a list of checked commands, then executes that list. Parsing applies the
 * registry's argument check to a line before storing it, so a typo far down is reported before
 * anything has run. Running looks the names up again, because a line stores the command's name and
 * not a pointer; give both steps the same registry.
 */
#include "apps/driver/Script.h"

#include <algorithm>

namespace twinstalks {

namespace {

// There is no quoting, so an argument cannot contain a space.
std::vector<std::string> splitWords(std::string_view line) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) words.emplace_back(line.substr(start, i - start));
    }
    return words;
}

}  // namespace

bool Script::parse(std::string_view text, const std::string& source,
                   const CommandRegistry& commands, std::string* error) {
    _source = source;
    // Cleared before the size check, so a refused text leaves no earlier script behind. A later
    // failure keeps the lines accepted so far: call run only after parse returned true.
    _lines.clear();
    // A script is a page of commands; a file of many megabytes is a mistake, not a session.
    if (text.size() > MAX_BYTES) {
        if (error) *error = source + ": too large for a script (more than " + std::to_string(MAX_BYTES >> 20) + " MB)";
        return false;
    }
    int number = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // The last line may lack a newline; start then lands past the end and the loop stops.
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(start, end - start);
        start = end + 1;
        // Counted before blank lines and remarks are skipped, so reported numbers match the text.
        ++number;
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        std::vector<std::string> words = splitWords(raw);
        // Only the first word is tested: an indented # starts a remark, but one after a command is
        // an argument.
        if (words.empty() || words.front()[0] == '#') continue;

        Line line;
        line.number = number;
        line.name = words.front();
        line.args.assign(words.begin() + 1, words.end());
        const CommandRegistry::Command* command = commands.find(line.name);
        if (!command) {
            if (error)
                *error = source + ":" + std::to_string(number) + ": unknown command '" +
                         line.name + "'; the commands are:\n" + commands.describe();
            return false;
        }
        std::string problem;
        if (command->check && !command->check(line.args, &problem)) {
            if (error)
                *error = source + ":" + std::to_string(number) + ": " + line.name + ": " +
                         problem + " (usage: " + command->usage + ")";
            return false;
        }
        _lines.push_back(std::move(line));
    }
    return true;
}

bool Script::run(const CommandRegistry& commands, DriverContext& context,
                 std::string* error) const {
    for (const Line& line : _lines) {
        const CommandRegistry::Command* command = commands.find(line.name);
        std::string problem;
        // The name is looked up and tested again, since this registry need not be the one parse
        // used.
        if (!command || !command->run || !command->run(line.args, context, &problem)) {
            if (error)
                *error = _source + ":" + std::to_string(line.number) + ": " + line.name + ": " +
                         (problem.empty() ? std::string("failed") : problem);
            return false;
        }
    }
    return true;
}

bool Script::uses(const std::string& command) const {
    return std::any_of(_lines.begin(), _lines.end(),
                       [&](const Line& line) { return line.name == command; });
}

}  // namespace twinstalks
