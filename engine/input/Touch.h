#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"

namespace engine {

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// One finger (or the mouse), in design units with y up.
class Touch : public Ref {
public:
    static Touch* create(int id, const Vec2& location);

    int getId() const { return _id; }
    const Vec2& getLocation() const { return _location; }
    const Vec2& getStartLocation() const { return _startLocation; }
    const Vec2& getPreviousLocation() const { return _previousLocation; }
    void moveTo(const Vec2& location);

private:
    Touch() = default;
    int _id = 0;
    Vec2 _location, _startLocation, _previousLocation;
};

}  // namespace engine
