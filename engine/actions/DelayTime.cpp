/*
 * Builds waits whose clone and reverse are both a new wait of equal length, since idle time runs
 * the same backwards.
 */
#include "engine/actions/DelayTime.h"

#include "engine/actions/ActionFactory.h"

namespace engine {

DelayTime* DelayTime::create(float duration) {
    return adoptAction(new DelayTime(), [&](DelayTime& a) { return a.initWithDuration(duration); });
}

DelayTime* DelayTime::clone() const {
    return create(_duration);
}

DelayTime* DelayTime::reverse() const {
    return create(_duration);
}

}  // namespace engine
