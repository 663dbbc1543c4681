#pragma once

#include <initializer_list>
#include <vector>

#include "engine/actions/IntervalAction.h"
#include "engine/core/RefPtr.h"

namespace engine {

// Runs its actions together: every child sees the same time and gets update(1) and stop()
// when its own duration is over. Lasts as long as the longest child.
class Spawn : public IntervalAction {
public:
    // Null entries are skipped; none when no action is left.
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);

    Spawn* clone() const override;
    // Every action reversed; none if one of them has no reverse.
    Spawn* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override;
    void update(float t) override;
    void updateToElapsed(double elapsed) override;

    const std::vector<RefPtr<FiniteTimeAction>>& getActions() const { return _actions; }

protected:
    Spawn() = default;
    bool initWithActions(const std::vector<FiniteTimeAction*>& actions);
    bool initWithActions(FiniteTimeAction* const* actions, size_t count);
    void advanceTo(double time, bool atEnd);

    std::vector<RefPtr<FiniteTimeAction>> _actions;
    std::vector<char> _finished;  // per child, since the last start
    double _total = 0;
    bool _started = false;
    unsigned _run = 0;  // changes on every start and stop, so a child's callback that does
                        // either is noticed
};

}  // namespace engine
