#pragma once

#include <string>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/scene/RenderTexture.h"
#include "game/play/WeatherItem.h"

// The season's falling flowers, snow or leaves: a screen-sized surface that, every frame, is
// cleared, and each particle moved and drawn into it. The particles stay out of the scene graph
// so that at most one quad of the surface reaches the screen for them.
class Weather : public engine::RenderTexture {
public:
    static constexpr int NONE = -1;
    static constexpr int FLOWERS = 0;
    static constexpr int SNOW = 1;
    static constexpr int LEAVES = 2;
    static constexpr int MAX_ITEMS = 14;

    static Weather* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    // Switches the weather; kinds 0 to 2 replace every particle with new ones.
    void load(int kind);

    int getKind() const { return kind; }
    int getItemCount() const { return itemCount; }
    const std::vector<engine::RefPtr<WeatherItem>>& getItems() const { return items; }
    // The frame particle `index` shows ("flower.png", "snow.png", "leaf0.png", "leaf1.png"), or
    // "" when it shows none yet.
    std::string getItemFrameName(size_t index) const;

protected:
    Weather() = default;

private:
    int kind = NONE;
    std::vector<engine::RefPtr<WeatherItem>> items;
    int itemCount = 0;
    std::string frameName = "flower.png";
    std::string leafFrames[2] = {"leaf0.png", "leaf1.png"};
};
