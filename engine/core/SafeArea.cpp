/*
 * Keeps one process-wide set of insets behind a mutex, paired with a counter that moves only when
 * the stored value does.
 */
#include "engine/core/SafeArea.h"

#include <algorithm>

namespace engine {

SafeArea* SafeArea::getInstance() {
    static SafeArea instance;
    return &instance;
}

void SafeArea::setInsets(const Insets& insets) {
    const Insets clean{std::max(0.0f, insets.left), std::max(0.0f, insets.top), std::max(0.0f, insets.right),
                       std::max(0.0f, insets.bottom)};
    std::lock_guard<std::mutex> lock(_mutex);
    // Compared after clamping, so a left of -5 over a stored 0 is no change by itself.
    if (clean == _insets) return;
    _insets = clean;
    ++_generation;
}

Insets SafeArea::getInsets() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _insets;
}

uint64_t SafeArea::getGeneration() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _generation;
}

}  // namespace engine
