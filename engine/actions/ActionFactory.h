#pragma once

namespace engine {

// The tail of every action's create(): the fresh action (count 1) is handed to the autorelease
// pool when `init` accepts the arguments, and destroyed otherwise.
template <typename T, typename Init>
T* adoptAction(T* action, Init&& init) {
    if (!init(*action)) {
        action->release();
        return nullptr;
    }
    action->autorelease();
    return action;
}

}  // namespace engine
