#pragma once

#include <initializer_list>
#include <vector>

#include "engine/actions/IntervalAction.h"
#include "engine/core/RefPtr.h"

namespace engine {

// Runs its actions one after the other. Child i runs over [start_i, start_i + duration_i),
// start_i being the sum of the durations before it. When a frame crosses a child's end, that
// child gets update(1) and stop(), and the next one starts and gets the rest of the frame's
// time in the same frame; instants fire in the frame their start is reached.
class Sequence : public IntervalAction {
public:
    // Null entries are skipped; none when no action is left.
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);

    Sequence* clone() const override;
    // The reversed actions in reverse order; none if one of them has no reverse.
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override;
    void update(float t) override;
    void updateToElapsed(double elapsed) override;

    const std::vector<RefPtr<FiniteTimeAction>>& getActions() const { return _actions; }

protected:
    Sequence() = default;
    bool initWithActions(const std::vector<FiniteTimeAction*>& actions);
    bool initWithActions(FiniteTimeAction* const* actions, size_t count);
    void advanceTo(double time, bool atEnd);

    std::vector<RefPtr<FiniteTimeAction>> _actions;
    std::vector<double> _starts;
    double _total = 0;  // exact sum of the durations (_duration is its float)
    size_t _current = 0;
    bool _currentStarted = false;
};

}  // namespace engine
