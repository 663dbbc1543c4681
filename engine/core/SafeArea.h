#pragma once

#include <cstdint>
#include <mutex>

#include "engine/core/Insets.h"

namespace engine {

// The part of the screen the host says the picture may use: Android's activity reports the
// system bars' and the cut-out's insets, in pixels, whenever they change, on its UI thread. The
// window's loop reads them on the frame thread and fits the picture into what is left (the
// layout keeps its positions; the picture is boxed as in a window of another shape). Nobody
// sets them on the desktop, where they stay zero.
class SafeArea {
public:
    static SafeArea* getInstance();

    void setInsets(const Insets& insets);  // any thread; negative values count as zero
    Insets getInsets() const;
    // Counts the changes, so a reader can tell that it has something new to apply.
    uint64_t getGeneration() const;

private:
    mutable std::mutex _mutex;
    Insets _insets;
    uint64_t _generation = 0;
};

}  // namespace engine
