/*
 * Writes the live state of the game as JSON, one named section at a time. GameDump::add gives the
 * registry a function for each section; when called, it looks its objects up afresh and writes
 * exactly one value: an object, a plain value, or null when what it describes does not exist. The
 * run data, the play scene's parts and the pools go through StateFields, which walks the fields
 * and has a JsonVisitor write them, while the remaining sections write their values directly. The
 * helpers keep no state of their own between calls.
 */
#include "apps/twinstalks/GameDump.h"

#include <string>

#include "apps/driver/DumpRegistry.h"
#include "apps/driver/JsonWriter.h"
#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Stage.h"
#include "engine/core/Store.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "game/app/SoundManager.h"
#include "game/autoplay/RunRecorder.h"
#include "game/autoplay/StateFields.h"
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
#include "game/play/GameData.h"
#include "game/play/GameScene.h"
#include "game/play/Weather.h"
#include "game/play/WeatherItem.h"
#include "game/spawn/EnemySprite.h"
#include "game/spawn/PoolBulletEnemy.h"
#include "game/spawn/PoolEnemy.h"
#include "game/spawn/PoolItem.h"
#include "game/spawn/PoolKNot.h"
#include "game/spawn/PoolLaundry.h"
#include "game/app/Language.h"
#include "game/play/PlayerStats.h"

using namespace engine;

namespace twinstalks {

namespace {

// Adds two members to an object the caller already has open, so it belongs between beginObject and
// endObject; it opens none itself.
void position(JsonWriter& w, const Node* node) {
    w.key("x");
    w.value(node->getPositionX());
    w.key("y");
    w.value(node->getPositionY());
}

// The state fields' visitor that writes them as JSON, by name, shown ones included.
class JsonVisitor {
public:
    explicit JsonVisitor(JsonWriter& w) : w(w) {}
    // A null name writes no key, which is what the outermost value of a section and the elements
    // of an array need, since JSON has no place for a key there.
    void open(const char* name) {
        if (name) w.key(name);
        w.beginObject();
    }
    void close() { w.endObject(); }
    // The element count is ignored: a JSON array is ended by its closing bracket, not announced by
    // its length.
    void openList(const char* name, size_t) {
        if (name) w.key(name);
        w.beginArray();
    }
    void closeList() { w.endArray(); }
    // The key has to precede the value. The type then picks the write overload: Vec2 and Rect
    // become nested objects, anything else goes to the writer as it is.
    template <class T>
    void field(const char* name, const T& value) {
        if (name) w.key(name);
        write(value);
    }
    // The value is computed on the spot and written like a stored one, so a reader of the dump
    // cannot tell the two kinds apart.
    template <class F>
    void shown(const char* name, F&& compute) {
        field(name, compute());
    }
    // Writes a bare null and no key, so it stands only where a value is due: after a key, as an
    // array element or as the whole section.
    void absent() { w.null(); }

private:
    // For an exact match this overload and the Rect one are preferred to the template below, which
    // would pass the whole struct to JsonWriter::value.
    void write(const Vec2& v) {
        w.beginObject();
        w.key("x");
        w.value(v.x);
        w.key("y");
        w.value(v.y);
        w.endObject();
    }
    // A corner and a size rather than two corners: a rectangle from (10, 20) to (40, 60) is
    // written as x 10, y 20, width 30, height 40.
    void write(const Rect& r) {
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
    template <class T>
    void write(const T& value) {
        w.value(value);
    }

    // Borrowed from the caller. The visitors here are locals of a single section call, so they do
    // not outlast the writer.
    JsonWriter& w;
};

// A section of the play scene's state, or null when there is no play scene.
template <class Write>
void ofPlay(JsonWriter& w, Write write) {
    // Fetched on every call and not kept, because play scenes come and go between dumps. The
    // callback gets the scene by reference and must write the section's one value.
    GameScene* scene = GameScene::getCurrent();
    if (!scene) return w.null();
    JsonVisitor v(w);
    write(v, *scene);
}

// Null means that the pool itself does not exist. A pool with nothing live still reaches the
// callback, with its empty list.
template <class Pool, class Write>
void ofPool(JsonWriter& w, Pool* pool, Write write) {
    if (!pool) return w.null();
    JsonVisitor v(w);
    write(v, pool->getListOnLive());
}

// The scene's main layer: its first child, whose name is its class name.
Node* mainLayer(const Scene* scene) {
    // Both cases end as a null pointer, which the caller must test; front() on an empty list would
    // be undefined behaviour.
    if (!scene || scene->getChildren().empty()) return nullptr;
    // The scene goes on owning the child, so the pointer is good only as long as the scene keeps
    // it.
    return scene->getChildren().front().get();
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
    // Only the recording backend remembers which effects were played. With another backend the key
    // is left out altogether, not written as null, so a reader must allow for its absence.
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
        // The store holds switches as numbers with a flag beside them. Without this branch a
        // switch that is on would come out as 1 and not as true.
        if (value.isBool) {
            w.value(value.number != 0);
        } else {
            w.value(value.number);
        }
    }
    w.endObject();
}

// The totals of the statistics page as stored, by their names on the page.
void stats(JsonWriter& w) {
    const PlayerStats::Totals t = PlayerStats::load();
    w.beginObject();
    // The order of this table is the order of the keys in the output. A total added to the page
    // has to be added here too before the dump shows it.
    const std::pair<const char*, int> totals[] = {
        {"runs", t.runs},         {"seconds", t.seconds},         {"totalScore", t.totalScore},
        {"bestScore", t.bestScore}, {"longestStreak", t.longestStreak},
        {"furthestSeason", t.furthestSeason}, {"missions", t.missions},
        {"doubleKills", t.doubleKills}, {"tripleKills", t.tripleKills}};
    for (const auto& [name, value] : totals) {
        w.key(name);
        w.value(value);
    }
    w.key("kills");
    w.beginObject();
    // The same number picks both the kind's name and its counter, so the names and the kills array
    // must stay in the same order, each with KINDS entries.
    for (int kind = 0; kind < PlayerStats::KINDS; ++kind) {
        w.key(PlayerStats::kindName(kind));
        w.value(t.kills[static_cast<size_t>(kind)]);
    }
    w.endObject();
    w.endObject();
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
    w.value(h->countShownIcons(EnemySprite::KIND_BIRD));
    // The icons of KIND_FOX are reported under squirrelIcons, so whoever reads the dump has to
    // look for that key.
    w.key("squirrelIcons");
    w.value(h->countShownIcons(EnemySprite::KIND_FOX));
    w.key("watermelonIcons");
    w.value(h->countShownIcons(EnemySprite::KIND_WATERMELON));
    w.endObject();
}

void myAchievement(JsonWriter& w) {
    GameData* data = GameData::peekInstance();
    if (!data) return w.null();
    MyAchievement* ladder = data->getMyAchievement();
    w.beginObject();
    w.key("achievementCurrent");
    w.value(ladder->getAchievementCurrentId());
    // There may be no current achievement. The current and target keys are then still written,
    // with null values, so the shape of the section stays the same.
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
    // Lists the ids alone, in the order in which the ladder's collection is iterated; locked ones
    // are passed over, and with none unlocked the array is empty.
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

// Shared by the two flag sections. The flag's own idea of being shown comes in as an argument
// because a plain Node is all this function knows, and it is reported apart from the node's
// visibility.
void banner(JsonWriter& w, Node* node, bool shown) {
    w.beginObject();
    w.key("shown");
    w.value(shown);
    w.key("visible");
    w.value(node->isVisible());
    position(w, node);
    w.key("opacity");
    // The cast makes the writer take the opacity as an int, whatever type getOpacity returns.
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
    // A missing pool counts as zero live pieces. Unlike the scene sections, this one therefore
    // writes an object full of numbers even when no run exists, and never null.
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
    // Null covers two cases, no play scene and a play scene without a weather layer; the dump does
    // not tell them apart.
    if (!weatherLayer) return w.null();
    w.beginObject();
    w.key("kind");
    w.value(weatherLayer->getKind());
    w.key("items");
    w.beginArray();
    const auto& particles = weatherLayer->getItems();
    // Walked by index because getItemFrameName takes one; the same index picks the particle, which
    // keeps each frame name with its own position.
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

// Walks the tree depth first, so a button is listed before those nested in it and siblings keep
// their child order. The result is one flat array, which the caller must have opened.
void collectButtons(const Node* node, JsonWriter& w) {
    for (const auto& child : node->getChildren()) {
        if (auto* item = dynamic_cast<const MenuItem*>(child.get())) {
            // Items without a name or not visible are left out, while disabled ones are listed
            // with enabled false. The search goes on below the child whether it was listed or not.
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
    // The scene on the stage (none in the moment between a scene leaving and the next frame
    // putting the new one there), as a finger meets it.
    Node* top = mainLayer(Stage::getInstance()->getRunningScene());
    if (!top) return w.null();
    w.beginObject();
    w.key("name");
    w.value(top->getName());
    w.key("buttons");
    w.beginArray();
    collectButtons(top, w);
    w.endArray();
    // The keys below exist only when the options are on top. The switches are read from what the
    // screen shows, not from the sound manager, which the sound section reports.
    if (auto* options = dynamic_cast<OptionScene*>(top)) {
        w.key("sound");
        w.value(OptionScene::showsOn(options->getSoundSwitch()) ? "on" : "off");
        w.key("music");
        w.value(OptionScene::showsOn(options->getMusicSwitch()) ? "on" : "off");
        w.key("lettering");
        w.value(options->getLettering());
    }
    w.endObject();
}

// The recorder's view of the run: its frame, seed and taps, and whether it replays one.
void run(JsonWriter& w) {
    RunRecorder* recorder = RunRecorder::getInstance();
    // A reference into the recorder, not a copy. Frame, seed and taps all come from this
    // recording, while the flags are asked of the recorder itself.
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

// Registers the sections without running them, so it can be called before any scene or pool
// exists. The names given here are what readers of the dump look up, so renaming one breaks them.
void GameDump::add(DumpRegistry& dumps) {
    dumps.add("runFrame", [](JsonWriter& w) { w.value(RunRecorder::getInstance()->getRunFrame()); });
    // The hash is computed only while a play scene exists, and goes out as hexadecimal text rather
    // than as a JSON number.
    dumps.add("stateHash", [](JsonWriter& w) {
        if (!GameScene::getCurrent()) return w.null();
        w.value(StateHash::toHex(StateHash::compute()));
    });
    dumps.add("run", run);
    dumps.add("gameData", [](JsonWriter& w) {
        GameData* data = GameData::peekInstance();  // a dump never makes the run data
        if (!data) return w.null();
        JsonVisitor v(w);
        StateFields::runData(v, *data);
    });
    // The generic lambda takes the visitor as auto, so StateFields is compiled for JsonVisitor
    // here and the list of fields need not be repeated in this file.
    dumps.add("gameScene", [](JsonWriter& w) { ofPlay(w, [](auto& v, GameScene& s) { StateFields::playScene(v, s); }); });
    // This section and the next three dereference what the scene returns, so a scene must have its
    // panda, stalks and spawn handler by the time it counts as the current one.
    dumps.add("panda", [](JsonWriter& w) { ofPlay(w, [](auto& v, GameScene& s) { StateFields::panda(v, *s.getPanda()); }); });
    dumps.add("bambooLeft", [](JsonWriter& w) {
        ofPlay(w, [](auto& v, GameScene& s) { StateFields::stalk(v, *s.getBambooLeft()); });
    });
    dumps.add("bambooRight", [](JsonWriter& w) {
        ofPlay(w, [](auto& v, GameScene& s) { StateFields::stalk(v, *s.getBambooRight()); });
    });
    dumps.add("spawnHandler", [](JsonWriter& w) {
        ofPlay(w, [](auto& v, GameScene& s) { StateFields::spawnDirector(v, *s.getSpawnHandler()); });
    });
    dumps.add("enemies", [](JsonWriter& w) {
        ofPool(w, PoolEnemy::getInstance(), [](auto& v, const auto& live) { StateFields::enemies(v, live); });
    });
    dumps.add("watermelons", [](JsonWriter& w) {
        ofPool(w, PoolBulletEnemy::getInstance(), [](auto& v, const auto& live) { StateFields::watermelons(v, live); });
    });
    // Knots, laundry and items share the scenery fields; the live list is taken as auto because
    // each pool may hold its own type.
    dumps.add("knots", [](JsonWriter& w) {
        ofPool(w, PoolKNot::getInstance(), [](auto& v, const auto& live) { StateFields::scenery(v, live); });
    });
    dumps.add("laundry", [](JsonWriter& w) {
        ofPool(w, PoolLaundry::getInstance(), [](auto& v, const auto& live) { StateFields::scenery(v, live); });
    });
    dumps.add("items", [](JsonWriter& w) {
        ofPool(w, PoolItem::getInstance(), [](auto& v, const auto& live) { StateFields::scenery(v, live); });
    });
    dumps.add("hud", hud);
    dumps.add("myAchievement", myAchievement);
    dumps.add("highscoreFlag", highscoreFlag);
    dumps.add("unlockAchievementFlag", unlockAchievementFlag);
    dumps.add("effects", effects);
    dumps.add("weather", weather);
    dumps.add("dialog", dialog);
    dumps.add("sound", sound);
    dumps.add("store", store);
    dumps.add("language", [](JsonWriter& w) { w.value(Language::getInstance()->getCode()); });
    dumps.add("stats", stats);
}

}  // namespace twinstalks
