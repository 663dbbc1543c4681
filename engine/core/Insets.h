#pragma once

namespace engine {

// Pixels kept clear at each edge of a screen (a phone's system bars and camera cut-out).
struct Insets {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;

    constexpr bool operator==(const Insets& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    constexpr bool operator!=(const Insets& o) const { return !(*this == o); }
    constexpr bool isZero() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
};

}  // namespace engine
