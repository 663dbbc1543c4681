/*
 * Evaluates a quadratic curve from three fixed points and writes the result to the target's
 * position. create() builds the action, startWithTarget() puts the target on the start point, and
 * update() then places it for the fraction it is given. Since the position comes from the fraction
 * alone, nothing accumulates between steps.
 */
#include "game/sprites/QuadraticBezierCurveMoveModifier.h"

#include "engine/scene/Node.h"

using engine::Vec2;

QuadraticBezierCurveMoveModifier* QuadraticBezierCurveMoveModifier::create(float duration,
                                                                           const Vec2& start,
                                                                           const Vec2& control,
                                                                           const Vec2& end) {
    auto* action = new QuadraticBezierCurveMoveModifier();
    action->initWithDuration(duration, start, control, end);
    action->autorelease();
    return action;
}

QuadraticBezierCurveMoveModifier* QuadraticBezierCurveMoveModifier::create(float duration, float x0,
                                                                           float y0, float x1,
                                                                           float y1, float x2,
                                                                           float y2) {
    return create(duration, Vec2(x0, y0), Vec2(x1, y1), Vec2(x2, y2));
}

bool QuadraticBezierCurveMoveModifier::initWithDuration(float duration, const Vec2& start,
                                                        const Vec2& control, const Vec2& end) {
    if (!engine::IntervalAction::initWithDuration(duration)) return false;
    startPoint = start;
    controlPoint = control;
    endPoint = end;
    return true;
}

QuadraticBezierCurveMoveModifier* QuadraticBezierCurveMoveModifier::clone() const {
    return create(getDuration(), startPoint, controlPoint, endPoint);
}

// Swapping the ends and keeping the control point retraces the same curve: the reverse at t is the
// original at 1 - t.
QuadraticBezierCurveMoveModifier* QuadraticBezierCurveMoveModifier::reverse() const {
    return create(getDuration(), endPoint, controlPoint, startPoint);
}

void QuadraticBezierCurveMoveModifier::startWithTarget(engine::Node* target) {
    engine::IntervalAction::startWithTarget(target);
    target->setPosition(startPoint);
}

// The three weights add up to 1, so t = 0 gives p0 and t = 1 gives p2. For (0,0), (10,20), (20,0)
// at t = 0.5 the weights are 0.25, 0.5, 0.25 and the point is (10,10).
Vec2 QuadraticBezierCurveMoveModifier::pointAt(const Vec2& p0, const Vec2& p1, const Vec2& p2,
                                               float t) {
    const float u = 1.0f - t;
    return p0 * (u * u) + p1 * (2.0f * u * t) + p2 * (t * t);
}

void QuadraticBezierCurveMoveModifier::update(float t) {
    if (_target) _target->setPosition(pointAt(startPoint, controlPoint, endPoint, t));
}
