#pragma once

#include "engine/scene/Node.h"

namespace engine {

// Root of a screen; the stage runs one scene at a time. Its content size is the visible size.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

protected:
    Scene() = default;
};

}  // namespace engine
