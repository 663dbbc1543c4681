#pragma once

#include <filesystem>

namespace engine {

// The running program's own file, for what is installed beside it (Windows: the assets folder
// next to TwinStalks.exe). Empty where it cannot be told.
class ProgramFile {
public:
    static std::filesystem::path path();
};

}  // namespace engine
