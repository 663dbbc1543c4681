/*
 * Walks the arguments with one shared index: next() makes an argument current, and value()
 * consumes the one after it. Bad usage ends the process at once, while exceptions from the job
 * become an exit code for the caller to return.
 */
#include "CommandLine.h"

#include <charconv>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <utility>

namespace assettools {

CommandLine::CommandLine(std::string tool, std::string usage, int argc, char** argv)
    : tool_(std::move(tool)), usage_(std::move(usage)), argc_(argc), argv_(argv)
{
}

bool CommandLine::next()
{
    // The index starts at 0, the program's own name, so the first call yields argv[1].
    if (index_ + 1 >= argc_)
        return false;
    argument_ = argv_[++index_];
    return true;
}

std::string CommandLine::value()
{
    if (!hasValue())
        fail(argument_ + " needs a value");
    // argument_ keeps the option's name, so later messages can still cite it.
    return argv_[++index_];
}

int CommandLine::intValue(int low, int high)
{
    const std::string option = argument_;
    const std::optional<int> number = parseInt(value(), low, high);
    if (!number)
        fail(option + " needs a whole number from " + std::to_string(low) + " to " + std::to_string(high));
    return *number;
}

void CommandLine::fail(const std::string& problem) const
{
    std::cerr << tool_ << ": " << problem << "\n"
              << "usage: " << usage_ << "\n";
    std::exit(2);
}

int CommandLine::run(const std::function<void()>& job) const
{
    try {
        job();
    } catch (const std::exception& failure) {
        std::cerr << tool_ << ": error: " << failure.what() << "\n";
        return 1;
    }
    return 0;
}

std::optional<int> CommandLine::parseInt(const std::string& text, int low, int high)
{
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The end check rejects trailing text: "12x" parses as 12 but stops before the x.
    if (error != std::errc() || end != text.data() + text.size() || number < low || number > high)
        return std::nullopt;
    return number;
}

} // namespace assettools
