#pragma once

namespace engine {
class HeadlessPlatform;
}

namespace twinstalks {

class CommandRegistry;
class DumpRegistry;

// The driver's own commands and dump sections; the game adds its own next to them
// (see apps/twinstalks/DriverExtensions.cpp).
//   frames N            run N frames
//   tap [X Y]           a touch down and up at X Y (design units, y up; default: the screen
//                       centre), then one frame
//   back                the back key, then one frame
//   background          the application goes to the background, then one frame
//   foreground          it returns, then one frame
//   screenshot FILE     the last drawn frame as PNG
//   dump                one JSON line: frame, timeScale, scenes (bottom to top), animating, ...
class BuiltinCommands {
public:
    static void addCommands(CommandRegistry& commands);
    static void addDumpSections(DumpRegistry& dumps, engine::HeadlessPlatform& platform);

    static constexpr long MAX_FRAMES = 10'000'000;
};

}  // namespace twinstalks
