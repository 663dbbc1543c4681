#include "engine/actions/RepeatForever.h"

#include <cmath>

#include "engine/actions/ActionFactory.h"

namespace engine {

namespace {

// Bounds the work of one absurdly long frame; whole passes beyond it are skipped.
constexpr int MAX_PASSES_PER_STEP = 1000;

}  // namespace

RepeatForever* RepeatForever::create(IntervalAction* action) {
    return adoptAction(new RepeatForever(), [&](RepeatForever& a) {
        if (!action) return false;
        a._inner = action;
        return a.initWithDuration(action->getDuration());
    });
}

RepeatForever* RepeatForever::clone() const {
    return create(_inner->clone());
}

RepeatForever* RepeatForever::reverse() const {
    auto* reversed = dynamic_cast<IntervalAction*>(_inner->reverse());
    return reversed ? create(reversed) : nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    _passElapsed = 0;
    _inner->startWithTarget(target);
}

void RepeatForever::stop() {
    _inner->stop();
    IntervalAction::stop();
}

void RepeatForever::step(float dt) {
    _firstTick = false;
    if (dt > 0) {
        _elapsed += dt;
        _passElapsed += dt;
    }
    RefPtr<IntervalAction> inner = _inner;
    const double passDuration = inner->getDuration();
    if (passDuration <= TIME_EPSILON) {
        inner->update(1.0f);
        if (!_target) return;
        inner->stop();
        inner->startWithTarget(_target);
        _passElapsed = 0;
        return;
    }
    for (int passes = 0; _passElapsed >= passDuration - TIME_EPSILON; ++passes) {
        if (passes == MAX_PASSES_PER_STEP) {
            _passElapsed = std::fmod(_passElapsed, passDuration);
            break;
        }
        inner->update(1.0f);
        if (!_target) return;  // stopped from inside the pass
        inner->stop();
        // Not clamped at 0: a pass that ended up to 1 µs early is paid back by the next one.
        _passElapsed -= passDuration;
        inner->startWithTarget(_target);
    }
    inner->updateToElapsed(_passElapsed > 0 ? _passElapsed : 0);
}

void RepeatForever::update(float t) {
    _inner->update(t);
}

}  // namespace engine
