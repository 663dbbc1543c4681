/*
 * Runs a play scene beneath a layer that taps for the player, and gives up at the first real touch
 * or when a dialog covers the run. Each frame, update asks the bot whether to tap and posts the
 * tap to the stage under the autopilot's touch id, by which onTouchBegan tells it from a player's
 * touch. Both ways out share the ending flag, so onEnd is called at most once.
 */
#include "game/autoplay/AttractOverlay.h"

#include "engine/actions/Actions.h"
#include "engine/core/Create.h"
#include "engine/core/Stage.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Label.h"
#include "game/app/Language.h"
#include "game/autoplay/RunRecorder.h"
#include "game/play/GameScene.h"

using namespace engine;

namespace {
constexpr float kHintY = 0.62f;  // of the screen height: above the panda, below the score
constexpr float kHintScale = 0.8f;
// In front of the play scene, so the hint is drawn over it and, by scene graph priority, the
// overlay is offered touches first.
constexpr int kOverlayZ = 100;
// Dark, like the dialogs' numbers: the sky behind it is light.
constexpr Color3B kHintColour{60, 36, 16};
}  // namespace

Scene* AttractOverlay::createScene(const std::function<void()>& onEnd) {
    Scene* scene = Scene::create();
    GameScene* game = GameScene::create();
    if (game) scene->addChild(game);
    if (AttractOverlay* overlay = create()) {
        // May be null; update then does nothing, but a touch still ends the run.
        overlay->setGame(game);
        overlay->setOnEnd(onEnd);
        scene->addChild(overlay, kOverlayZ);
    }
    return scene;
}

AttractOverlay* AttractOverlay::create() {
    return engine::created(new AttractOverlay());
}

bool AttractOverlay::init() {
    if (!Layer::init()) return false;
    setName("AttractOverlay");
    const Size visible = Stage::getInstance()->getVisibleSize();
    if (Label* hint = Label::createWithBMFont("pandafont.fnt", Language::getInstance()->text(HINT))) {
        hint->setPosition(visible.width / 2, visible.height * kHintY);
        hint->setScale(kHintScale);
        hint->setColor(kHintColour);
        hint->setName("hint");
        addChild(hint);
        // Fades down to 60 and back to 255, so the hint dims without vanishing.
        hint->runAction(RepeatForever::create(
            Sequence::create({FadeTo::create(BLINK, 60), FadeTo::create(BLINK, 255)})));
    }
    return true;
}

void AttractOverlay::onEnter() {
    Layer::onEnter();
    scheduleUpdate();
    touchListener = TouchListener::create();
    touchListener->onTouchBegan = [this](Touch* touch) { return onTouchBegan(touch); };
    TouchDispatcher::getInstance()->addListenerWithSceneGraphPriority(touchListener, this);
}

void AttractOverlay::onExit() {
    Layer::onExit();
    if (touchListener) {
        TouchDispatcher::getInstance()->removeListener(touchListener);
        touchListener = nullptr;
    }
    // True when end came first and its callback is already replacing the scene.
    if (ending) return;
    // A dialog covers the run: the game-over dialog, or the pause the back key asked for. The
    // attract run ends there; the dialog is taken down before anyone can press its buttons.
    ending = true;
    // Copied, because the overlay may be destroyed before the queued function runs.
    std::function<void()> finished = onEnd;
    // Queued, since onExit runs in the middle of a scene change, where popping more scenes would
    // interfere with it.
    Stage::getInstance()->performInFrameThread([finished] {
        Stage* stage = Stage::getInstance();
        if (Scene* dialog = stage->getRunningScene()) TouchDispatcher::getInstance()->removeListenersForNode(dialog, true);
        while (stage->getSceneStack().size() > 1) stage->popScene();
        // One scene is left on the stack by now, ready for the callback to replace.
        if (finished) finished();
    });
}

void AttractOverlay::update(float) {
    if (ending || !game) return;
    if (bot.wantsTap(game)) {
        const Size visible = Stage::getInstance()->getVisibleSize();
        const Vec2 point(visible.width / 2, visible.height / 2);
        Stage* stage = Stage::getInstance();
        // Both halves of the tap are posted in the same frame, and the shared id ties them
        // together.
        stage->postTouch(TouchPhase::Began, RunRecorder::AUTOPILOT_TOUCH_ID, point);
        stage->postTouch(TouchPhase::Ended, RunRecorder::AUTOPILOT_TOUCH_ID, point);
    }
}

bool AttractOverlay::onTouchBegan(Touch* touch) {
    // The bot's own taps go on to the play scene.
    if (touch && touch->getId() == RunRecorder::AUTOPILOT_TOUCH_ID) return false;
    // A player's touch ends here: returning true claims it.
    end();
    return true;
}

void AttractOverlay::end() {
    if (ending) return;
    // Set before the callback, which may replace the scene and so lead into onExit.
    ending = true;
    if (onEnd) onEnd();
}
