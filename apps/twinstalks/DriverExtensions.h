#pragma once

namespace twinstalks {

class CommandRegistry;
class DumpRegistry;

// The game's own driver commands ("panda fall 7", "spawn 1 0", "press play", ...) and dump
// sections, added after the built-in ones. Everything the game adds to the driver goes here.
class DriverExtensions {
public:
    static void add(CommandRegistry& commands, DumpRegistry& dumps);
};

}  // namespace twinstalks
