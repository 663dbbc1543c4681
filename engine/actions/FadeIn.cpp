/*
 * Presets a FadeTo with an end opacity of 255 and a forced start of 0.
 */
#include "engine/actions/FadeIn.h"

#include "engine/actions/ActionFactory.h"
#include "engine/actions/FadeOut.h"
#include "engine/scene/Node.h"

namespace engine {

FadeIn* FadeIn::create(float duration) {
    return adoptAction(new FadeIn(), [&](FadeIn& a) {
        a._toOpacity = 255;
        return a.initWithDuration(duration);
    });
}

FadeIn* FadeIn::clone() const {
    return create(_duration);
}

FadeTo* FadeIn::reverse() const {
    return FadeOut::create(_duration);
}

void FadeIn::startWithTarget(Node* target) {
    // Must precede the base call, which records the current opacity as the start of the fade.
    if (target) target->setOpacity(0);
    FadeTo::startWithTarget(target);
}

}  // namespace engine
