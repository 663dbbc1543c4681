#pragma once

#include "engine/scene/Node.h"

namespace engine {

// A full-screen container (content size = visible size, anchor ignored).
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;

protected:
    Layer() = default;
};

}  // namespace engine
