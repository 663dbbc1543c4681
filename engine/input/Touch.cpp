/*
 * Creates a touch with its current, start and previous locations all equal; each move then shifts
 * current into previous.
 */
#include "engine/input/Touch.h"

namespace engine {

Touch* Touch::create(int id, const Vec2& location) {
    Touch* touch = new Touch();
    touch->_id = id;
    touch->_location = touch->_startLocation = touch->_previousLocation = location;
    touch->autorelease();
    return touch;
}

void Touch::moveTo(const Vec2& location) {
    _previousLocation = _location;
    _location = location;
}

}  // namespace engine
