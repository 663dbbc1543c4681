/*
 * Measures the seconds between laps by subtracting the previous reading of its source; a reading
 * that went backwards counts as 0.
 */
#include "engine/core/FrameClock.h"

#include <chrono>

namespace engine {

// restart() takes the first reading, so the source is already called during construction.
FrameClock::FrameClock(Source source) : _source(source ? std::move(source) : Source(steadySeconds)) { restart(); }

double FrameClock::lap() {
    const double now = _source();
    const double elapsed = now - _previous;
    _previous = now;
    return elapsed > 0 ? elapsed : 0;
}

void FrameClock::restart() { _previous = _source(); }

double FrameClock::steadySeconds() {
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

}  // namespace engine
