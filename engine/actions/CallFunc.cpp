#include "engine/actions/CallFunc.h"

#include <utility>

#include "engine/actions/ActionFactory.h"
#include "engine/core/RefPtr.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> callback) {
    return adoptAction(new CallFunc(), [&](CallFunc& a) {
        a._callback = std::move(callback);
        return static_cast<bool>(a._callback);
    });
}

CallFunc* CallFunc::clone() const {
    return create(_callback);
}

void CallFunc::update(float) {
    // The callback may stop this action (and release everything else that holds it).
    RefPtr<CallFunc> keep(this);
    _callback();
}

}  // namespace engine
