#pragma once

#include <string>

#include "engine/scene/MenuItemSprite.h"

class AnimatedSprite;

// Builders shared by every screen: buttons that swell about their centre while pressed, and
// the overlay's small animated icons.
class UI {
public:
    // Frame names; "" means no picture. The selected picture is shown at `scale`, centred.
    static engine::MenuItemSprite* CreateButtonScaleState(const std::string& normal,
                                                          const std::string& selected,
                                                          const std::string& disabled, float scale,
                                                          const engine::MenuItem::Callback& callback);
    static engine::MenuItemSprite* CreateButtonScaleState(const std::string& frame,
                                                          const engine::MenuItem::Callback& callback);
    // Frames "<prefix>1.png" .. "<prefix><count>.png" from the sprite-frame cache.
    static AnimatedSprite* createAnimatedSprite(const std::string& prefix, int count);

    static constexpr float PRESSED_SCALE = 1.1f;
};
