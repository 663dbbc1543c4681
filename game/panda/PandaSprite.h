#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

class AnimatedSprite;
class EnemySprite;
class ItemSprite;
class WatermelonSprite;

// The player: one animated body per pose, a shield bubble, and the state machine that decides
// the pose and how the panda meets the world. Climbs the left stalk (x = 72) or the right one
// (x = 408) at y = 150; moves only when it leaps, falls or plays a bonus.
class PandaSprite : public engine::Node {
public:
    // State codes.
    static constexpr int STATE_GHOST = 0;
    static constexpr int STATE_SAVAGE = 1;
    static constexpr int STATE_FALL_RIGHT = 2;
    static constexpr int STATE_CLIMB = 3;
    static constexpr int STATE_LEAP_LEFTWARD = 4;   // from the right stalk to the left
    static constexpr int STATE_LEAP_RIGHTWARD = 5;  // from the left stalk to the right
    static constexpr int STATE_STORM = 6;
    static constexpr int STATE_FALL_LEFT = 7;

    static constexpr float LEFT_X = 72;
    static constexpr float RIGHT_X = 408;
    static constexpr float CLIMB_Y = 150;
    static constexpr float MIDDLE_X = 240;

    static PandaSprite* create();
    bool init() override;

    virtual std::function<void(int)> getOnChangeSpeedGame() const { return onChangeSpeedGame; }
    virtual void setOnChangeSpeedGame(const std::function<void(int)>& f) { onChangeSpeedGame = f; }
    virtual std::function<int(int)> getOnCheckBonus() const { return onCheckBonus; }
    virtual void setOnCheckBonus(const std::function<int(int)>& f) { onCheckBonus = f; }
    virtual std::function<void(int)> getOnGameOver() const { return onGameOver; }
    virtual void setOnGameOver(const std::function<void(int)>& f) { onGameOver = f; }
    // Told of every kill the panda makes, where the game counts it (the season's clearing and
    // objects leaving the screen are not kills): the kind (EnemySprite::Kind) and whether it was
    // a kong. And of every shield pack picked up.
    using KillListener = std::function<void(int kind, bool kong)>;
    void setOnKill(KillListener f) { onKill = std::move(f); }
    void setOnPack(std::function<void()> f) { onPack = std::move(f); }

    void setState(int code);
    int getState() const { return state; }
    void resetData();

    void jump();
    void fall(int code);

    void setEnableShield(bool on);
    void setBonus(int code);
    void setEnableParticle(bool enabled, int kind, int level);
    void setEnableParticleShadow(bool enabled);

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    // The hit box for a state at the panda's position.
    engine::Rect getCollisionBox(int forState) const { return collisionBoxAt(forState, getPosition()); }
    // The hit box for a state with the panda at `position` (none for the falls), in the space
    // the panda and the enemies share.
    static engine::Rect collisionBoxAt(int forState, engine::Vec2 position);

    bool isOnLeftStalk() const { return onLeftStalk; }
    bool isShieldOn() const { return shieldOn; }
    int getShieldCharges() const { return shieldCharges; }
    int getExtraLives() const { return extraLives; }
    bool isRecovering() const { return recovering; }
    float getRecoveryTimer() const { return recoveryTimer; }
    bool isTrailEnabled() const { return trailEnabled; }
    int getTrailKind() const { return trailKind; }
    int getTrailLevel() const { return trailLevel; }
    bool isAfterimageEnabled() const { return afterimageEnabled; }
    int getKillsThisLeap() const { return killsThisLeap; }
    AnimatedSprite* getClimbSprite() const { return climbSprite; }
    AnimatedSprite* getFallSprite() const { return fallSprite; }
    AnimatedSprite* getJumpSprite() const { return jumpSprite; }
    AnimatedSprite* getGhostSprite() const { return ghostSprite; }
    AnimatedSprite* getSavageSprite() const { return savageSprite; }
    AnimatedSprite* getStormSprite() const { return stormSprite; }
    engine::Sprite* getShieldSprite() const { return shieldSprite; }
    // The body sprite shown now (exactly one is visible), and its name ("climb", "jump", ...).
    AnimatedSprite* getVisibleBody() const;
    const char* getVisibleBodyName() const;

protected:
    PandaSprite() = default;
    ~PandaSprite() override;

private:
    enum class ShieldLook { Bonus, ClimbAfterBonus, Landing, Raised };

    AnimatedSprite* buildSet(const char* format, int count, const std::vector<int>& indexes,
                             const std::vector<double>& durations, std::vector<int>& indexOut,
                             std::vector<double>& durationOut);
    void showOnly(AnimatedSprite* body);
    void applyShieldLook(ShieldLook look, float raise = 0);
    void pulseShield();
    void endOfLeap(bool rightward);
    void startGhostBonus(bool targetRight);
    void startStormBonus(bool targetRight);
    void startSavageBonus(bool targetRight);
    void endBonus(bool targetRight);
    void land(bool right);

    bool isProtected() const { return shieldOn || extraLives != 0; }
    void useProtection();
    void advanceMissions(std::initializer_list<int> ids);
    void killMissions(int kind);
    void countKill(int kind, bool kong);
    void announceKill(float x, float y, int points);
    // A contact handled earlier in the same walk may have freed it.
    static bool leftTheGame(const engine::Node* object);
    void startFallFromHit(int code);
    void collide(int walkState);
    bool handleEnemy(EnemySprite* enemy, int walkState, const engine::Rect& box);
    bool handleWatermelon(WatermelonSprite* melon, int walkState, const engine::Rect& box);
    void handleItem(ItemSprite* item, const engine::Rect& box);

    std::function<void(int)> onChangeSpeedGame;
    std::function<int(int)> onCheckBonus;
    std::function<void(int)> onGameOver;
    KillListener onKill;
    std::function<void()> onPack;
    AnimatedSprite* climbSprite = nullptr;
    AnimatedSprite* fallSprite = nullptr;
    AnimatedSprite* jumpSprite = nullptr;
    AnimatedSprite* ghostSprite = nullptr;
    AnimatedSprite* savageSprite = nullptr;
    AnimatedSprite* stormSprite = nullptr;
    engine::Sprite* shieldSprite = nullptr;
    bool trailEnabled = false;
    int trailKind = 0;
    int trailLevel = 0;
    engine::Vec2 trailPosition;
    bool afterimageEnabled = false;
    float afterimageTimer = 0;
    bool shieldOn = false;
    bool recovering = false;
    float recoveryTimer = 0;
    int extraLives = 1;
    int shieldCharges = 0;
    std::vector<int> climbIndexes, jumpIndexes, fallIndexes, ghostIndexes, savageIndexes, stormIndexes;
    std::vector<double> climbDurations, jumpDurations, fallDurations, ghostDurations, savageDurations,
        stormDurations;
    int state = STATE_CLIMB;
    bool onLeftStalk = true;
    int killsThisLeap = 0;
    bool fellThisStep = false;

    // Reused every frame so the collision walk does not allocate.
    std::vector<engine::RefPtr<EnemySprite>> liveEnemies;
    std::vector<engine::RefPtr<WatermelonSprite>> liveMelons;
    std::vector<engine::RefPtr<ItemSprite>> liveItems;
};
