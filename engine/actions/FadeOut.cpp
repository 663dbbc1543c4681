/*
 * Presets a FadeTo with an end opacity of 0 and inherits its starting and stepping, so only
 * creation, copying and reversal differ.
 */
#include "engine/actions/FadeOut.h"

#include "engine/actions/ActionFactory.h"
#include "engine/actions/FadeIn.h"

namespace engine {

FadeOut* FadeOut::create(float duration) {
    return adoptAction(new FadeOut(), [&](FadeOut& a) {
        a._toOpacity = 0;
        return a.initWithDuration(duration);
    });
}

FadeOut* FadeOut::clone() const {
    return create(_duration);
}

FadeTo* FadeOut::reverse() const {
    return FadeIn::create(_duration);
}

}  // namespace engine
