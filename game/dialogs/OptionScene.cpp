/*
 * Builds the options dialog and acts on its buttons. init captures the scene below, places the
 * board, the lettering and the buttons from the board's corner, and sets both switches from
 * SoundManager. A switch handler changes the setting first and then the picture. Credits and
 * language both replace the dialog: they pop it and push a new scene made over the same homeScene,
 * so that pointer must stay valid while the dialog is open.
 */
#include "game/dialogs/OptionScene.h"

#include "engine/scene/MenuItemSprite.h"
#include "engine/core/Stage.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/app/Language.h"
#include "game/app/JNIConnector.h"
#include "game/app/SoundManager.h"
#include "game/app/UI.h"
#include "game/dialogs/CreditScene.h"

using namespace engine;

namespace {

const Vec2 kAnchorTopLeft{0, 1};
const Vec2 kAnchorMiddleTop{0.5f, 1};

}  // namespace

Scene* OptionScene::createScene(Node* parent) { return wrapInScene(new OptionScene(), parent); }

bool OptionScene::init(Node* parent) {
    const Size visible = Stage::getInstance()->getVisibleSize();
    if (!initDialog(DIM_OTHER)) return false;
    setName("OptionScene");
    const float W = visible.width, H = visible.height;

    captureTexture = DialogLayer::createCapture(this, nullptr);
    setHomeScene(parent);
    DialogLayer::capture(captureTexture, parent);

    Sprite* board = Sprite::createWithSpriteFrameName("dialog.png");
    board->setPosition(W / 2, H / 2);
    addChild(board);
    const Rect box = board->getBoundingBox();
    const float L = box.getMinX(), T = box.getMaxY();

    auto place = [this](Node* node, Vec2 anchor, Vec2 position) {
        node->setAnchorPoint(anchor);
        node->setPosition(position);
        // Menu items are only positioned here, since Menu::create below takes them as its own
        // children; everything else becomes a child of the dialog at once.
        if (!dynamic_cast<MenuItem*>(node)) addChild(node);
    };
    const std::string heading = Language::getInstance()->frame("h_option.png");
    // "<code>/h_option.png" is lettered in <code> (the language before while the new one's
    // sheet is on its way), "h_option.png" in English.
    const size_t slash = heading.find('/');
    lettering = slash == std::string::npos ? std::string(Language::ENGLISH) : heading.substr(0, slash);
    place(Sprite::createWithSpriteFrameName(heading), kAnchorMiddleTop, Vec2(W / 2, T - 85));
    place(Language::sprite("t_music.png"), kAnchorTopLeft, Vec2(L + 109, T - 220));
    place(Language::sprite("t_sound.png"), kAnchorTopLeft, Vec2(L + 107, T - 175));

    MenuItemSprite* credit = UI::CreateButtonScaleState("b_credit.png", [this](Node*) { onCredit(); });
    credit->setName("credit");
    place(credit, kAnchorTopLeft, Vec2(L + 95, T - 272));
    MenuItemSprite* rate = UI::CreateButtonScaleState("b_rate.png", [](Node*) {
        DialogLayer::click();
        JNIConnector::getInstance()->rateUs();
    });
    rate->setName("rate");
    place(rate, kAnchorTopLeft, Vec2(L + 260, T - 272));
    MenuItemSprite* likeUs = UI::CreateButtonScaleState("b_likeus.png", [](Node*) {
        DialogLayer::click();
        JNIConnector::getInstance()->likeUs();
    });
    likeUs->setName("likeus");
    place(likeUs, kAnchorTopLeft, Vec2(L + 95, T - 340));
    // Shows the language in its own name; a tap moves on to the next one.
    MenuItemSprite* language = UI::CreateButtonScaleState("b_language.png", [this](Node*) { onLanguage(); });
    language->setName("language");
    place(language, kAnchorTopLeft, Vec2(L + 260, T - 340));
    MenuItemSprite* close = UI::CreateButtonScaleState("b_close.png", [this](Node*) { onClose(); });
    close->setName("close");
    place(close, kAnchorTopLeft, Vec2(L + 365, T - 50));
    soundSwitch = UI::CreateButtonScaleState(FRAME_ON, [this](Node* item) {
        onSound(static_cast<MenuItemSprite*>(item));
    });
    soundSwitch->setName("sound");
    place(soundSwitch, kAnchorTopLeft, Vec2(L + 268, T - 169));
    musicSwitch = UI::CreateButtonScaleState(FRAME_ON, [this](Node* item) {
        onMusic(static_cast<MenuItemSprite*>(item));
    });
    musicSwitch->setName("music");
    place(musicSwitch, kAnchorTopLeft, Vec2(L + 268, T - 214));

    SoundManager* sound = SoundManager::sharedSoundManager();
    // Both switches were made with the on picture, so only a setting that is off needs a change
    // here.
    if (!sound->getSoundEnable()) showSwitch(soundSwitch, false);
    if (!sound->getMusicEnable()) showSwitch(musicSwitch, false);

    Menu* menu = Menu::create({credit, rate, likeUs, language, close, soundSwitch, musicSwitch});
    // With the menu at the origin, the item positions worked out above in the dialog's coordinates
    // hold unchanged.
    menu->setPosition(0, 0);
    // Added after the board, heading and captions, so these count as still parts and are baked,
    // while the buttons stay live.
    addChild(menu);
    return true;
}

void OptionScene::showSwitch(MenuItemSprite* item, bool on) {
    const std::string frame = Language::getInstance()->frame(on ? FRAME_ON : FRAME_OFF);
    // Both pictures change, or the switch would show the old state while pressed and showsOn would
    // answer false.
    for (Node* image : {item->getNormalImage(), item->getSelectedImage()}) {
        if (auto* sprite = dynamic_cast<Sprite*>(image)) sprite->setSpriteFrame(frame);
    }
}

bool OptionScene::showsOn(const MenuItemSprite* item) {
    if (!item) return false;
    // Frames are compared by pointer, so the cache must hand out the same object the sprites were
    // given. A frame missing from the cache gives false.
    SpriteFrame* on = SpriteFrameCache::getInstance()->getSpriteFrameByName(Language::getInstance()->frame(FRAME_ON));
    auto shows = [on](Node* image) {
        auto* sprite = dynamic_cast<Sprite*>(image);
        return sprite && on && sprite->getSpriteFrame() == on;
    };
    return shows(item->getNormalImage()) && shows(item->getSelectedImage());
}

void OptionScene::onCredit() {
    DialogLayer::click();
    Stage* stage = Stage::getInstance();
    // The credits replace this dialog over the same title screen, so closing them goes home.
    Node* home = homeScene;
    // homeScene is copied before the pop because popping can free this dialog; from here on no
    // member may be read.
    stage->popScene();
    stage->pushScene(CreditScene::createScene(home));
}

void OptionScene::onLanguage() {
    DialogLayer::click();
    // The language changes before the remake, since init asks for each lettered frame in the
    // language current at that moment.
    Language::getInstance()->chooseNext();
    remake();
}

void OptionScene::remake() {
    Stage* stage = Stage::getInstance();
    Node* home = homeScene;
    stage->popScene();
    // A whole new dialog is made because the old lettering is already drawn into the still
    // picture; the new init reads the switch states from SoundManager again.
    stage->pushScene(OptionScene::createScene(home));
}

void OptionScene::onClose() {
    DialogLayer::click();
    Stage::getInstance()->popScene();
}

void OptionScene::onSound(MenuItemSprite* item) {
    DialogLayer::click();
    SoundManager* sound = SoundManager::sharedSoundManager();
    // The new state comes from the setting, not the picture: with sound enabled, on becomes false
    // and the switch shows b_off.png.
    const bool on = !sound->getSoundEnable();
    sound->setSoundEnable(on);
    showSwitch(item, on);
}

void OptionScene::onMusic(MenuItemSprite* item) {
    DialogLayer::click();
    SoundManager* sound = SoundManager::sharedSoundManager();
    const bool on = !sound->getMusicEnable();
    sound->setMusicEnable(on);
    showSwitch(item, on);
}
