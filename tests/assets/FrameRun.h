#pragma once

#include <cstdio>
#include <string>
#include <vector>

// A run of numbered frame names: a printf pattern with one %d, and the first and last number
// (a pattern without %d names one frame).
struct FrameRun {
    const char* pattern;
    int first;
    int last;

    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (int n = first; n <= last; ++n) {
            char name[64];
            std::snprintf(name, sizeof name, pattern, n);
            out.emplace_back(name);
        }
        return out;
    }
};
