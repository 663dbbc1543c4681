#pragma once

#include <string>

namespace engine { class Renderer; }

// The process prepared as the game's start-up prepares it, without the title screen: the
// stage's view and frame interval, a fresh store in a temporary folder, silent audio, the
// built assets on the search path, the four sheets loaded in the start-up's order, the random
// source seeded. Closing resets the stage and removes the store.
class BenchWorld {
public:
    BenchWorld() = default;
    ~BenchWorld();
    BenchWorld(const BenchWorld&) = delete;
    BenchWorld& operator=(const BenchWorld&) = delete;

    // False, with `error`, when the assets are not built or the store folder cannot be made.
    // The screen is `pixelsWide` x `pixelsHigh`; the art set is chosen for it as at start-up.
    bool open(engine::Renderer* renderer, unsigned long long seed, std::string* error, int pixelsWide = 480,
              int pixelsHigh = 800);
    void close();

    static std::string assetDir();

private:
    std::string storePath;
    bool opened = false;
};
