#pragma once

#include <functional>

#include "engine/actions/InstantAction.h"

namespace engine {

// Calls `callback` once, when reached.
class CallFunc : public InstantAction {
public:
    // None for an empty callback.
    static CallFunc* create(std::function<void()> callback);

    CallFunc* clone() const override;
    void update(float t) override;

protected:
    CallFunc() = default;
    std::function<void()> _callback;
};

}  // namespace engine
