#pragma once

#include <memory>
#include <string>
#include <vector>

struct SDL_Window;

namespace engine {

class SdlRenderer;

// Which of SDL's renderers the desktop window draws with. OpenGL where a GPU runs it; where
// the OpenGL driver is itself a software rasterizer (Mesa's llvmpipe, softpipe or swrast, "Software Rasterizer": a
// machine without a GPU, a virtual display), SDL's software renderer straight into the
// window's pixels instead, which draws the same frames for a fraction of the CPU time (the
// rasterizer runs every pixel through a shader on the CPU, on several threads). The
// environment's TWINSTALKS_RENDERER=opengl|software overrides the choice.
class RendererChoice {
public:
    enum class Wish { Automatic, OpenGL, Software };
    // TWINSTALKS_RENDERER's value (none or empty: automatic). Another value is automatic,
    // with `problem` saying so.
    static Wish wishFrom(const char* value, std::string* problem);
    // Whether an OpenGL renderer string (GL_RENDERER) names a rasterizer that runs on the CPU.
    static bool isSoftwareRasterizer(const std::string& glRenderer);

    // The renderer for `window` as wished; `warnings` gets a line for each wish that could not
    // be met (the choice then falls back as it must). None, with `error`, when no renderer can
    // draw into the window. `why` says what was chosen and why (for tests and benchmarks).
    static std::unique_ptr<SdlRenderer> create(SDL_Window* window, Wish wish, std::vector<std::string>& warnings,
                                               std::string* error, std::string* why = nullptr);
    // The same, wished from the environment.
    static std::unique_ptr<SdlRenderer> createFromEnvironment(SDL_Window* window, std::vector<std::string>& warnings,
                                                              std::string* error);
};

}  // namespace engine
