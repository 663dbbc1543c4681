#pragma once

#include <string>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"
#include "game/play/WeatherItem.h"

// The season's falling flowers, snow or leaves: a screen-sized node that moves its particles
// every frame and draws them where it stands in the scene. The particles stay out of the scene
// graph (their steps are the weather's own). They are drawn straight onto the screen, a few
// small quads from one sheet: drawn into a screen-sized surface first, that surface would be
// cleared, read back and blended over the whole screen every frame, which cost more than the
// rest of a play frame with the software renderer.
class Weather : public engine::Node {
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
    void visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform,
               float parentOpacity) override;
    using engine::Node::visit;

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
