#pragma once

#include "engine/actions/IntervalAction.h"
#include "engine/core/RefPtr.h"

namespace engine {

// Runs an action again and again and is never done. The time left over when a pass ends goes
// to the next pass, so a loop keeps its rhythm however the frames fall. A pass of zero length
// runs once per frame.
class RepeatForever : public IntervalAction {
public:
    static RepeatForever* create(IntervalAction* action);

    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    // Driven from outside (inside a spawn, say): plays the current pass at `t`.
    void update(float t) override;

    IntervalAction* getInnerAction() const { return _inner.get(); }

protected:
    RepeatForever() = default;

    RefPtr<IntervalAction> _inner;
    double _passElapsed = 0;
};

}  // namespace engine
