#pragma once

#include <string>

namespace engine {
class Node;
class Scene;
}

namespace twinstalks {

// How the driver names a scene in its dump: the scene's own name when it has one, else the
// name of its first child (the screen's main layer; the game names its layers after their
// class), else that child's class name, else the scene's class name.
class SceneName {
public:
    static std::string of(const engine::Scene* scene);
    // The dynamic class name of `node` without namespaces ("GameScene", "ColorLayer").
    static std::string className(const engine::Node* node);
};

}  // namespace twinstalks
