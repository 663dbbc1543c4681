#pragma once

#include <string>
#include <vector>

#include "engine/core/Rect.h"
#include "engine/core/RefPtr.h"
#include "engine/core/Size.h"
#include "engine/core/Vec2.h"
#include "game/sprites/AnimatedSprite.h"

// Base of every enemy that climbs, flies or falls at the panda. The anchor is the top-left
// corner, so the position is the picture's top-left corner; the hit box is measured from it.
class EnemySprite : public AnimatedSprite {
public:
    // What the panda meets, by kind: the codes the streak, the bursts and trails, the HUD's
    // icons, the missions and the run's statistics count with. A watermelon is thrown, not
    // spawned, and is no enemy sprite, but has a kind of its own.
    enum Kind : int {
        KIND_BIRD = 0,
        KIND_FOX = 1,
        KIND_MONKEY = 2,
        KIND_ORANGUTAN = 3,  // and the kong
        KIND_EGG = 4,
        KIND_SNAKE = 5,
        KIND_WATERMELON = 6,
    };
    // Off-screen margins past which an enemy is gone: 100 at the sides and the top, a whole
    // screen height below the bottom.
    static constexpr float SIDE_MARGIN = 100;
    static constexpr float TOP_MARGIN = 100;

    virtual int getType() const { return type; }
    virtual void setType(int kind) { type = kind; }
    virtual int getSide() const { return side; }
    virtual engine::Vec2 getVelocity() const { return velocity; }
    virtual void setVelocity(const engine::Vec2& v) { velocity = v; }
    virtual engine::Vec2 getAcceleration() const { return acceleration; }
    virtual void setAcceleration(const engine::Vec2& a) { acceleration = a; }
    virtual bool init(int kind, int baseScore, const FrameList& frameList);
    virtual void setSide(int newSide);
    virtual void setPositionFollowBottomLeft();
    virtual void setPositionFollowBottomRight();
    // Called when the enemy leaves the play area (not when it is killed).
    virtual void onFree() = 0;

    void setScore(int baseScore) { score = baseScore; }
    // The base score raised by the mission multiplier, 10 % per completed mission.
    int getScore() const;
    int getBaseScore() const { return score; }

    void setVelocity(float x, float y) { setVelocity(engine::Vec2(x, y)); }
    void setVelocityX(float x) { setVelocity(x, velocity.y); }
    void setVelocityY(float y) { setVelocity(velocity.x, y); }
    void setAcceleration(float x, float y) { setAcceleration(engine::Vec2(x, y)); }
    void setAccelerationX(float x) { setAcceleration(x, acceleration.y); }

    // From the top-left anchor: `left` units right and `top` units down, then `width` to the
    // right and `height` downward. Not mirrored on the right side.
    void setRectCollision(float left, float top, float width, float height);
    bool checkCollision(const engine::Rect& box) const;
    // The hit box in the parent's space (the objects layer), where the panda's box is tested.
    engine::Rect getCollisionRect() const;

    // The enemy's death: kill count, sound, optional points pop-up, back to the pool. The
    // object may be destroyed when this returns.
    void getKilled(bool showPoints);

    void update(float dt) override;

    // Frame lists are looked up once and kept (frames retained) for the rest of the process;
    // every sprite gets its own copy. A list with a missing frame is not kept.
    struct FrameCache {
        std::vector<engine::RefPtr<engine::SpriteFrame>> keep;
        FrameList list;
    };
    static FrameList cachedFrames(FrameCache& cache, const std::vector<std::string>& names);
    // "prefix%d.png"-style names for first..last.
    static std::vector<std::string> numberedNames(const char* format, int first, int last);

protected:
    EnemySprite() = default;
    ~EnemySprite() override = default;
    engine::Size getVisibleSize() const { return visibleSize; }
    // For the subclasses' own initialisers, which hide the inherited ones by name.
    using AnimatedSprite::init;

    int type = 0;
    int score = 0;
    int side = 0;
    engine::Vec2 velocity;
    engine::Vec2 acceleration;
    engine::Size visibleSize;
    engine::Rect collisionRect;  // offset x, offset y, width, height from the position
};
