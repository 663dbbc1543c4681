/*
 * Finds a printable name for a scene, falling back to the demangled runtime type when no name was
 * given.
 */
#include "apps/driver/SceneName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/scene/Scene.h"

namespace twinstalks {

std::string SceneName::className(const engine::Node* node) {
    if (!node) return "";
    // The dereference matters: typeid of the pointer itself would give the same static type for
    // every node.
    const char* mangled = typeid(*node).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    const size_t colons = name.rfind("::");
    // engine::Scene becomes Scene; a template name stays whole, since its last "::" may lie inside
    // the angle brackets.
    if (colons != std::string::npos && name.find('<') == std::string::npos)
        name = name.substr(colons + 2);
    return name;
}

std::string SceneName::of(const engine::Scene* scene) {
    if (!scene) return "";
    if (!scene->getName().empty()) return scene->getName();
    const auto& children = scene->getChildren();
    if (children.empty()) return className(scene);
    const engine::Node* main = children.front().get();
    if (!main->getName().empty()) return main->getName();
    return className(main);
}

}  // namespace twinstalks
