/*
 * Keeps the most recently constructed Application for getInstance(), along with surface attributes
 * that can be set before any instance exists.
 */
#include "engine/core/Application.h"

namespace engine {

namespace {
Application* current = nullptr;
SurfaceAttributes surfaceAttributes;
}  // namespace

Application::Application() { current = this; }

Application::~Application() {
    // A newer instance may have taken the place; it stays registered.
    if (current == this) current = nullptr;
}

Application* Application::getInstance() { return current; }

void Application::setSurfaceAttributes(const SurfaceAttributes& attributes) {
    surfaceAttributes = attributes;
}

const SurfaceAttributes& Application::getSurfaceAttributes() { return surfaceAttributes; }

}  // namespace engine
