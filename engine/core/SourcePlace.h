#pragma once

namespace engine {

// Where in the source a call was written, taken as a defaulted argument (`SourcePlace where =
// {}`): the compiler fills in the caller's file and line. For reports of lookups that found
// nothing; std::source_location is not in every toolchain we build with.
struct SourcePlace {
    constexpr SourcePlace(const char* file = __builtin_FILE(), int line = __builtin_LINE()) : file(file), line(line) {}
    const char* file;
    int line;
};

}  // namespace engine
