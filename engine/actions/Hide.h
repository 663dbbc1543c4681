#pragma once

#include "engine/actions/InstantAction.h"

namespace engine {

// Hides the target (makes it invisible).
class Hide : public InstantAction {
public:
    static Hide* create();

    Hide* clone() const override;
    // A Show.
    InstantAction* reverse() const override;
    void update(float t) override;

protected:
    Hide() = default;
};

}  // namespace engine
