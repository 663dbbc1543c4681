/*
 * Builds a dialog of missions by pairing each hosted achievement with a delivered flag and laying
 * the rows down the board. createScene() makes the layer and wraps it in a scene; init() lets
 * initList() draw the board and heading first, because the row positions are measured from the
 * board rectangle it sets.
 */
#include "host/desktop/AchievementListScene.h"
#include "game/app/Language.h"

#include <cstdio>
#include <string>

#include "engine/core/Store.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/missions/MyAchievement.h"
#include "game/play/GameData.h"

using namespace engine;

namespace {
constexpr float kNumberRight = 85;  // from the board's left edge
constexpr float kPlaqueLeft = 100;
constexpr float kRowTop = 128;  // ten rows: the list starts a little higher than others
}  // namespace

// Missions with an empty identifier are left out, so the mission numbers shown may have gaps.
std::vector<AchievementListScene::Row> AchievementListScene::rows() {
    std::vector<Row> list;
    const Store* store = Store::getInstance();
    for (const auto& [id, record] : GameData::getInstance()->getMyAchievement()->getAchievement()) {
        if (record->getGoogleId().empty()) continue;
        // Delivered means what the hosted list would show: completed and accepted.
        list.push_back(Row{id, record->isUnlocked() && store->getBoolForKey(record->getGoogleId(), false)});
    }
    return list;
}

Scene* AchievementListScene::createScene(Node* parent) {
    Scene* scene = Scene::create();
    if (!scene) return nullptr;
    auto* layer = new AchievementListScene();
    // Until autorelease() is called the layer belongs to this function, so a failed init() is
    // followed by a direct delete.
    if (!layer->init(parent)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    scene->addChild(layer);
    return scene;
}

bool AchievementListScene::init(Node* parent) {
    if (!initList(parent, "AchievementListScene", Language::getInstance()->text("list.achievements"))) return false;
    const float left = board.getMinX();
    const float top = board.getMaxY();
    float y = top - kRowTop;
    for (const Row& row : rows()) {
        const uint8_t opacity = row.delivered ? 255 : LOCKED_OPACITY;
        // The label is one above the id: id 0 shows 1, while its plaque is t_m0.png.
        Node* number = createText(std::to_string(row.missionId + 1), NUMBER_SCALE);
        number->setAnchorPoint(Vec2(1, 1));
        number->setPosition(left + kNumberRight, y);
        number->setOpacity(opacity);
        if (!row.delivered) number->setColor(LOCKED_NUMBER);
        addChild(number);
        char frame[32];
        std::snprintf(frame, sizeof frame, "t_m%d.png", row.missionId);
        if (Sprite* plaque = Language::sprite(frame)) {
            plaque->setAnchorPoint(Vec2::ANCHOR_TOP_LEFT);
            plaque->setScale(PLAQUE_SCALE);
            plaque->setPosition(left + kPlaqueLeft, y);
            plaque->setOpacity(opacity);
            if (!row.delivered) plaque->setColor(LOCKED_TINT);
            addChild(plaque);
        }
        // Moves down even when no plaque was found; the third row lies at top - 128 - 52 = top -
        // 180.
        y -= ROW_STEP;
    }
    return true;
}
