#include "engine/platform/RendererChoice.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "engine/render/SdlRenderer.h"

namespace engine {

namespace {

constexpr const char* ENVIRONMENT = "TWINSTALKS_RENDERER";
// SDL's GL_RENDERER, without the GL headers.
constexpr unsigned GL_RENDERER_NAME = 0x1F01;

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The GL_RENDERER string of the context SDL's OpenGL renderer made current, or "".
std::string glRendererString() {
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(GL_RENDERER_NAME) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

// SDL's software renderer straight into the window: without the hint, SDL 2.26 hands the
// window's pixels to the screen through OpenGL (on the same rasterizer) when it can. A value
// the user set in the environment still wins.
std::unique_ptr<SdlRenderer> softwareRenderer(SDL_Window* window, std::string* error) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SdlRenderer::createForWindowWith(window, "software", true, error);
}

}  // namespace

RendererChoice::Wish RendererChoice::wishFrom(const char* value, std::string* problem) {
    const std::string wish = value ? lowered(value) : "";
    if (wish.empty()) return Wish::Automatic;
    if (wish == "opengl") return Wish::OpenGL;
    if (wish == "software") return Wish::Software;
    if (problem) *problem = std::string(ENVIRONMENT) + "=" + value + " is neither opengl nor software: choosing by itself";
    return Wish::Automatic;
}

bool RendererChoice::isSoftwareRasterizer(const std::string& glRenderer) {
    const std::string name = lowered(glRenderer);
    for (const char* rasterizer : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
        if (name.find(rasterizer) != std::string::npos) return true;
    return false;
}

std::unique_ptr<SdlRenderer> RendererChoice::create(SDL_Window* window, Wish wish, std::vector<std::string>& warnings,
                                                    std::string* error, std::string* why) {
    auto said = [&](const std::string& text) {
        if (why) *why = text;
    };
    if (wish == Wish::Software) {
        said(std::string("software (") + ENVIRONMENT + "=software)");
        return softwareRenderer(window, error);
    }
    // A video driver without a screen (offscreen, for tests and screenshots of the launch a
    // phone runs) has nothing a GPU would show: probing OpenGL there only makes and drops an EGL
    // context on Mesa's CPU rasterizer, whose unloaded driver keeps its allocations.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (wish == Wish::Automatic && (driver == "offscreen" || driver == "dummy")) {
        said("software (the " + driver + " video driver has no screen)");
        return softwareRenderer(window, error);
    }
    std::string glError;
    std::unique_ptr<SdlRenderer> gl = SdlRenderer::createForWindowWith(window, "opengl", true, &glError);
    if (gl) {
        const std::string name = glRendererString();
        if (wish == Wish::OpenGL) {
            said("opengl (" + std::string(ENVIRONMENT) + "=opengl; GL_RENDERER " + name + ")");
            return gl;
        }
        if (!isSoftwareRasterizer(name)) {
            said("opengl (GL_RENDERER " + name + ")");
            return gl;
        }
        gl.reset();
        std::string softwareError;
        if (std::unique_ptr<SdlRenderer> software = softwareRenderer(window, &softwareError)) {
            said("software (OpenGL is the CPU rasterizer " + name + ")");
            return software;
        }
        warnings.push_back("cannot draw with SDL's software renderer (" + softwareError + "): drawing with OpenGL on " + name);
        said("opengl (the software renderer failed; GL_RENDERER " + name + ")");
        return SdlRenderer::createForWindowWith(window, "opengl", true, error);
    }
    if (wish == Wish::OpenGL) warnings.push_back(glError + ": drawing with another renderer");
    // No OpenGL: whatever SDL finds (another accelerated driver, or its software renderer).
    said("SDL's own choice (no OpenGL: " + glError + ")");
    return SdlRenderer::createForWindow(window, true, error);
}

std::unique_ptr<SdlRenderer> RendererChoice::createFromEnvironment(SDL_Window* window, std::vector<std::string>& warnings,
                                                                   std::string* error) {
    std::string problem;
    const Wish wish = wishFrom(std::getenv(ENVIRONMENT), &problem);
    if (!problem.empty()) warnings.push_back(problem);
    return create(window, wish, warnings, error);
}

}  // namespace engine
