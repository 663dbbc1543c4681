#pragma once

#include <cstdio>

// Counts calls of the global operator new (every form) in a program that links
// AllocationCounter.cpp, which replaces them. Frames of the game are single-threaded, but the
// counter is atomic so that a library thread cannot corrupt it.
//
// Tracing keeps the call stacks of the next allocations (up to a fixed number, in static
// storage, so tracing allocates nothing itself) for finding what allocates on a frame.
class AllocationCounter {
public:
    static unsigned long long count();

    static void startTrace();
    static void stopTrace();
    // Writes the traced stacks as raw frames (demangle with c++filt); `title` heads them.
    static void printTrace(std::FILE* out, const char* title);
};
