#include "apps/twinstalks/GameDump.h"

#include <string>
#include <typeinfo>

#include "apps/driver/DumpRegistry.h"
#include "apps/driver/JsonWriter.h"
#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Stage.h"
#include "engine/core/Store.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/app/SoundManager.h"
#include "game/autoplay/RunRecorder.h"
#include "game/autoplay/StateHash.h"
#include "game/dialogs/OptionScene.h"
#include "game/missions/Achievement.h"
#include "game/missions/MyAchievement.h"
#include "game/overlay/HUD.h"
#include "game/overlay/HighscoreFlag.h"
#include "game/overlay/PoolExplosion.h"
#include "game/overlay/PoolShadow.h"
#include "game/overlay/PoolTextAlert.h"
#include "game/overlay/UnlockAchievementFlag.h"
#include "game/panda/PandaSprite.h"
#include "game/play/BambooParallax.h"
#include "game/play/GameData.h"
#include "game/play/GameScene.h"
#include "game/play/Weather.h"
#include "game/play/WeatherItem.h"
#include "game/spawn/BirdSprite.h"
#include "game/spawn/DataObjectSpawn.h"
#include "game/spawn/EggSprite.h"
#include "game/spawn/EnemySprite.h"
#include "game/spawn/FoxSprite.h"
#include "game/spawn/ItemSprite.h"
#include "game/spawn/KNotSprite.h"
#include "game/spawn/LaundrySprite.h"
#include "game/spawn/MonkeySprite.h"
#include "game/spawn/OrangutanSprite.h"
#include "game/spawn/PoolBulletEnemy.h"
#include "game/spawn/PoolEnemy.h"
#include "game/spawn/PoolItem.h"
#include "game/spawn/PoolKNot.h"
#include "game/spawn/PoolLaundry.h"
#include "game/spawn/SnakeSprite.h"
#include "game/spawn/SpawnHandler.h"
#include "game/spawn/WatermelonSprite.h"
#include "game/sprites/RSprite.h"

using namespace engine;

namespace twinstalks {

namespace {

void position(JsonWriter& w, const Node* node) {
    w.key("x");
    w.value(node->getPositionX());
    w.key("y");
    w.value(node->getPositionY());
}

void rect(JsonWriter& w, const char* name, const Rect& r) {
    w.key(name);
    w.beginObject();
    w.key("x");
    w.value(r.getMinX());
    w.key("y");
    w.value(r.getMinY());
    w.key("width");
    w.value(r.size.width);
    w.key("height");
    w.value(r.size.height);
    w.endObject();
}

void vec(JsonWriter& w, const char* name, const Vec2& v) {
    w.key(name);
    w.beginObject();
    w.key("x");
    w.value(v.x);
    w.key("y");
    w.value(v.y);
    w.endObject();
}

const char* enemyClass(const EnemySprite* enemy) {
    if (dynamic_cast<const BirdSprite*>(enemy)) return "BirdSprite";
    if (dynamic_cast<const FoxSprite*>(enemy)) return "FoxSprite";
    if (dynamic_cast<const MonkeySprite*>(enemy)) return "MonkeySprite";
    if (dynamic_cast<const OrangutanSprite*>(enemy)) return "OrangutanSprite";
    if (dynamic_cast<const EggSprite*>(enemy)) return "EggSprite";
    if (dynamic_cast<const SnakeSprite*>(enemy)) return "SnakeSprite";
    return "EnemySprite";
}

// The scene's main layer: its first child, whose name is its class name.
Node* mainLayer(const Scene* scene) {
    if (!scene || scene->getChildren().empty()) return nullptr;
    return scene->getChildren().front().get();
}

void gameData(JsonWriter& w) {
    GameData* data = GameData::peekInstance();  // a dump never makes the run data
    if (!data) return w.null();
    w.beginObject();
    w.key("speedGame");
    w.value(data->getSpeedGame());
    w.key("timeElapsed");
    w.value(data->getTimeElapsed());
    w.key("distanceScore");
    w.value(data->getDistanceScore());
    w.key("killScore");
    w.value(data->getKillScore());
    w.key("score");
    w.value(data->getScore());
    w.key("highScore");
    w.value(data->getStoredHighScore());
    w.key("highScoreReturned");
    w.value(data->getHighScore());
    w.key("idEnemyKillCurrent");
    w.value(data->getIdEnemyKillCurrent());
    w.key("countEnemyKill");
    w.value(data->getCountEnemyKill());
    w.key("totalEnemyKill");
    w.value(data->getTotalEnemyKill());
    w.key("bonusHs");
    w.value(data->getBonusHs());
    w.endObject();
}

void gameScene(JsonWriter& w) {
    GameScene* scene = GameScene::getCurrent();
    if (!scene) return w.null();
    w.beginObject();
    w.key("running");
    w.value(scene->isRunning());
    w.key("timeScale");
    w.value(scene->getTimeScale());
    w.key("slowMotion");
    w.value(scene->isSlowMotion());
    w.key("fastMotion");
    w.value(scene->isFastMotion());
    w.key("slowMotionTime");
    w.value(scene->getSlowMotionTime());
    w.key("fastMotionTime");
    w.value(scene->getFastMotionTime());
    w.key("season");
    w.value(scene->getSeason());
    ColorLayer* flash = scene->getFlashLayer();
    w.key("flashLayer");
    w.beginObject();
    w.key("visible");
    w.value(flash->isVisible());
    w.key("opacity");
    w.value(static_cast<int>(flash->getOpacity()));
    w.endObject();
    RSprite* background = scene->getBackground();
    w.key("background");
    w.beginObject();
    position(w, background);
    vec(w, "velocity", background->getVelocity());
    w.endObject();
    w.endObject();
}

void panda(JsonWriter& w) {
    GameScene* scene = GameScene::getCurrent();
    if (!scene) return w.null();
    PandaSprite* p = scene->getPanda();
    w.beginObject();
    w.key("state");
    w.value(p->getState());
    position(w, p);
    w.key("onLeftStalk");
    w.value(p->isOnLeftStalk());
    w.key("shieldOn");
    w.value(p->isShieldOn());
    w.key("shieldCharges");
    w.value(p->getShieldCharges());
    w.key("extraLives");
    w.value(p->getExtraLives());
    w.key("recovering");
    w.value(p->isRecovering());
    w.key("body");
    w.value(p->getVisibleBodyName());
    w.key("trailEnabled");
    w.value(p->isTrailEnabled());
    w.key("trailKind");
    w.value(p->getTrailKind());
    w.key("trailLevel");
    w.value(p->getTrailLevel());
    w.key("afterimageEnabled");
    w.value(p->isAfterimageEnabled());
    w.key("killsThisLeap");
    w.value(p->getKillsThisLeap());
    rect(w, "box", p->getCollisionBox(p->getState()));
    w.endObject();
}

void stalk(JsonWriter& w, BambooParallax* bamboo) {
    w.beginObject();
    w.key("velocity");
    w.value(bamboo->getVelocity());
    w.key("segmentCount");
    w.value(bamboo->getSegmentCount());
    w.key("lowestY");
    w.value(bamboo->getSegments().empty() ? 0.0f : bamboo->getSegments().front()->getPositionY());
    w.endObject();
}

void stalks(JsonWriter& w, bool left) {
    GameScene* scene = GameScene::getCurrent();
    if (!scene) return w.null();
    stalk(w, left ? scene->getBambooLeft() : scene->getBambooRight());
}

void sound(JsonWriter& w) {
    SoundManager* manager = SoundManager::sharedSoundManager();
    w.beginObject();
    w.key("musicEnable");
    w.value(manager->getMusicEnable());
    w.key("soundEnable");
    w.value(manager->getSoundEnable());
    w.key("currentMusic");
    w.value(manager->getCurrentMusic());
    w.key("musicPlaying");
    w.value(Audio::getInstance()->isBackgroundMusicPlaying());
    if (auto* log = dynamic_cast<RecordingAudioBackend*>(Audio::getInstance()->getBackend())) {
        w.key("lastEffects");
        w.beginArray();
        for (const std::string& effect : log->lastEffects(5)) w.value(effect);
        w.endArray();
    }
    w.endObject();
}

void store(JsonWriter& w) {
    w.beginObject();
    for (const auto& [key, value] : Store::getInstance()->getValues()) {
        w.key(key);
        if (value.isBool) {
            w.value(value.number != 0);
        } else {
            w.value(value.number);
        }
    }
    w.endObject();
}

void spawnHandler(JsonWriter& w) {
    GameScene* scene = GameScene::getCurrent();
    if (!scene) return w.null();
    SpawnHandler* s = scene->getSpawnHandler();
    w.beginObject();
    w.key("state");
    w.value(s->getState());
    w.key("level");
    w.value(s->getLevel());
    w.key("spawnTimer");
    w.value(s->getSpawnTimer());
    w.key("levelTimer");
    w.value(s->getLevelTimer());
    w.key("kongChance");
    w.value(s->getKongChance());
    w.key("spawnDelays");
    w.beginArray();
    for (float d : s->getSpawnDelays()) w.value(d);
    w.endArray();
    w.key("spawnChances");
    w.beginArray();
    for (float c : s->getSpawnChances()) w.value(c);
    w.endArray();
    w.key("spawnHistory");
    w.beginArray();
    for (int code : s->getSpawnHistory()) w.value(code);
    w.endArray();
    w.key("spawnPool");
    w.beginArray();
    for (const DataObjectSpawn& entry : s->getSpawnPool()) {
        w.beginObject();
        w.key("type");
        w.value(entry.type);
        w.key("delay");
        w.value(entry.delay);
        w.key("side");
        w.value(entry.side);
        w.endObject();
    }
    w.endArray();
    w.key("knotTimerLeft");
    w.value(s->getKnotTimerLeft());
    w.key("knotTimerRight");
    w.value(s->getKnotTimerRight());
    w.key("knotIntervalLeft");
    w.value(s->getKnotIntervalLeft());
    w.key("knotIntervalRight");
    w.value(s->getKnotIntervalRight());
    w.endObject();
}

// The name a frame is known by in the frame cache, or "" for a frame made otherwise.
std::string frameName(const SpriteFrame* frame) {
    if (!frame) return "";
    for (const auto& [name, known] : SpriteFrameCache::getInstance()->getSpriteFrames()) {
        if (known.get() == frame) return name;
    }
    return "";
}

// What each kind keeps to itself: the bird's flight phase, the fox's dash, the monkey's throw.
void enemyState(JsonWriter& w, const EnemySprite* enemy) {
    if (auto* bird = dynamic_cast<const BirdSprite*>(enemy)) {
        w.key("phase");
        w.value(bird->isAttacked() ? "dive" : bird->isArrived() ? "hover" : "flyIn");
        w.key("hoverTime");
        w.value(bird->getHoverTime());
        w.key("attackDelay");
        w.value(bird->getAttackDelay());
    } else if (auto* fox = dynamic_cast<const FoxSprite*>(enemy)) {
        w.key("dashed");
        w.value(fox->isDashed());
        w.key("walking");
        w.value(fox->isWalking());
        w.key("runTime");
        w.value(fox->getRunTime());
        w.key("dashDelay");
        w.value(fox->getDashDelay());
    } else if (auto* monkey = dynamic_cast<const MonkeySprite*>(enemy)) {
        w.key("throwing");
        w.value(monkey->isAttacking());
        w.key("doubleThrow");
        w.value(monkey->isDoubleAttack());
    } else if (auto* orangutan = dynamic_cast<const OrangutanSprite*>(enemy)) {
        w.key("kong");
        w.value(orangutan->getKong());
    }
}

void enemies(JsonWriter& w) {
    PoolEnemy* pool = PoolEnemy::getInstance();
    if (!pool) return w.null();
    w.beginArray();
    for (const auto& enemy : pool->getListOnLive()) {
        w.beginObject();
        w.key("type");
        w.value(enemy->getType());
        w.key("class");
        w.value(enemyClass(enemy.get()));
        enemyState(w, enemy.get());
        position(w, enemy.get());
        w.key("side");
        w.value(enemy->getSide());
        w.key("flipped");
        w.value(enemy->isFlippedX());
        w.key("rotation");
        w.value(enemy->getRotation());
        w.key("frame");
        w.value(frameName(enemy->getSpriteFrame()));
        vec(w, "velocity", enemy->getVelocity());
        // In the objects layer's space, where the panda's box is tested against it.
        rect(w, "collision", enemy->getCollisionRect());
        w.endObject();
    }
    w.endArray();
}

void watermelons(JsonWriter& w) {
    PoolBulletEnemy* pool = PoolBulletEnemy::getInstance();
    if (!pool) return w.null();
    w.beginArray();
    for (const auto& melon : pool->getListOnLive()) {
        w.beginObject();
        position(w, melon.get());
        w.key("speed");
        w.value(melon->getSpeed());
        w.key("velocityX");
        w.value(melon->getVelocityX());
        w.key("velocityY");
        w.value(melon->getVelocityY());
        w.key("flightTime");
        w.value(melon->getFlightTime());
        w.endObject();
    }
    w.endArray();
}

template <typename Pool>
void scenery(JsonWriter& w, Pool* pool) {
    if (!pool) return w.null();
    w.beginArray();
    for (const auto& piece : pool->getListOnLive()) {
        w.beginObject();
        position(w, piece.get());
        vec(w, "velocity", piece->getVelocity());
        w.endObject();
    }
    w.endArray();
}

void items(JsonWriter& w) {
    PoolItem* pool = PoolItem::getInstance();
    if (!pool) return w.null();
    w.beginArray();
    for (const auto& item : pool->getListOnLive()) {
        w.beginObject();
        position(w, item.get());
        w.key("side");
        w.value(item->getSide());
        vec(w, "velocity", item->getVelocity());
        w.endObject();
    }
    w.endArray();
}

void hud(JsonWriter& w) {
    HUD* h = HUD::getInstance();
    if (!h) return w.null();
    w.beginObject();
    w.key("scoreLabel");
    w.value(h->getScoreText());
    w.key("pauseEnabled");
    w.value(h->isPauseEnabled());
    w.key("birdIcons");
    w.value(h->countShownIcons(0));
    w.key("squirrelIcons");
    w.value(h->countShownIcons(1));
    w.key("watermelonIcons");
    w.value(h->countShownIcons(6));
    w.endObject();
}

void myAchievement(JsonWriter& w) {
    GameData* data = GameData::peekInstance();
    if (!data) return w.null();
    MyAchievement* ladder = data->getMyAchievement();
    w.beginObject();
    w.key("achievementCurrent");
    w.value(ladder->getAchievementCurrentId());
    Achievement* active = ladder->getAchievementCurrent();
    w.key("current");
    if (active) {
        w.value(active->getCurrent());
    } else {
        w.null();
    }
    w.key("target");
    if (active) {
        w.value(active->getTarget());
    } else {
        w.null();
    }
    w.key("unlocked");
    w.beginArray();
    for (const auto& [id, record] : ladder->getAchievement()) {
        if (record->isUnlocked()) w.value(id);
    }
    w.endArray();
    w.key("lastCompleted");
    w.value(ladder->getLastCompleted());
    w.key("bonusHs");
    w.value(data->getBonusHs());
    w.endObject();
}

void banner(JsonWriter& w, Node* node, bool shown) {
    w.beginObject();
    w.key("shown");
    w.value(shown);
    w.key("visible");
    w.value(node->isVisible());
    position(w, node);
    w.key("opacity");
    w.value(static_cast<int>(node->getOpacity()));
    w.endObject();
}

void highscoreFlag(JsonWriter& w) {
    GameScene* scene = GameScene::getCurrent();
    if (!scene) return w.null();
    banner(w, scene->getHighscoreFlag(), scene->getHighscoreFlag()->isShown());
}

void unlockAchievementFlag(JsonWriter& w) {
    GameScene* scene = GameScene::getCurrent();
    if (!scene) return w.null();
    banner(w, scene->getUnlockAchievementFlag(), scene->getUnlockAchievementFlag()->isShown());
}

void effects(JsonWriter& w) {
    PoolExplosion* fragments = PoolExplosion::getInstance();
    auto count = [fragments](PoolExplosion::Effect effect) {
        return fragments ? fragments->getLiveCount(effect) : 0;
    };
    w.beginObject();
    w.key("explosion");
    w.value(fragments ? fragments->getLiveCount() : 0);
    // Fragments by what shed them: a 40-fragment kill burst and a long trail are not alike.
    w.key("burst");
    w.value(count(PoolExplosion::Effect::Burst));
    w.key("shieldBurst");
    w.value(count(PoolExplosion::Effect::ShieldBurst));
    w.key("trail");
    w.value(count(PoolExplosion::Effect::Trail));
    w.key("shadow");
    w.value(PoolShadow::getInstance() ? PoolShadow::getInstance()->getLiveCount() : 0);
    w.key("textAlert");
    w.value(PoolTextAlert::getInstance() ? PoolTextAlert::getInstance()->getLiveCount() : 0);
    w.endObject();
}

void weather(JsonWriter& w) {
    GameScene* scene = GameScene::getCurrent();
    if (!scene) return w.null();
    Weather* weatherLayer = scene->getWeather();
    w.beginObject();
    w.key("kind");
    w.value(weatherLayer->getKind());
    w.key("items");
    w.beginArray();
    const auto& particles = weatherLayer->getItems();
    for (size_t i = 0; i < particles.size(); ++i) {
        w.beginObject();
        w.key("frame");
        w.value(weatherLayer->getItemFrameName(i));
        position(w, particles[i].get());
        w.endObject();
    }
    w.endArray();
    w.endObject();
}

void collectButtons(const Node* node, JsonWriter& w) {
    for (const auto& child : node->getChildren()) {
        if (auto* item = dynamic_cast<const MenuItem*>(child.get())) {
            if (!item->getName().empty() && item->isVisible()) {
                w.beginObject();
                w.key("name");
                w.value(item->getName());
                w.key("enabled");
                w.value(item->isEnabled());
                w.endObject();
            }
        }
        collectButtons(child.get(), w);
    }
}

void dialog(JsonWriter& w) {
    // The scene on top of the stack, as `press` finds its buttons (before the stage has switched
    // to it, too).
    const auto& stack = Stage::getInstance()->getSceneStack();
    Node* top = mainLayer(stack.empty() ? Stage::getInstance()->getRunningScene() : stack.back().get());
    if (!top) return w.null();
    w.beginObject();
    w.key("name");
    w.value(top->getName());
    w.key("buttons");
    w.beginArray();
    collectButtons(top, w);
    w.endArray();
    if (auto* options = dynamic_cast<OptionScene*>(top)) {
        w.key("sound");
        w.value(OptionScene::showsOn(options->getSoundSwitch()) ? "on" : "off");
        w.key("music");
        w.value(OptionScene::showsOn(options->getMusicSwitch()) ? "on" : "off");
    }
    w.endObject();
}

// The recorder's view of the run: its frame, seed and taps, and whether it replays one.
void run(JsonWriter& w) {
    RunRecorder* recorder = RunRecorder::getInstance();
    const Replay& replay = recorder->getRecording();
    w.beginObject();
    w.key("active");
    w.value(recorder->isRunActive());
    w.key("over");
    w.value(recorder->isRunOver());
    w.key("frame");
    w.value(replay.frames);
    w.key("seed");
    w.value(replay.seed);
    w.key("taps");
    w.value(replay.countTaps());
    w.key("playingBack");
    w.value(recorder->isPlayingBack());
    w.endObject();
}

}  // namespace

void GameDump::add(DumpRegistry& dumps) {
    dumps.add("runFrame", [](JsonWriter& w) { w.value(RunRecorder::getInstance()->getRunFrame()); });
    dumps.add("stateHash", [](JsonWriter& w) {
        if (!GameScene::getCurrent()) return w.null();
        w.value(StateHash::toHex(StateHash::compute()));
    });
    dumps.add("run", run);
    dumps.add("gameData", gameData);
    dumps.add("gameScene", gameScene);
    dumps.add("panda", panda);
    dumps.add("bambooLeft", [](JsonWriter& w) { stalks(w, true); });
    dumps.add("bambooRight", [](JsonWriter& w) { stalks(w, false); });
    dumps.add("spawnHandler", spawnHandler);
    dumps.add("enemies", enemies);
    dumps.add("watermelons", watermelons);
    dumps.add("knots", [](JsonWriter& w) { scenery(w, PoolKNot::getInstance()); });
    dumps.add("laundry", [](JsonWriter& w) { scenery(w, PoolLaundry::getInstance()); });
    dumps.add("items", items);
    dumps.add("hud", hud);
    dumps.add("myAchievement", myAchievement);
    dumps.add("highscoreFlag", highscoreFlag);
    dumps.add("unlockAchievementFlag", unlockAchievementFlag);
    dumps.add("effects", effects);
    dumps.add("weather", weather);
    dumps.add("dialog", dialog);
    dumps.add("sound", sound);
    dumps.add("store", store);
}

}  // namespace twinstalks
