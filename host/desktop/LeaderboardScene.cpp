/*
 * Lays out the stored scores as rows of rank, score and date on the shared list board.
 * createScene() wraps the layer in a scene, and init() calls initList() before loading the
 * entries, since the columns are measured from the board it sets.
 */
#include "host/desktop/LeaderboardScene.h"
#include "game/app/Language.h"

#include <string>

#include "engine/scene/Scene.h"
#include "host/desktop/LocalLeaderboard.h"

using namespace engine;

namespace {
constexpr float kRankRight = 70;  // from the board's left edge
constexpr float kScoreLeft = 92;
constexpr float kDateRight = 390;
}  // namespace

Scene* LeaderboardScene::createScene(Node* parent) {
    Scene* scene = Scene::create();
    if (!scene) return nullptr;
    auto* layer = new LeaderboardScene();
    if (!layer->init(parent)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    scene->addChild(layer);
    return scene;
}

bool LeaderboardScene::init(Node* parent) {
    if (!initList(parent, "LeaderboardScene", Language::getInstance()->text("list.leaderboard"))) return false;
    const float left = board.getMinX();
    const float top = board.getMaxY();
    const std::vector<LocalLeaderboard::Entry> entries = LocalLeaderboard::load();
    // An empty list is still a valid dialog: it shows one centred message and init() succeeds.
    if (entries.empty()) {
        Node* none = createText(Language::getInstance()->text("list.empty"), TEXT_SCALE);
        none->setAnchorPoint(Vec2(0.5f, 1));
        none->setPosition(board.getMidX(), top - ROW_TOP);
        addChild(none);
        return true;
    }
    for (size_t rank = 0; rank < entries.size(); ++rank) {
        // Rank 0 sits 150 below the board's top and rank 2 at 150 + 2 * 38 = 226.
        const float y = top - ROW_TOP - ROW_STEP * static_cast<float>(rank);
        Node* number = createText(std::to_string(rank + 1) + ".", TEXT_SCALE);
        number->setAnchorPoint(Vec2(1, 1));
        number->setPosition(left + kRankRight, y);
        addChild(number);
        Node* score = createText(std::to_string(entries[rank].score), TEXT_SCALE);
        score->setName("score");
        score->setAnchorPoint(Vec2::ANCHOR_TOP_LEFT);
        score->setPosition(left + kScoreLeft, y);
        addChild(score);
        // An entry whose date is 0 gives an empty text here, so its row shows rank and score only.
        Node* date = createText(LocalLeaderboard::formatDate(entries[rank].date), TEXT_SCALE);
        date->setAnchorPoint(Vec2(1, 1));
        date->setPosition(left + kDateRight, y);
        addChild(date);
    }
    return true;
}
