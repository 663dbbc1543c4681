#pragma once

#include "engine/actions/FiniteTimeAction.h"

namespace engine {

// An action that happens at once, the first time it is stepped.
class InstantAction : public FiniteTimeAction {
public:
    void step(float dt) override;
    bool isDone() const override { return _done; }
    void startWithTarget(Node* target) override;
    InstantAction* clone() const override = 0;

protected:
    bool _done = false;
};

}  // namespace engine
