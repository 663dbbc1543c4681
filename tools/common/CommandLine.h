#pragma once

#include <functional>
#include <optional>
#include <string>

namespace assettools {

// The arguments of a host tool, walked one at a time, and the tool's two ways of failing:
// a bad command line ("TOOL: PROBLEM" plus the usage line, exit code 2) and a failed job
// ("TOOL: error: WHAT", exit code 1). Every tool reports them the same way, so a build log
// always names the tool and the problem.
class CommandLine {
public:
    // usage is the synopsis printed after "usage: ", starting with the tool's name.
    CommandLine(std::string tool, std::string usage, int argc, char** argv);

    // Moves on to the next argument; false once they are used up.
    bool next();
    const std::string& argument() const { return argument_; }
    bool isOption() const { return argument_.starts_with("--"); }
    bool hasValue() const { return index_ + 1 < argc_; }

    // The argument after the current option; fails with "OPTION needs a value" at the end.
    std::string value();
    // value() as a whole number in [low, high]; fails with "OPTION needs a whole number from
    // LOW to HIGH" otherwise.
    int intValue(int low, int high);

    [[noreturn]] void fail(const std::string& problem) const;

    // Runs the job; an exception ends it with "TOOL: error: WHAT" and exit code 1, else 0.
    int run(const std::function<void()>& job) const;

    // The whole of text as a number in [low, high], if it is one.
    static std::optional<int> parseInt(const std::string& text, int low, int high);

private:
    std::string tool_;
    std::string usage_;
    int argc_;
    char** argv_;
    int index_ = 0;
    std::string argument_;
};

} // namespace assettools
