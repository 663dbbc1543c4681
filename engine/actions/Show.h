#pragma once

#include "engine/actions/InstantAction.h"

namespace engine {

// Shows the target (makes it visible).
class Show : public InstantAction {
public:
    static Show* create();

    Show* clone() const override;
    // A Hide.
    InstantAction* reverse() const override;
    void update(float t) override;

protected:
    Show() = default;
};

}  // namespace engine
