#pragma once

#include <ostream>

namespace engine {
class HeadlessPlatform;
}

namespace twinstalks {

class DumpRegistry;

// What a driver command works with: the headless platform that runs the frames, the dump
// sections and the output stream the dump lines go to.
struct DriverContext {
    engine::HeadlessPlatform& platform;
    DumpRegistry& dumps;
    std::ostream& out;
};

}  // namespace twinstalks
