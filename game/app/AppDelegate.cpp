#include "game/app/AppDelegate.h"

#include <iterator>
#include <string>
#include <vector>

#include "engine/core/FileUtils.h"
#include "engine/core/Stage.h"
#include "engine/core/Store.h"
#include "engine/core/View.h"
#include "engine/scene/BitmapFont.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "game/app/SoundManager.h"
#include "game/autoplay/RunRecorder.h"
#include "game/app/HomeScene.h"
#include "game/app/Language.h"
#include "game/app/Product.h"
#include "game/play/GameScene.h"

using namespace engine;

// ui_words is ui's English lettering (the buttons and pop-ups with words), in ui's layout; it
// and ui2 are the English sheets, which the web page downloads for English readers only.
const char* const AppDelegate::SHEETS[5] = {"ui.plist", "ui_words.plist", "ui2.plist", "ui3.plist", "chars.plist"};

const char* const AppDelegate::PICTURES[11] = {"poster.png",      "background.png", "background1.png", "background2.png",
                                              "background3.png", "foreground.png", "help1.png",       "help2.png",
                                              "help3.png",       "help4.png",      "l_pause.png"};

const char* const AppDelegate::EFFECTS[19] = {
    "breath.mp3",       "click.mp3",       "gameover.mp3",       "highscore.mp3",   "hit_bamboo.mp3",
    "hit_bird.mp3",     "hit_eggsnake.mp3", "hit_fox.mp3",       "hit_monkey.mp3",  "hit_tortoise.mp3",
    "hit_watermelon.mp3", "jump.mp3",      "monkeythrow.mp3",    "powerup1_on.mp3", "powerup2_on.mp3",
    "powerup3_on.mp3",  "shield_off.mp3",  "shield_on.mp3",      "throw.mp3"};

void AppDelegate::initGLContextAttrs() {
    Application::setSurfaceAttributes(SurfaceAttributes{8, 8, 8, 8, 24, 8});
}

bool AppDelegate::applicationDidFinishLaunching() {
    // Every port writes the store under the game's own word (its files read either way).
    engine::Store::setFileKind(Product::STORE_KIND);
    GameScene::setRunListener(RunRecorder::getInstance());  // every run recorded, replays played
    Stage* stage = Stage::getInstance();
    if (!stage->getView()) {
        stage->setView(View::createWithRect(Product::TITLE, Rect(0, 0, 320, 512), 1.0f));
    }
    stage->getView()->setDesignResolutionSize(DESIGN_WIDTH, DESIGN_HEIGHT, ResolutionPolicy::FixedWidth);
    // The art drawn at the screen's pixels per design unit or finer (2x on a 1080-wide phone).
    FileUtils::getInstance()->selectScaleSet(stage->getView()->getScaleX());
    stage->setAnimationInterval(FRAME_INTERVAL);
    // The back key and focus changes arrive through the stage's input queue, on the frame loop.
    stage->setBackKeyHandler([] { GameScene::dispatchBackKey(); });
    stage->setFocusHandler([this](bool focused) {
        if (focused) {
            applicationWillEnterForeground();
        } else {
            applicationDidEnterBackground();
        }
    });

    SoundManager* sound = SoundManager::sharedSoundManager();
    for (const char* effect : EFFECTS) sound->preloadSound(effect);
    sound->preloadSound(MISSION_EFFECT);
    sound->preloadMusic(MUSIC);

    // Missing sheets are not checked here: a missing frame later yields a sprite without an
    // image (the desktop program checks the asset folder before launching).
    auto* frames = SpriteFrameCache::getInstance();
    for (const char* sheet : SHEETS) frames->addSpriteFramesWithFile(sheet);
    // After the sheets: the language's own sheet adds to them.
    Language::getInstance()->start();
    // Every picture a run, its seasons and its dialogs show, with the sheets and the font, is
    // decoded on a worker while the title shows: none decodes at its first draw mid-run.
    BitmapFont::getOrLoad(FONT);
    TextureCache::getInstance()->preload(std::vector<std::string>(std::begin(PICTURES), std::end(PICTURES)));

    sound->playMusic(MUSIC, true);
    stage->runWithScene(HomeScene::createScene());
    return true;
}

namespace {
bool gPauseOnFocusLoss = false;
}  // namespace

void AppDelegate::setPauseOnFocusLoss(bool pause) { gPauseOnFocusLoss = pause; }

void AppDelegate::applicationDidEnterBackground() {
    if (gPauseOnFocusLoss) {
        GameScene::pauseForFocusLoss();
    } else {
        Stage::getInstance()->stopAnimation();
    }
    // A process in the background may be killed without another word: what was handed to the
    // store's writer reaches the disk first.
    Store::getInstance()->flush();
}

void AppDelegate::applicationWillEnterForeground() {
    if (gPauseOnFocusLoss) return;  // the pause dialog waits for the player
    Stage::getInstance()->startAnimation();
}
