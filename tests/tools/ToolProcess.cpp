/*
 * Starts a program with its error output sent to a file and its standard output dropped, waits for
 * it to end, then reads the file back.
 */
#include "ToolProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

extern char** environ;

ToolProcess::Result ToolProcess::run(const std::vector<std::string>& argv, const std::filesystem::path& scratchDir)
{
    const std::filesystem::path errorFile = scratchDir / "stderr.txt";
    std::vector<char*> args;
    // The pointers borrow from argv, which outlives the call.
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // O_TRUNC clears the text of an earlier run in the same folder.
    posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        throw std::runtime_error("cannot start " + argv.front());

    int status = 0;
    // Waiting comes before reading, so the error file is complete.
    if (waitpid(pid, &status, 0) != pid)
        throw std::runtime_error("lost track of " + argv.front());
    Result result;
    // A program killed by a signal has no exit status and is reported as -1.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(errorFile, std::ios::binary);
    result.errorOutput.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return result;
}
