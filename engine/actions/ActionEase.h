#pragma once

#include "engine/actions/IntervalAction.h"
#include "engine/core/RefPtr.h"

namespace engine {

// Wraps an interval action and changes its pace: the inner action gets update(ease(t)).
// Every ease maps 0 to 0 and 1 to 1 exactly.
class ActionEase : public IntervalAction {
public:
    IntervalAction* getInnerAction() const { return _inner.get(); }

    ActionEase* clone() const override = 0;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    virtual float ease(float t) const = 0;

protected:
    // How far the back eases overshoot (about 10 %).
    static constexpr float BACK_OVERSHOOT = 1.70158f;

    ActionEase() = default;
    bool initWithAction(IntervalAction* action);
    // The inner action's reverse, when it has one that is an interval action.
    IntervalAction* reversedInner() const;

    RefPtr<IntervalAction> _inner;
};

}  // namespace engine
