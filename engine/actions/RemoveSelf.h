#pragma once

#include "engine/actions/InstantAction.h"

namespace engine {

// Removes the target from its parent; with `cleanup` its actions and steps are dropped too.
class RemoveSelf : public InstantAction {
public:
    static RemoveSelf* create(bool cleanup = true);

    RemoveSelf* clone() const override;
    void update(float t) override;

protected:
    RemoveSelf() = default;
    bool _cleanup = true;
};

}  // namespace engine
