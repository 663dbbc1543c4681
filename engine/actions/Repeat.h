#pragma once

#include "engine/actions/IntervalAction.h"
#include "engine/core/RefPtr.h"

namespace engine {

// Runs an action `times` times in a row; the time left over when one pass ends goes to the next.
class Repeat : public IntervalAction {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);

    Repeat* clone() const override;
    Repeat* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override;
    void update(float t) override;
    void updateToElapsed(double elapsed) override;

    FiniteTimeAction* getInnerAction() const { return _inner.get(); }
    unsigned getTimes() const { return _times; }

protected:
    Repeat() = default;
    void advanceTo(double time, bool atEnd);

    RefPtr<FiniteTimeAction> _inner;
    unsigned _times = 1;
    double _total = 0;
    unsigned _pass = 0;
    bool _passStarted = false;
};

}  // namespace engine
