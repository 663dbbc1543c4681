#include "apps/twinstalks/GameCommands.h"

#include <string>

#include "apps/driver/CommandRegistry.h"
#include "engine/core/Stage.h"
#include "engine/core/Store.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "game/panda/PandaSprite.h"
#include "game/play/GameScene.h"
#include "game/spawn/SpawnHandler.h"

using namespace engine;

namespace twinstalks {

namespace {

using Args = CommandRegistry::Args;

bool fail(std::string* error, const std::string& message) {
    if (error) *error = message;
    return false;
}

GameScene* playScene(std::string* error) {
    GameScene* scene = GameScene::getCurrent();
    if (!scene) fail(error, "there is no play scene");
    return scene;
}

bool parseSwitch(const std::string& word, bool& on) {
    if (word == "on") return on = true, true;
    if (word == "off") return on = false, true;
    return false;
}

CommandRegistry::Check switchWord() {
    return [](const Args& args, std::string* error) {
        bool on = false;
        if (args.size() == 1 && parseSwitch(args[0], on)) return true;
        return fail(error, "takes on or off");
    };
}

bool isShown(const Node* node) {
    for (; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

MenuItem* findButton(Node* node, const std::string& name) {
    for (const auto& child : node->getChildren()) {
        if (auto* item = dynamic_cast<MenuItem*>(child.get())) {
            if (item->getName() == name && item->isEnabled() && isShown(item)) return item;
        }
        if (MenuItem* found = findButton(child.get(), name)) return found;
    }
    return nullptr;
}

}  // namespace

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
            const int code = std::stoi(args[1]);
            if (args[0] == "fall") {
                // As a fatal hit does it: the fall, then the play scene told it started.
                scene->getPanda()->fall(code);
                scene->onGameOver(0);
            } else {
                scene->getPanda()->setBonus(code);
                scene->setFastMotion(true);
            }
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
                     scene->getSpawnHandler()->setState(args[0] == "on" ? 3 : 0);
                     return true;
                 });

    commands.add(
        "level", "level N",
        [](const Args& args, std::string* error) {
            long level = 0;
            if (args.size() == 1 && CommandRegistry::parseCount(args[0], 1000000, level)) return true;
            return fail(error, "takes one whole number");
        },
        [](const Args& args, DriverContext&, std::string* error) {
            GameScene* scene = playScene(error);
            if (!scene) return false;
            long level = 0;
            CommandRegistry::parseCount(args[0], 1000000, level);
            scene->onGameStageChanged(static_cast<int>(level));
            return true;
        });

    commands.add(
        "spawn", "spawn CODE SIDE",
        [](const Args& args, std::string* error) {
            long code = 0;
            if (args.size() == 2 && CommandRegistry::parseCount(args[0], 7, code) &&
                (args[1] == "0" || args[1] == "1" || args[1] == "-1")) {
                return true;
            }
            return fail(error, "takes a spawn code 0 to 7 and a side 0, 1 or -1");
        },
        [](const Args& args, DriverContext&, std::string* error) {
            GameScene* scene = playScene(error);
            if (!scene) return false;
            scene->getSpawnHandler()->spawn(std::stoi(args[0]), std::stoi(args[1]));
            return true;
        });

    commands.add(
        "store", "store set KEY VALUE",
        [](const Args& args, std::string* error) {
            if (args.size() == 3 && args[0] == "set") return true;
            return fail(error, "takes 'set KEY VALUE' (VALUE: true, false or a whole number)");
        },
        [](const Args& args, DriverContext&, std::string* error) {
            Store* store = Store::getInstance();
            const std::string& value = args[2];
            if (value == "true" || value == "false") {
                store->setBoolForKey(args[1], value == "true");
                return true;
            }
            try {
                size_t used = 0;
                const int number = std::stoi(value, &used);
                if (used != value.size()) return fail(error, "'" + value + "' is not true, false or a whole number");
                store->setIntegerForKey(args[1], number);
                return true;
            } catch (const std::exception&) {
                return fail(error, "'" + value + "' is not true, false or a whole number");
            }
        });

    commands.add("press", "press NAME", CommandRegistry::wordCount(1, 1),
                 [](const Args& args, DriverContext& context, std::string* error) {
                     Scene* top = Stage::getInstance()->getRunningScene();
                     MenuItem* button = top ? findButton(top, args[0]) : nullptr;
                     if (!button) return fail(error, "no button '" + args[0] + "' on the scene on top");
                     // Through the same path as a finger on it: a tap at its centre.
                     const Size size = button->getContentSize();
                     const Vec2 centre = button->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
                     context.platform.postTap(centre);
                     context.platform.runFrames(1);
                     return true;
                 });
}

}  // namespace twinstalks
