#include "game/app/HomeScene.h"

#include "engine/scene/MenuItemSprite.h"
#include "engine/core/Stage.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "game/app/SoundManager.h"
#include "game/app/UI.h"
#include "game/dialogs/HighscoreScene.h"
#include "game/dialogs/OptionScene.h"
#include "game/play/GameScene.h"

using namespace engine;

namespace {

constexpr const char* kClick = "click.mp3";
constexpr float kTitleMusicVolume = 1.0f;
constexpr float kStripY = 10;

}  // namespace

Scene* HomeScene::createScene() {
    Scene* scene = Scene::create();
    if (HomeScene* layer = HomeScene::create()) scene->addChild(layer);
    return scene;
}

HomeScene* HomeScene::create() {
    auto* layer = new HomeScene();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool HomeScene::init() {
    if (!Layer::init()) return false;
    setName("HomeScene");
    const Size visible = Stage::getInstance()->getVisibleSize();
    const float W = visible.width, H = visible.height;

    if (Sprite* poster = Sprite::create("poster.png")) {
        addChild(poster);
        poster->setPosition(W * 0.5f, H * 0.5f);
    }

    Sprite* left = Sprite::createWithSpriteFrameName("menu_left_hud.png");
    left->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    left->setPosition(0, kStripY);
    addChild(left);
    Sprite* right = Sprite::createWithSpriteFrameName("menu_right_hud.png");
    right->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    right->setPosition(W - right->getContentSize().width, kStripY);
    addChild(right);

    MenuItemSprite* play = UI::CreateButtonScaleState("b_play.png", [this](Node*) { onPlay(); });
    play->setName("play");
    play->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    play->setPosition(W - play->getContentSize().width - 5, 35);
    MenuItemSprite* record = UI::CreateButtonScaleState("b_record.png", [this](Node*) { onRecord(); });
    record->setName("record");
    record->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    record->setPosition(128, 25);
    MenuItemSprite* options = UI::CreateButtonScaleState("b_options.png", [this](Node*) { onOptions(); });
    options->setName("options");
    options->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    options->setPosition(32, 27);

    Menu* menu = Menu::create({play, record, options});
    menu->setPosition(0, 0);
    addChild(menu);
    return true;
}

void HomeScene::onEnter() {
    Layer::onEnter();
    SoundManager::sharedSoundManager()->setVolumeMusic(kTitleMusicVolume);
}

void HomeScene::onPlay() {
    SoundManager::sharedSoundManager()->playSound(kClick);
    Stage::getInstance()->replaceScene(GameScene::createScene());
}

void HomeScene::onRecord() {
    SoundManager::sharedSoundManager()->playSound(kClick);
    Stage::getInstance()->pushScene(HighscoreScene::createScene(this));
}

void HomeScene::onOptions() {
    SoundManager::sharedSoundManager()->playSound(kClick);
    Stage::getInstance()->pushScene(OptionScene::createScene(this));
}
