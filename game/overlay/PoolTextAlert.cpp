/*
 * Builds score pop-ups as nodes that animate and remove themselves. obtain either makes a rimmed
 * number with pointsLabel, or takes a banner sprite and hangs such a number under it, then shifts
 * the result in from the right edge and starts the grow, rise and fade. For the two banner kinds
 * the number comes from GameData rather than from the caller, and fetching it changes the run's
 * score.
 */
#include "game/overlay/PoolTextAlert.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/core/Stage.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/app/Language.h"
#include "game/play/GameData.h"

using namespace engine;

namespace {

PoolTextAlert* gInstance = nullptr;

constexpr const char* kFont = "pandafont.fnt";
constexpr float kStartScale = 0.1f;
constexpr float kGrow = 0.5f;
constexpr float kRise = 0.5f;
constexpr float kRiseBy = 20;
constexpr float kBannerAbove = 80;
constexpr float kEdgeMargin = 10;

// Bright lettering in a dark rim, legible over sky, stalks and foliage alike.
constexpr Color3B kPointsFill{255, 232, 92};
constexpr Color3B kPointsRim{59, 32, 10};
constexpr float kRimWidth = 2.5f;

Node* pointsLabel(int points) {
    // Long enough for any int: the longest text, a plus sign, a minus sign and ten digits, takes
    // 12 characters and a terminator.
    char text[16];
    std::snprintf(text, sizeof text, "+%d", points);
    Label* fill = Label::createWithBMFont(kFont, text, TextHAlignment::Left);
    if (!fill) return nullptr;
    Node* popUp = Node::create();
    const Size size = fill->getContentSize();
    // A plain node takes no size from its children; clampToRightEdge later reads this width, and
    // the middle anchor is worked out from it.
    popUp->setContentSize(size);
    popUp->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    const Vec2 centre(size.width / 2, size.height / 2);
    // The rim: the same text eight times around the fill.
    for (int i = 0; i < 8; ++i) {
        const float angle = static_cast<float>(i) * 3.14159265f / 4;
        Label* rim = Label::createWithBMFont(kFont, text, TextHAlignment::Left);
        if (!rim) continue;
        rim->setColor(kPointsRim);
        rim->setPosition(centre + Vec2(kRimWidth * std::cos(angle), kRimWidth * std::sin(angle)));
        popUp->addChild(rim);
    }
    fill->setColor(kPointsFill);
    fill->setPosition(centre);
    // Added after the rim copies so that it draws on top of them.
    popUp->addChild(fill);
    return popUp;
}

// Keeps the right half of a pop-up `width` wide on the screen; the other edges are left alone.
Vec2 clampToRightEdge(float x, float y, float width) {
    const float W = Stage::getInstance()->getVisibleSize().width;
    const float half = width * 0.5f;
    // On a screen 480 wide, a pop-up 60 wide at x = 470 would end at 500 and moves to 480 - 30 -
    // 10 = 440; at x = 450 it just fits and stays.
    if (x + half > W) return Vec2(W - half - kEdgeMargin, y);
    return Vec2(x, y);
}

void popUp(Node* node) {
    node->setScale(kStartScale);
    // Half a second of growth and half a second of rising with the fade add up to LIFE. The
    // removal comes last, so the live count drops when the pop-up ends.
    node->runAction(Sequence::create({
        ScaleTo::create(kGrow, 1.0f),
        Spawn::create({FadeOut::create(kRise), MoveBy::create(kRise, Vec2(0, kRiseBy))}),
        RemoveSelf::create(),
    }));
}

}  // namespace

PoolTextAlert* PoolTextAlert::newInstance(Node* parent) {
    gInstance = new PoolTextAlert(parent);
    return gInstance;
}

PoolTextAlert* PoolTextAlert::getInstance() { return gInstance; }

void PoolTextAlert::deleteInstance() {
    delete gInstance;
    gInstance = nullptr;
}

// The two kill kinds ignore `points`.
void PoolTextAlert::obtain(int points, float x, float y, int kind) {
    if (kind == KIND_POINTS) {
        Node* label = pointsLabel(points);
        if (!label || !parent) return;
        parent->addChild(label);
        label->setPosition(clampToRightEdge(x, y, label->getContentSize().width));
        popUp(label);
        return;
    }
    if (kind != KIND_DOUBLE_KILL && kind != KIND_TRIPLE_KILL) return;
    const bool isDouble = kind == KIND_DOUBLE_KILL;
    Sprite* banner = Language::sprite(isDouble ? "double_kills.png" : "triple_kills.png");
    // Asking for the bonus credits it; it must happen once, whether or not anything is drawn.
    GameData* data = GameData::getInstance();
    const int bonus = isDouble ? data->getScoreDoubleKill() : data->getScoreTripleKill();
    const Size size = banner->getContentSize();
    if (Node* label = pointsLabel(bonus)) {
        // Hangs centred under the banner's bottom edge.
        label->setPosition(size.width * 0.5f, -label->getContentSize().height * 0.5f);
        banner->addChild(label);
    }
    banner->setPosition(clampToRightEdge(x, y + kBannerAbove, size.width));
    popUp(banner);
    if (parent) parent->addChild(banner);
}

void PoolTextAlert::free(Sprite* sprite) {
    if (sprite) sprite->removeFromParent();
}

size_t PoolTextAlert::getLiveCount() const { return parent ? parent->getChildrenCount() : 0; }
