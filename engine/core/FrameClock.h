#pragma once

#include <functional>

namespace engine {

// Real time between a platform's frames, from a monotonic source of seconds. The desktop
// program reads the steady clock; tests hand in a fake one and move it by hand.
class FrameClock {
public:
    using Source = std::function<double()>;

    // An empty source reads the process's steady clock.
    explicit FrameClock(Source source = {});

    // Seconds since the previous lap (since construction or restart for the first).
    double lap();
    // The next lap counts from now.
    void restart();
    double now() const { return _source(); }

    static double steadySeconds();

private:
    Source _source;
    double _previous = 0;
};

}  // namespace engine
