#pragma once

#include "engine/actions/IntervalAction.h"
#include "engine/core/Vec2.h"

// Moves its target along a quadratic Bezier curve (start, control, end in the parent's space),
// writing absolute positions every step. Easing it changes the timing, never the path.
class QuadraticBezierCurveMoveModifier : public engine::IntervalAction {
public:
    static QuadraticBezierCurveMoveModifier* create(float duration, const engine::Vec2& start,
                                                    const engine::Vec2& control,
                                                    const engine::Vec2& end);
    static QuadraticBezierCurveMoveModifier* create(float duration, float x0, float y0, float x1,
                                                    float y1, float x2, float y2);
    bool initWithDuration(float duration, const engine::Vec2& start, const engine::Vec2& control,
                          const engine::Vec2& end);

    QuadraticBezierCurveMoveModifier* clone() const override;
    QuadraticBezierCurveMoveModifier* reverse() const override;
    void startWithTarget(engine::Node* target) override;
    void update(float t) override;

    // The point of the curve at fraction t.
    static engine::Vec2 pointAt(const engine::Vec2& p0, const engine::Vec2& p1,
                                const engine::Vec2& p2, float t);

    const engine::Vec2& getStartPoint() const { return startPoint; }
    const engine::Vec2& getControlPoint() const { return controlPoint; }
    const engine::Vec2& getEndPoint() const { return endPoint; }

protected:
    QuadraticBezierCurveMoveModifier() = default;

    engine::Vec2 startPoint;
    engine::Vec2 controlPoint;
    engine::Vec2 endPoint;
};
