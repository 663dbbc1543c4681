#pragma once

#include "engine/actions/FadeTo.h"

namespace engine {

// Makes the target transparent when it starts, then fades it to full opacity.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);

    FadeIn* clone() const override;
    // A FadeOut of the same duration.
    FadeTo* reverse() const override;
    void startWithTarget(Node* target) override;

protected:
    FadeIn() = default;
};

}  // namespace engine
