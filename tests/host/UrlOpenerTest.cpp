/*
 * Checks how a web address is judged and then handed to the desktop's launcher program.
 * isWebAddress is tested on its own as a filter, while open and spawn are tested by starting real
 * child processes that write what they saw into a file. Since the child runs on its own, these
 * tests poll for that file, which is renamed into place once complete, so its existence means it
 * can be read.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "host/desktop/UrlOpener.h"

namespace {

TEST(UrlOpenerTest, OnlyWebAddressesAreOpened) {
    const struct {
        const char* url;
        bool allowed;
    } cases[] = {
        {"https://example.org/twinstalks", true},
        {"http://example.org", true},
        {"HTTPS://EXAMPLE.ORG/", true},
        {"https://example.org/?q=a;b&c=$(id)", true},  // one argument: nothing interprets it
        {"", false},
        {"https://", false},
        {"https:///etc/passwd", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.org", false},
        {"--help", false},
        {"example.org", false},
        {"https://example.org/a b", false},
        {"https://example.org/\nsecond", false},
        {"https://example.org/\x7f", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(UrlOpener::isWebAddress(c.url), c.allowed);
    }
}

// The real launch path, with a stand-in "xdg-open" first on PATH that writes down how many
// arguments it got and the first one.
TEST(UrlOpenerTest, TheAddressReachesXdgOpenAsOneUntouchedArgument) {
    char pattern[] = "/tmp/twinstalks-xdg-XXXXXX";
    const char* made = mkdtemp(pattern);
    ASSERT_NE(made, nullptr);
    const std::filesystem::path dir = made;
    const std::filesystem::path record = dir / "record";
    {
        // The inner block closes the stream before the script is run; Linux refuses to execute a
        // file that is still open for writing.
        std::ofstream script(dir / "xdg-open");
        script << "#!/bin/sh\nprintf '%s\\n%s' \"$#\" \"$1\" > \"" << (dir / "partial").string() << "\"\nmv \""
               << (dir / "partial").string() << "\" \"" << record.string() << "\"\n";
    }
    chmod((dir / "xdg-open").c_str(), 0755);
    // Copied into a string because the setenv below may invalidate the pointer that getenv
    // returned.
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);

    // Holds a semicolon, an ampersand, two kinds of expansion and both quote marks, so a shell
    // reading it anywhere on the way would change the recorded text.
    const std::string url = "https://example.org/p?a=1;touch${IFS}x&b=$(id)'\"";
    const bool started = UrlOpener::open(url);
    setenv("PATH", oldPath.c_str(), 1);
    ASSERT_TRUE(started);
    // Waits at most 500 times 10 ms, or 5 seconds; if the record never appears, the comparison
    // below fails on empty text.
    for (int i = 0; i < 500 && !std::filesystem::exists(record); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(record);
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str(), "1\n" + url);
    EXPECT_FALSE(std::filesystem::exists(dir / "x"));
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

TEST(UrlOpenerTest, AMissingProgramIsAFailureNotACrash) {
    EXPECT_FALSE(UrlOpener::spawn({"/nonexistent/twinstalks-no-such-program"}));
    EXPECT_FALSE(UrlOpener::spawn({}));
}

// The browser inherits none of the game's files: here a file and a pipe opened the way a
// library might (without close-on-exec).
TEST(UrlOpenerTest, TheBrowserInheritsOnlyTheStandardDescriptors) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("url-fds-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const int file = ::open((dir / "music.mp3").c_str(), O_CREAT | O_RDWR, 0644);
    int pipeEnds[2];
    ASSERT_GE(file, 0);
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const std::string listing = (dir / "fds").string();
    // The shell expands $$ to its own process id, so ls lists the descriptors of the process that
    // spawn started and not those of ls itself.
    ASSERT_TRUE(UrlOpener::spawn({"sh", "-c", "ls /proc/$$/fd > " + listing + ".part && mv " + listing + ".part " + listing}));
    for (int i = 0; i < 500 && !std::filesystem::exists(listing); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(listing);
    std::set<int> open;
    for (int fd; in >> fd;) open.insert(fd);
    ::close(file);
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    // An empty listing would let the checks for absent descriptors pass without proving anything.
    ASSERT_FALSE(open.empty()) << "the child listed nothing";
    for (int fd : {file, pipeEnds[0], pipeEnds[1]}) EXPECT_EQ(open.count(fd), 0u) << "descriptor " << fd << " was inherited";
    EXPECT_EQ(open.count(1), 1u);
}

}  // namespace
