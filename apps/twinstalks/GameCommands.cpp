/*
 * Adds the game's own script commands to the driver and does the longer jobs behind them: playing
 * runs automatically and replaying recorded ones. A command is registered with a check, which
 * looks at the words of its line alone, and an action, which relies on that check and works on the
 * live game through Stage, GameScene and RunRecorder. Taps are posted first and taken by the next
 * frame the platform runs, so posting and running frames go in that order. A replay takes two
 * calls, startReplay and later finishReplay, with frames free to run in between.
 */
#include "apps/twinstalks/GameCommands.h"

#include <charconv>
#include <optional>
#include <string>

#include "apps/driver/CommandRegistry.h"
#include "apps/driver/JsonWriter.h"
#include "apps/driver/SceneName.h"
#include "engine/core/Stage.h"
#include "engine/core/Store.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "game/app/SoundManager.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/autoplay/Replay.h"
#include "game/autoplay/RunRecorder.h"
#include "game/autoplay/StateHash.h"
#include "game/missions/MyAchievement.h"
#include "game/panda/PandaSprite.h"
#include "game/play/GameData.h"
#include "game/play/GameScene.h"
#include "game/spawn/SpawnHandler.h"

using namespace engine;

namespace twinstalks {

namespace {

using Args = CommandRegistry::Args;

// The result is false in every case, so a check or an action can end with "return fail(...)". A
// null error drops the message.
bool fail(std::string* error, const std::string& message) {
    if (error) *error = message;
    return false;
}

// Null, with the message filled in, when no run's scene exists; the actions that need one then
// return false straight away.
GameScene* playScene(std::string* error) {
    GameScene* scene = GameScene::getCurrent();
    if (!scene) fail(error, "there is no play scene");
    return scene;
}

// The upper bound for the counts given to autoplay and runframes. It fits a 32-bit long and the
// recorder's 32-bit frame numbers, so the casts further down lose nothing.
constexpr long kMaxFrames = 10'000'000;
// The level command climbs one level-up at a time, so this bounds the length of that loop too.
constexpr long kMaxLevel = 100'000;

// The whole word must be one decimal number that fits 64 bits: "42" passes, while "", "-1", "42x"
// and a number too large fail. On "42x" out may already hold 42, so it counts only when the result
// is true.
bool parseSeed(const std::string& word, uint64_t& out) {
    const char* end = word.data() + word.size();
    const auto result = std::from_chars(word.data(), end, out);
    return !word.empty() && result.ec == std::errc() && result.ptr == end;
}

// Each return sets the switch through the comma operator and then yields true. Any other word
// leaves it untouched.
bool parseSwitch(const std::string& word, bool& on) {
    if (word == "on") return on = true, true;
    if (word == "off") return on = false, true;
    return false;
}

// The check shared by slowmotion, fastmotion and spawner. Their actions then compare with "on"
// alone, since "off" is the one other word that gets past it.
CommandRegistry::Check switchWord() {
    return [](const Args& args, std::string* error) {
        bool on = false;
        if (args.size() == 1 && parseSwitch(args[0], on)) return true;
        return fail(error, "takes on or off");
    };
}

// A node is shown only if its whole chain of parents is visible too, so a button on a hidden layer
// does not count even when its own flag is set.
bool isShown(const Node* node) {
    for (; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

// The names the game gives its buttons (setName in game/ and host/desktop/).
constexpr const char* BUTTON_NAMES[] = {"achievement", "close",  "credit", "home",  "language", "leaderboard",
                                        "likeus",      "music",  "options", "pause", "play",    "rate",
                                        "record",      "resume", "retry",  "sound", "stats"};

// A whole int, with nothing after it.
bool wholeNumber(const std::string& text, int& out) {
    // std::from_chars takes a minus sign but no plus sign, so a leading plus is stepped over: "+5"
    // reads as 5. A lone "+" leaves nothing to read and fails, as does an empty text.
    const char* start = text.data() + (!text.empty() && text[0] == '+' ? 1 : 0);
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(start, end, out);
    return start != end && result.ec == std::errc() && result.ptr == end;
}

// Searches depth first, a child before its own descendants, and returns the first match in child
// order. Hidden or disabled buttons of the same name are passed over, so a usable one further on
// is still found. The pointer is borrowed from the scene tree.
MenuItem* findButton(Node* node, const std::string& name) {
    for (const auto& child : node->getChildren()) {
        if (auto* item = dynamic_cast<MenuItem*>(child.get())) {
            if (item->getName() == name && item->isEnabled() && isShown(item)) return item;
        }
        if (MenuItem* found = findButton(child.get(), name)) return found;
    }
    return nullptr;
}

// Through the same path as a finger on it: a tap at its centre, and the frame that takes it.
// The scene on top of the stack: the one the next frame shows, even before the stage has
// switched to it (frame 0, or right after a push).
Scene* sceneOnTop() {
    const auto& stack = Stage::getInstance()->getSceneStack();
    return stack.empty() ? Stage::getInstance()->getRunningScene() : stack.back().get();
}

// Success means that the button was found and the tap was given its one frame; what the button
// then did is not checked. The frame counts as game time, which autoplay adds to its own budget.
bool pressButton(DriverContext& context, const std::string& name, std::string* error) {
    Scene* top = sceneOnTop();
    MenuItem* button = top ? findButton(top, name) : nullptr;
    if (!button) return fail(error, "no button '" + name + "' on the scene on top");
    // The centre is taken in the button's own coordinates and then converted, so the position of
    // its parents is accounted for. A button of 80 by 40 is tapped at its local point (40, 20).
    const Size size = button->getContentSize();
    const Vec2 centre = button->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
    context.platform.postTap(centre);
    context.platform.runFrames(1);
    return true;
}

// In the platform's visible units: a visible size of 480 by 320 gives (240, 160).
Vec2 screenCentre(DriverContext& context) {
    const Size visible = context.platform.getVisibleSize();
    return Vec2(visible.width / 2, visible.height / 2);
}

// The run's numbers, as one JSON line.
std::string summary(int run, const char* end, const std::string* stateHash = nullptr,
                    const Replay* recorded = nullptr) {
    RunRecorder* recorder = RunRecorder::getInstance();
    const Replay& replay = recorder->getRecording();
    const RunStats& stats = recorder->getStats();
    JsonWriter w;
    w.beginObject();
    // A negative number means that the run is not one of a numbered series, and the field is left
    // out; finishReplay passes -1 for this.
    if (run >= 0) {
        w.key("run");
        w.value(run);
    }
    w.key("seed");
    w.value(replay.seed);
    w.key("score");
    // While a play scene exists the score is read live, because the run may still be going on;
    // without one, the recording's score is the one to report.
    w.value(GameScene::getCurrent() ? GameData::getInstance()->getScore() : replay.score);
    w.key("kills");
    w.beginObject();
    for (int kind = 0; kind < RunStats::KINDS; ++kind) {
        w.key(RunStats::kindName(kind));
        w.value(stats.getKills()[kind]);
    }
    w.endObject();
    w.key("shields");
    w.value(stats.getPacks());
    w.key("level");
    w.value(stats.getLevel());
    w.key("season");
    w.value(stats.getSeason());
    w.key("seasonChanges");
    w.value(stats.getSeasonChanges());
    w.key("missionsCompleted");
    w.value(stats.getMissionsCompleted());
    w.key("frames");
    w.value(replay.frames);
    w.key("taps");
    w.value(replay.countTaps());
    w.key("end");
    w.value(end);
    // finishReplay passes the hash and the recorded run; autoplay passes neither, so its line
    // lacks both fields.
    if (stateHash) {
        w.key("stateHash");
        w.value(*stateHash);
    }
    // What the replay file claims, nested so that its score, frames and end stay apart from the
    // fields of the same names for the run just played.
    if (recorded) {
        w.key("recorded");
        w.beginObject();
        w.key("score");
        w.value(recorded->score);
        w.key("frames");
        w.value(recorded->frames);
        w.key("end");
        w.value(Replay::endName(recorded->end));
        w.key("stateHash");
        w.value(StateHash::toHex(recorded->endHash));
        w.endObject();
    }
    w.endObject();
    return w.str();
}

// Names the running scene, whereas pressButton searches the top of the stack. The two can differ
// while a switch is pending; a press that then finds no button costs autoplay one plain frame.
std::string topName() { return SceneName::of(Stage::getInstance()->getRunningScene()); }

// Built on first use and shared by all autoplay calls, so any state it keeps carries over from one
// run to the next.
AutoPlayer& bot() {
    static AutoPlayer player;  // lives for the whole process
    return player;
}

}  // namespace

// Plays one run to its end or until the frame budget is spent, steering by the name of the running
// scene, and returns the summary line. With fresh false, a run in progress is played on and the
// seed is not used; otherwise the menus are worked until a new run begins. A budget of 0 runs no
// frame and reports "frame-limit".
std::string GameCommands::autoplay(DriverContext& context, long frames, bool fresh,
                                   std::optional<uint64_t> seed, int run) {
    RunRecorder* recorder = RunRecorder::getInstance();
    // A new run is recognised by this count going up: with 4 runs before, the run is ours once the
    // recorder says 5. That holds whichever menu path started it.
    const uint64_t runsBefore = recorder->getRunCount();
    // Without `fresh`, a run in progress is the one to play on.
    const bool adopted = !fresh && recorder->isRunActive() && !recorder->isRunOver();
    bool leaving = false;
    long used = 0;
    std::string ignored;
    // Every frame goes through here or through press, so that used matches the game time spent.
    auto frame = [&] {
        context.platform.runFrames(1);
        ++used;
    };
    // Costs exactly one frame either way: pressButton runs one when it finds the button, and
    // otherwise a plain frame is run. Without that frame a button not yet on screen would leave
    // the loop turning without progress.
    auto press = [&](const char* name) {
        if (pressButton(context, name, &ignored)) {
            ++used;
        } else {
            frame();
        }
    };
    auto ended = [&] { return summary(run, Replay::endName(recorder->getRecording().end)); };
    while (used < frames) {
        // Worked out anew on each pass, since the frame run in the pass before may have started
        // the new run.
        const bool ours = adopted || recorder->getRunCount() > runsBefore;
        const bool inProgress = recorder->isRunActive() && !recorder->isRunOver();
        const std::string top = topName();
        if (ours && inProgress) {
            GameScene* scene = GameScene::getCurrent();
            if (top == "GameScene") {
                // The tap is posted before the frame so that this same frame takes it. The player
                // is asked once per frame, and only while the play scene is the running one.
                if (bot().wantsTap(scene)) context.platform.postTap(screenCentre(context));
                frame();
            } else if (top == "HelpScene") {
                // The help pages cover a run that has already begun; a tap in the middle moves
                // them on.
                context.platform.postTap(screenCentre(context));
                frame();
            } else if (top == "PauseScene") {
                press("resume");
            } else {
                frame();  // the run's scene on its way in
            }
            continue;
        }
        // The run is ours but no longer in progress, so it has ended and the summary gives the end
        // the recorder noted. Below this point no run of our own has begun yet, and a given seed
        // is handed to the recorder on each pass until one has.
        if (ours) return ended();
        // A run of our own is to begin.
        if (seed) recorder->setNextSeed(*seed);
        if (inProgress && top == "GameScene") {
            // Someone else's run: left through the pause dialog (asked for once; it comes
            // a moment later).
            if (!leaving) Stage::getInstance()->postBackKey();
            // Remembers that the back key was sent, so the passes that wait for the pause dialog
            // do not send it again. Once the dialog is the running scene, the branch for it below
            // presses retry.
            leaving = true;
            frame();
        } else if (top == "HomeScene") {
            press("play");
        } else if (top == "GameOverScene" || top == "PauseScene") {
            // From either scene retry leads to a new run. The pause dialog is reached here only on
            // the way out of a run that is not ours; over our own run it is answered with resume
            // above.
            press("retry");
        } else if (top == "HelpScene") {
            context.platform.postTap(screenCentre(context));
            frame();
        } else {
            frame();
        }
    }
    // The loop may have stopped on the very frame that ended the run. Looking once more reports
    // that run's real end instead of "frame-limit".
    const bool ours = adopted || recorder->getRunCount() > runsBefore;
    if (ours && recorder->isRunOver()) return ended();
    return summary(run, "frame-limit");
}

// Sets the stage for a recorded run and returns before the new play scene has had a frame, so the
// caller must run the frames. A screen of another visible size is refused before anything changes,
// since recorded taps belong to the shape they were made on.
bool GameCommands::startReplay(DriverContext& context, const Replay& replay, std::string* error) {
    const Size visible = context.platform.getVisibleSize();
    if (visible.width != replay.visibleWidth || visible.height != replay.visibleHeight) {
        return fail(error, "the replay was recorded on a " + std::to_string(static_cast<int>(replay.visibleWidth)) + "x" +
                               std::to_string(static_cast<int>(replay.visibleHeight)) +
                               " screen (design units), this one is " + std::to_string(static_cast<int>(visible.width)) +
                               "x" + std::to_string(static_cast<int>(visible.height)) +
                               "; give --size with that shape, e.g. --size " +
                               std::to_string(static_cast<int>(replay.visibleWidth)) + "x" +
                               std::to_string(static_cast<int>(replay.visibleHeight)));
    }
    // A running play scene must be gone before the new one builds its pools.
    Stage* stage = Stage::getInstance();
    while (stage->getSceneStack().size() > 1) stage->popScene();
    // An empty scene takes the place of the last one left, and one frame lets the stage make the
    // switch. Creating the play scene straight away would have the old and the new one alive
    // together.
    stage->replaceScene(Scene::create());
    context.platform.runFrames(1);

    // The recorder gets the replay before the play scene is created, so it is ready when the run
    // starts. Swapping these two lines would build the scene without it.
    RunRecorder::getInstance()->prepareReplay(replay);
    stage->replaceScene(GameScene::createScene());
    return true;
}

// Plays a started replay to its end, compares it with the recording and puts the JSON summary in
// line. The result tells whether the run was reproduced; false is no failure to run, and line is
// filled in both cases.
bool GameCommands::finishReplay(DriverContext& context, const Replay& replay, std::string& line) {
    RunRecorder* recorder = RunRecorder::getInstance();
    // A run left by the player stops where it was left; a game over comes by itself.
    const long limit = static_cast<long>(replay.frames) + 100000;
    // The spare frames allow for dialogs, under which platform frames pass while the run's own
    // frame count stands still. They also end the loop if the run never gets there: a recording of
    // 3000 frames is given at most 103000.
    for (long used = 0; used < limit; ++used) {
        if (recorder->isRunOver()) break;
        // A recording that did not end in a game over has to be stopped at its last frame, or the
        // run would go on past the state its hash was taken from.
        if (replay.end != Replay::End::GameOver && recorder->getRunFrame() >= replay.frames) break;
        context.platform.runFrames(1);
    }
    // A run left while a dialog covered it (home from the pause, the window closed while paused)
    // was recorded covered: its last event covers it at its last frame, and the stand-in for the
    // dialog comes up in the frame after, as the dialog did. The hash is taken under it.
    const bool endsCovered = replay.end != Replay::End::GameOver && !replay.events.empty() &&
                             replay.events.back().kind == Replay::Event::Suspend &&
                             replay.events.back().frame == replay.frames;
    // Runs only for a recording whose last event is a suspend on its last frame, and for at most
    // ten frames. It stops sooner if the run ends or the play scene leaves the stage.
    for (int used = 0; endsCovered && !recorder->isRunOver() && used < 10; ++used) {
        const GameScene* scene = GameScene::getCurrent();
        if (!scene || !static_cast<const engine::Node*>(scene)->isRunning()) break;  // off the stage: covered
        context.platform.runFrames(1);
    }
    const Replay& played = recorder->getRecording();
    const bool over = recorder->isRunOver();
    // After a game over the recorder already holds the hash and score of the end, and the live
    // state may have moved on since. A run merely stopped has no such record, so both are read
    // from the game as it stands now.
    const uint64_t hash = over ? played.endHash : StateHash::compute();
    const int score = over ? played.score : GameData::getInstance()->getScore();
    // Score, frame count, kind of end and state hash must all agree. Every end other than a game
    // over counts as "left", so a recording stopped in some other way still matches a run that was
    // stopped here.
    const bool reproduced = score == replay.score && played.frames == replay.frames &&
                            (over ? Replay::End::GameOver : Replay::End::Left) ==
                                (replay.end == Replay::End::GameOver ? Replay::End::GameOver : Replay::End::Left) &&
                            hash == replay.endHash;
    const std::string hex = StateHash::toHex(hash);
    std::string text = summary(-1, over ? "gameover" : "left", &hex, &replay);
    // The summary ends with its closing brace, so inserting one character before the end adds a
    // last field: {"seed":5} becomes {"seed":5,"reproduced":true}.
    text.insert(text.size() - 1, std::string(",\"reproduced\":") + (reproduced ? "true" : "false"));
    line = text;
    return reproduced;
}

// Registers each command with its name, its usage text, a check and an action. Script::parse goes
// through all lines before any is run, so the checks may not depend on the state of the game; what
// depends on it, such as a play scene being there, is tested in the actions.
void GameCommands::add(CommandRegistry& commands) {
    commands.add(
        "panda", "panda fall 2|7 | panda bonus 0|1|6",
        [](const Args& args, std::string* error) {
            if (args.size() == 2 && args[0] == "fall" && (args[1] == "2" || args[1] == "7")) return true;
            if (args.size() == 2 && args[0] == "bonus" && (args[1] == "0" || args[1] == "1" || args[1] == "6")) {
                return true;
            }
            return fail(error, "takes 'fall 2', 'fall 7', 'bonus 0', 'bonus 1' or 'bonus 6'");
        },
        [](const Args& args, DriverContext&, std::string* error) {
            GameScene* scene = playScene(error);
            if (!scene) return false;
            PandaSprite* panda = scene->getPanda();
            const int state = panda->getState();
            // The check let through only the listed digits, so this conversion cannot throw.
            const int code = std::stoi(args[1]);
            if (args[0] == "fall") {
                if (state == PandaSprite::STATE_FALL_LEFT || state == PandaSprite::STATE_FALL_RIGHT)
                    return fail(error, "the panda is falling already");
                // As a fatal hit does it: the fall, then the play scene told it started.
                panda->fall(code);
                // The order matters: the panda is put into its fall first, and the scene hears of
                // it afterwards.
                scene->onGameOver(0);
                return true;
            }
            // A bonus starts where the game starts it: the third kill of one kind in a leap, told
            // to the streak handler, which ends the leap in the bonus form.
            if (state != PandaSprite::STATE_LEAP_LEFTWARD && state != PandaSprite::STATE_LEAP_RIGHTWARD)
                return fail(error, "the panda is not leaping (state " + std::to_string(state) +
                                       "); a bonus starts only in a leap: tap, then a frame or two, then the bonus");
            int streak = 0;
            // The loop ends as soon as the handler answers 3, after at most three calls. If
            // earlier kills of the same kind already count towards the streak, fewer calls are
            // enough and no surplus kill is reported.
            for (int kill = 0; kill < 3 && streak != 3; ++kill) streak = scene->onCheckBonus(code);
            return true;
        });

    commands.add("slowmotion", "slowmotion on|off", switchWord(),
                 [](const Args& args, DriverContext&, std::string* error) {
                     GameScene* scene = playScene(error);
                     if (!scene) return false;
                     scene->setSlowMotion(args[0] == "on");
                     return true;
                 });
    commands.add("fastmotion", "fastmotion on|off", switchWord(),
                 [](const Args& args, DriverContext&, std::string* error) {
                     GameScene* scene = playScene(error);
                     if (!scene) return false;
                     scene->setFastMotion(args[0] == "on");
                     return true;
                 });
    commands.add("spawner", "spawner off|on", switchWord(),
                 [](const Args& args, DriverContext&, std::string* error) {
                     GameScene* scene = playScene(error);
                     if (!scene) return false;
                     scene->getSpawnHandler()->setState(args[0] == "on" ? SpawnHandler::State::Spawning : SpawnHandler::State::Stopped);
                     return true;
                 });

    commands.add(
        "level", "level N",
        [](const Args& args, std::string* error) {
            long level = 0;
            // parseCount lets 0 through, so the lower bound is tested separately.
            if (args.size() == 1 && CommandRegistry::parseCount(args[0], kMaxLevel, level) && level >= 1) return true;
            return fail(error, "takes a level from 1 to " + std::to_string(kMaxLevel));
        },
        [](const Args& args, DriverContext&, std::string* error) {
            GameScene* scene = playScene(error);
            if (!scene) return false;
            long level = 0;
            CommandRegistry::parseCount(args[0], kMaxLevel, level);
            SpawnHandler* director = scene->getSpawnHandler();
            // Asking for the current level is allowed and does nothing. From level 3, "level 5"
            // levels up twice and "level 2" is refused.
            if (level < director->getLevel())
                return fail(error, "the run is at level " + std::to_string(director->getLevel()) +
                                       " already; levels only go up");
            // The game's own level-ups, one at a time: delays, chances, kong chance and the
            // play scene's speed all follow, and the next timed level-up continues from here.
            while (director->getLevel() < level) director->levelUp();
            return true;
        });

    commands.add(
        "spawn", "spawn CODE SIDE",
        [](const Args& args, std::string* error) {
            long code = 0;
            // The side is compared as a word because it may be -1, and the action turns it into a
            // number. Spellings such as "+1" or "01" are refused.
            if (args.size() == 2 && CommandRegistry::parseCount(args[0], 7, code) &&
                (args[1] == "0" || args[1] == "1" || args[1] == "-1")) {
                return true;
            }
            return fail(error, "takes a spawn code 0 to 7 and a side 0, 1 or -1");
        },
        [](const Args& args, DriverContext&, std::string* error) {
            GameScene* scene = playScene(error);
            if (!scene) return false;
            // Goes straight to the spawn handler, whatever state the spawner command has left it
            // in; both words were limited by the check, so std::stoi cannot throw.
            scene->getSpawnHandler()->spawn(std::stoi(args[0]), std::stoi(args[1]));
            return true;
        });

    commands.add(
        "store", "store set KEY VALUE",
        // The value is checked with the line, before the script runs: a switch takes true or
        // false, any other key true, false or a whole number.
        [](const Args& args, std::string* error) {
            if (args.size() != 3 || args[0] != "set")
                return fail(error, "takes 'set KEY VALUE' (VALUE: true, false or a whole number)");
            const std::string& value = args[2];
            const bool flag = value == "true" || value == "false";
            // The two sound switches are held to true or false: a number such as 1 passes for
            // other keys but not for these.
            if (args[1] == SoundManager::KEY_MUSIC || args[1] == SoundManager::KEY_SOUND) {
                if (!flag) return fail(error, args[1] + " is a switch: true or false, not '" + value + "'");
                return true;
            }
            int number = 0;
            if (!flag && !wholeNumber(value, number))
                return fail(error, "'" + value + "' is not true, false or a whole number");
            return true;
        },
        [](const Args& args, DriverContext&, std::string*) {
            Store* store = Store::getInstance();
            const std::string& value = args[2];
            const bool music = args[1] == SoundManager::KEY_MUSIC;
            const bool sound = args[1] == SoundManager::KEY_SOUND;
            if (music || sound) {
                // The switches are read at launch: they go through the sound manager, which
                // stores them too, so the store, the sound and the options dialog agree.
                SoundManager* manager = SoundManager::sharedSoundManager();
                if (music) {
                    manager->setMusicEnable(value == "true");
                } else {
                    manager->setSoundEnable(value == "true");
                }
                return true;
            }
            // The form of the value picks the type it is stored as: "true" is written as a bool,
            // "1" as an integer. The key's name plays no part here.
            if (value == "true" || value == "false") {
                store->setBoolForKey(args[1], value == "true");
                return true;
            }
            int number = 0;
            wholeNumber(value, number);  // checked with the line
            store->setIntegerForKey(args[1], number);
            return true;
        });

    // A name no button of the game has is a typo, found before the script runs; one that is not
    // on the screen at that moment is found when the line runs.
    commands.add("press", "press NAME",
                 [](const Args& args, std::string* error) {
                     if (args.size() != 1) return fail(error, "takes one button name");
                     for (const char* name : BUTTON_NAMES)
                         if (args[0] == name) return true;
                     // Each name brings its own leading space, so the list follows "one of" in the
                     // message without a separator of its own.
                     std::string known;
                     for (const char* name : BUTTON_NAMES) known += std::string(" ") + name;
                     return fail(error, "no button '" + args[0] + "' in the game (one of" + known + ")");
                 },
                 [](const Args& args, DriverContext& context, std::string* error) {
                     return pressButton(context, args[0], error);
                 });

    commands.add(
        "autoplay", "autoplay FRAMES [SEED]",
        [](const Args& args, std::string* error) {
            long frames = 0;
            uint64_t seed = 0;
            // The second word is read as a seed only when there is one. The check's numbers are
            // thrown away, and the action parses the same words again.
            if ((args.size() == 1 || args.size() == 2) && CommandRegistry::parseCount(args[0], kMaxFrames, frames) &&
                (args.size() == 1 || parseSeed(args[1], seed))) {
                return true;
            }
            return fail(error, "takes a frame count (0 to " + std::to_string(kMaxFrames) +
                                   ") and optionally the new run's seed");
        },
        [](const Args& args, DriverContext& context, std::string*) {
            long frames = 0;
            CommandRegistry::parseCount(args[0], kMaxFrames, frames);
            std::optional<uint64_t> seed;
            // Without a second word the seed stays unset, which differs from a seed of 0: autoplay
            // then leaves the recorder's choice of seed alone.
            if (args.size() == 2) {
                uint64_t value = 0;
                parseSeed(args[1], value);
                seed = value;
            }
            // A run not in progress is started, one in progress is played on, since fresh is
            // false. The line is flushed at once so that a reader of the output gets it while the
            // script goes on.
            context.out << autoplay(context, frames, false, seed) << '\n';
            context.out.flush();
            return true;
        });

    commands.add(
        "runframes", "runframes N",
        [](const Args& args, std::string* error) {
            long frame = 0;
            if (args.size() == 1 && CommandRegistry::parseCount(args[0], kMaxFrames, frame)) return true;
            return fail(error, "takes a run frame number");
        },
        [](const Args& args, DriverContext& context, std::string* error) {
            long target = 0;
            CommandRegistry::parseCount(args[0], kMaxFrames, target);
            RunRecorder* recorder = RunRecorder::getInstance();
            // Dialogs over the run (the stand-ins of a replay) pass within a few frames.
            for (long spare = 0; recorder->getRunFrame() < static_cast<uint32_t>(target); ) {
                // Tested before each frame, because without a run going on the frame number would
                // never reach the target. A target already reached skips the loop and succeeds
                // even when the run is over.
                if (!recorder->isRunActive() || recorder->isRunOver())
                    return fail(error, "the run ended at frame " + std::to_string(recorder->getRunFrame()));
                const uint32_t before = recorder->getRunFrame();
                context.platform.runFrames(1);
                // Counts frames in a row in which the run did not advance; one step forward sets
                // it back to 0, so several short dialogs do not add up.
                spare = recorder->getRunFrame() == before ? spare + 1 : 0;
                // The 601st still frame in a row gives up, which keeps a run stuck under a dialog
                // from hanging the script.
                if (spare > 600) return fail(error, "the run stands still at frame " + std::to_string(before));
            }
            return true;
        });

    commands.add(
        "replay", "replay play FILE | replay save FILE",
        [](const Args& args, std::string* error) {
            // Only the form of the line is checked here. Whether the file can be read or written
            // shows when the line runs, so a script may save a replay and play it further down.
            if (args.size() == 2 && (args[0] == "play" || args[0] == "save")) return true;
            return fail(error, "takes 'play FILE' or 'save FILE'");
        },
        [](const Args& args, DriverContext& context, std::string* error) {
            if (args[0] == "save") {
                // A snapshot is taken rather than the recording itself, so a run still going on
                // can be saved as it stands and then played on.
                const Replay run = RunRecorder::getInstance()->snapshot();
                std::string why;
                if (!run.save(args[1], &why)) return fail(error, why);
                return true;
            }
            Replay replay;
            std::string why;
            if (!Replay::load(args[1], replay, &why)) return fail(error, why);
            // Only starts the replay; later lines such as "runframes 600" move it forward. The
            // comparison with the recording belongs to finishReplay, which this command does not
            // call.
            return startReplay(context, replay, error);
        });
}

}  // namespace twinstalks
