#pragma once

#include <string>
#include <vector>

#include "engine/core/Rect.h"
#include "engine/core/Stage.h"
#include "engine/core/Vec2.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/missions/Achievement.h"
#include "game/missions/MyAchievement.h"
#include "game/panda/PandaSprite.h"
#include "game/play/BambooParallax.h"
#include "game/play/GameData.h"
#include "game/play/GameScene.h"
#include "game/spawn/BirdSprite.h"
#include "game/spawn/DataObjectSpawn.h"
#include "game/spawn/EggSprite.h"
#include "game/spawn/EnemySprite.h"
#include "game/spawn/FoxSprite.h"
#include "game/spawn/ItemSprite.h"
#include "game/spawn/MonkeySprite.h"
#include "game/spawn/OrangutanSprite.h"
#include "game/spawn/SnakeSprite.h"
#include "game/spawn/SpawnHandler.h"
#include "game/spawn/WatermelonSprite.h"
#include "game/sprites/RSprite.h"

// The run's state, field by field, written once for its two readers: the state hash, which
// takes every `field` (what decides how the run goes on), and the driver's dump, which shows
// every field and every `shown` one (what the eye wants besides: names, boxes, derived values)
// by name. A visitor has:
//   void open(const char* name);    void close();       an object (name null: a list item)
//   void openList(const char* name, size_t count);  void closeList();
//   template <class T> void field(const char* name, const T& value);
//   template <class F> void shown(const char* name, F compute);   compute() gives the value
//   void absent();                                     a section with nothing (no pool)
// Values are int, float, bool, Vec2, Rect, std::string or const char*.
namespace StateFields {

// The name a frame is known by in the frame cache, or "" for a frame made otherwise.
inline std::string frameName(const engine::SpriteFrame* frame) {
    if (!frame) return "";
    for (const auto& [name, known] : engine::SpriteFrameCache::getInstance()->getSpriteFrames()) {
        if (known.get() == frame) return name;
    }
    return "";
}

inline const char* enemyClass(const EnemySprite* enemy) {
    if (dynamic_cast<const BirdSprite*>(enemy)) return "BirdSprite";
    if (dynamic_cast<const FoxSprite*>(enemy)) return "FoxSprite";
    if (dynamic_cast<const MonkeySprite*>(enemy)) return "MonkeySprite";
    if (dynamic_cast<const OrangutanSprite*>(enemy)) return "OrangutanSprite";
    if (dynamic_cast<const EggSprite*>(enemy)) return "EggSprite";
    if (dynamic_cast<const SnakeSprite*>(enemy)) return "SnakeSprite";
    return "EnemySprite";
}

template <class V>
void runData(V& v, const GameData& d) {
    v.open(nullptr);
    v.field("speedGame", d.getSpeedGame());
    v.field("timeElapsed", d.getTimeElapsed());
    v.field("distanceScore", d.getDistanceScore());
    v.field("killScore", d.getKillScore());
    v.shown("score", [&] { return d.getScore(); });
    v.field("highScore", d.getStoredHighScore());
    v.shown("highScoreReturned", [&] { return d.getHighScore(); });
    v.field("idEnemyKillCurrent", d.getIdEnemyKillCurrent());
    v.field("countEnemyKill", d.getCountEnemyKill());
    v.field("totalEnemyKill", d.getTotalEnemyKill());
    v.field("bonusHs", d.getBonusHs());
    const MyAchievement* ladder = d.getMyAchievement();
    v.field("missionCurrent", ladder->getAchievementCurrentId());
    v.field("missionLastCompleted", ladder->getLastCompleted());
    const Achievement* active = ladder->getAchievementCurrent();
    v.field("missionProgress", active ? active->getCurrent() : -1);
    v.close();
}

template <class V>
void stalk(V& v, const BambooParallax& bamboo) {
    v.open(nullptr);
    v.field("velocity", bamboo.getVelocity());
    v.shown("segmentCount", [&] { return bamboo.getSegmentCount(); });
    v.field("lowestY", bamboo.getSegments().empty() ? 0.0f : bamboo.getSegments().front()->getPositionY());
    v.close();
}

template <class V>
void playScene(V& v, const GameScene& s) {
    v.open(nullptr);
    v.field("running", s.isRunning());
    v.field("timeScale", s.getTimeScale());
    v.field("slowMotion", s.isSlowMotion());
    v.field("fastMotion", s.isFastMotion());
    v.field("slowMotionTime", s.getSlowMotionTime());
    v.field("fastMotionTime", s.getFastMotionTime());
    v.field("season", s.getSeason());
    v.field("schedulerTimeScale", engine::Stage::getInstance()->getScheduler()->getTimeScale());
    const engine::ColorLayer* flash = s.getFlashLayer();
    v.open("flashLayer");
    v.shown("visible", [&] { return flash->isVisible(); });
    v.shown("opacity", [&] { return static_cast<int>(flash->getOpacity()); });
    v.close();
    const RSprite* background = s.getBackground();
    v.open("background");
    v.field("x", background->getPositionX());
    v.field("y", background->getPositionY());
    v.field("velocity", background->getVelocity());
    v.close();
    v.close();
}

template <class V>
void panda(V& v, const PandaSprite& p) {
    v.open(nullptr);
    v.field("state", p.getState());
    v.field("x", p.getPositionX());
    v.field("y", p.getPositionY());
    v.field("onLeftStalk", p.isOnLeftStalk());
    v.field("shieldOn", p.isShieldOn());
    v.field("shieldCharges", p.getShieldCharges());
    v.field("extraLives", p.getExtraLives());
    v.field("recovering", p.isRecovering());
    v.field("recoveryTimer", p.getRecoveryTimer());
    v.shown("body", [&] { return p.getVisibleBodyName(); });
    v.field("trailEnabled", p.isTrailEnabled());
    v.field("trailKind", p.getTrailKind());
    v.field("trailLevel", p.getTrailLevel());
    v.shown("afterimageEnabled", [&] { return p.isAfterimageEnabled(); });
    v.field("killsThisLeap", p.getKillsThisLeap());
    v.shown("box", [&] { return p.getCollisionBox(p.getState()); });
    v.close();
}

template <class V>
void spawnDirector(V& v, const SpawnHandler& s) {
    v.open(nullptr);
    v.field("state", static_cast<int>(s.getState()));
    v.field("level", s.getLevel());
    v.field("speed", s.getSpeed());
    v.field("spawnTimer", s.getSpawnTimer());
    v.field("levelTimer", s.getLevelTimer());
    v.field("kongChance", s.getKongChance());
    v.field("knotTimerLeft", s.getKnotTimerLeft());
    v.field("knotTimerRight", s.getKnotTimerRight());
    v.field("knotIntervalLeft", s.getKnotIntervalLeft());
    v.field("knotIntervalRight", s.getKnotIntervalRight());
    v.field("knotInterval", s.getKnotInterval());
    auto numbers = [&v](const char* name, const auto& list) {
        v.openList(name, list.size());
        for (const auto& number : list) v.field(nullptr, number);
        v.closeList();
    };
    numbers("spawnDelays", s.getSpawnDelays());
    numbers("spawnChances", s.getSpawnChances());
    numbers("spawnHistory", s.getSpawnHistory());
    v.openList("spawnPool", s.getSpawnPool().size());
    for (const DataObjectSpawn& entry : s.getSpawnPool()) {
        v.open(nullptr);
        v.field("type", entry.type);
        v.field("delay", entry.delay);
        v.field("side", entry.side);
        v.close();
    }
    v.closeList();
    v.close();
}

// What each kind keeps to itself: the bird's flight phase and timers, the fox's dash, the
// monkey's throw, the orangutan's kong form.
template <class V>
void enemyOwnState(V& v, const EnemySprite& enemy) {
    if (auto* bird = dynamic_cast<const BirdSprite*>(&enemy)) {
        v.shown("phase", [bird] { return bird->isAttacked() ? "dive" : bird->isArrived() ? "hover" : "flyIn"; });
        v.field("attacked", bird->isAttacked());
        v.field("arrived", bird->isArrived());
        v.field("hoverTime", bird->getHoverTime());
        v.field("attackDelay", bird->getAttackDelay());
    } else if (auto* fox = dynamic_cast<const FoxSprite*>(&enemy)) {
        v.field("dashed", fox->isDashed());
        v.field("walking", fox->isWalking());
        v.field("runTime", fox->getRunTime());
        v.field("dashDelay", fox->getDashDelay());
    } else if (auto* monkey = dynamic_cast<const MonkeySprite*>(&enemy)) {
        v.field("throwing", monkey->isAttacking());
        v.field("doubleThrow", monkey->isDoubleAttack());
    } else if (auto* orangutan = dynamic_cast<const OrangutanSprite*>(&enemy)) {
        v.field("kong", orangutan->getKong());
    }
}

template <class V, class List>
void enemies(V& v, const List& live) {
    v.openList(nullptr, live.size());
    for (const auto& enemy : live) {
        v.open(nullptr);
        v.field("type", enemy->getType());
        v.shown("class", [&] { return enemyClass(enemy.get()); });
        enemyOwnState(v, *enemy);
        v.field("x", enemy->getPositionX());
        v.field("y", enemy->getPositionY());
        v.field("side", enemy->getSide());
        v.shown("flipped", [&] { return enemy->isFlippedX(); });
        v.shown("rotation", [&] { return enemy->getRotation(); });
        v.shown("frame", [&] { return frameName(enemy->getSpriteFrame()); });
        v.field("velocity", enemy->getVelocity());
        v.field("acceleration", enemy->getAcceleration());
        // In the objects layer's space, where the panda's box is tested against it.
        v.shown("collision", [&] { return enemy->getCollisionRect(); });
        v.close();
    }
    v.closeList();
}

template <class V, class List>
void watermelons(V& v, const List& live) {
    v.openList(nullptr, live.size());
    for (const auto& melon : live) {
        v.open(nullptr);
        v.field("x", melon->getPositionX());
        v.field("y", melon->getPositionY());
        v.field("speed", melon->getSpeed());
        v.field("velocityX", melon->getVelocityX());
        v.field("velocityY", melon->getVelocityY());
        v.field("flightTime", melon->getFlightTime());
        v.close();
    }
    v.closeList();
}

// Shield packs, knots and laundry lines: they move and nothing more.
template <class V, class List>
void scenery(V& v, const List& live) {
    v.openList(nullptr, live.size());
    for (const auto& piece : live) {
        v.open(nullptr);
        v.field("x", piece->getPositionX());
        v.field("y", piece->getPositionY());
        if constexpr (requires { piece->getSide(); }) v.shown("side", [&] { return piece->getSide(); });
        v.field("velocity", piece->getVelocity());
        v.close();
    }
    v.closeList();
}

}  // namespace StateFields
