#pragma once

#include <string>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

// One endless bamboo stalk: a vertical stack of identical segments (enough for the visible
// height plus one) scrolled by a velocity; the segment that leaves at the trailing end jumps
// to the leading end. Stepped by the play scene, not by the scheduler.
class BambooParallax : public engine::Node {
public:
    static constexpr float OVERLAP = 5;
    static constexpr float INITIAL_VELOCITY = 500;

    static BambooParallax* create(const std::string& frameName, const engine::Vec2& anchor);
    bool init(const std::string& frameName, const engine::Vec2& anchor);

    virtual float getVelocity() const { return velocity; }
    virtual void setVelocity(float v) { velocity = v; }

    void update(float dt) override;
    void changeTexture(const std::string& frameName);

    int getSegmentCount() const { return segmentCount; }
    float getSegmentHeight() const { return segmentHeight; }
    const std::vector<engine::RefPtr<engine::Sprite>>& getSegments() const { return segments; }

protected:
    BambooParallax() = default;
    ~BambooParallax() override;
    static int countFor(float visibleHeight, float segmentHeight);
    void sortSegments();

    engine::Vec2 anchor;
    std::vector<engine::RefPtr<engine::Sprite>> segments;
    float visibleHeight = 0;
    float segmentHeight = 0;
    int segmentCount = 0;
    float velocity = INITIAL_VELOCITY;
};
