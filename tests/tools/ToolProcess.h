#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Runs one of the pipeline's programs as the build does: its own process, its exit status and
// its error output.
class ToolProcess {
public:
    struct Result {
        int exitCode = -1; // -1 when it did not exit normally
        std::string errorOutput;
    };

    // argv[0] is the program path; no shell is involved, so arguments need no quoting.
    static Result run(const std::vector<std::string>& argv, const std::filesystem::path& scratchDir);
};
