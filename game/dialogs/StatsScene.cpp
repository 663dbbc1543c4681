/*
 * Turns the stored totals into a list of text rows and lays them out as pairs of labels on a
 * board. rows() fixes the order and the number format without touching the scene, and init walks
 * that list downwards from the board's top edge, fitting each name into the room its number
 * leaves. The number labels are also kept by key for getValueLabel. Totals are loaded once in
 * init, so the open dialog does not follow later changes.
 */
#include "game/dialogs/StatsScene.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Stage.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "game/app/Language.h"
#include "game/app/UI.h"

using namespace engine;

Scene* StatsScene::createScene(Node* parent) { return wrapInScene(new StatsScene(), parent); }

// Hours are not wrapped into days: 3725 gives "1:02:05" and 360000 gives "100:00:00". A negative
// time counts as 0.
std::string StatsScene::formatTime(int seconds) {
    seconds = std::max(0, seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}

std::vector<StatsScene::Row> StatsScene::rows(const PlayerStats::Totals& t) {
    auto number = [](int n) { return std::to_string(n); };
    // Summed in a wider type, because counts that each fit an int may not fit one together.
    long long kills = 0;
    for (int n : t.kills) kills += n;
    std::vector<Row> list{
        {"stats.runs", number(t.runs), false},
        {"stats.time", formatTime(t.seconds), false},
        {"stats.total", number(t.totalScore), false},
        {"stats.best", number(t.bestScore), false},
        {"stats.kills", std::to_string(kills), false},
    };
    // Added right after the total, so the indented kinds stand directly under it. The kind's
    // number is both the index into the counts and the source of the text key.
    for (int kind = 0; kind < PlayerStats::KINDS; ++kind)
        list.push_back({std::string("stats.") + PlayerStats::kindName(kind),
                        number(t.kills[static_cast<size_t>(kind)]), true});
    list.push_back({"stats.streak", number(t.longestStreak), false});
    list.push_back({"stats.season", number(t.furthestSeason), false});
    list.push_back({"stats.missions", number(t.missions), false});
    list.push_back({"stats.double", number(t.doubleKills), false});
    list.push_back({"stats.triple", number(t.tripleKills), false});
    return list;
}

// Searches the labels that init managed to create, so a row whose number label failed also gives
// null.
Label* StatsScene::getValueLabel(const std::string& key) const {
    for (const auto& [k, label] : values)
        if (k == key) return label;
    return nullptr;
}

bool StatsScene::init(Node* parent) {
    const Size visible = Stage::getInstance()->getVisibleSize();
    if (!initDialog(DIM_OTHER)) return false;
    setName("StatsScene");
    const float W = visible.width, H = visible.height;

    captureTexture = DialogLayer::createCapture(this, parent);

    Sprite* board = Sprite::createWithSpriteFrameName("dialog_big.png");
    board->setPosition(W / 2, H / 2);
    addChild(board);
    // Read after the board is placed, so L and T are its edges in this layer's coordinates.
    const Rect box = board->getBoundingBox();
    const float L = box.getMinX(), T = box.getMaxY();

    Sprite* heading = Language::sprite("h_stats.png");
    heading->setAnchorPoint(Vec2(0.5f, 1));
    heading->setPosition(W / 2, T - 85);
    addChild(heading);

    Language* language = Language::getInstance();
    float y = T - ROW_TOP;
    for (const Row& row : rows(PlayerStats::load())) {
        // The number is made before the name is laid out, because its width decides how much room
        // the name has.
        Label* value = Label::createWithBMFont(FONT, row.value);
        Label* name = Label::createWithBMFont(FONT, language->text(row.key));
        if (value) {
            value->setColor(Color3B::BLACK);
            value->setScale(TEXT_SCALE);
            // Anchored at the top right, so numbers of different lengths end on the same edge.
            value->setAnchorPoint(Vec2(1, 1));
            value->setPosition(L + RIGHT, y);
            value->setName(row.key);
            addChild(value);
            values.emplace_back(row.key, value);
        }
        if (name) {
            const float left = LEFT + (row.indented ? INDENT : 0);
            // For a plain row with a number 60 wide, the room is 378 - 42 - 14 - 60 = 262. A name
            // 1000 wide would take 320 at the normal scale, so it gets 0.262; one 1500 wide would
            // need about 0.175 and is held at 0.22.
            const float room = RIGHT - left - GAP - (value ? value->getBoundingBox().size.width : 0);
            const float width = name->getContentSize().width;
            const float scale = width * TEXT_SCALE > room && width > 0 ? std::max(MIN_TEXT_SCALE, room / width) : TEXT_SCALE;
            name->setColor(row.indented ? Color3B{90, 60, 30} : Color3B::BLACK);
            name->setScale(scale);
            // The anchor is at the top, so shrinking alone would lift the text's middle. A name 50
            // high at 0.262 instead of 0.32 loses 2.9 in height and is moved down by half of that,
            // 1.45.
            name->setAnchorPoint(Vec2(0, 1));
            // A shrunk name keeps its middle on the row's middle.
            name->setPosition(L + left, y - (TEXT_SCALE - scale) * name->getContentSize().height / 2);
            addChild(name);
        }
        // Steps down even if a label could not be made, so the rows below keep their places.
        y -= ROW_STEP;
    }

    MenuItemSprite* close = UI::CreateButtonScaleState("b_close.png", [](Node*) {
        DialogLayer::click();
        Stage::getInstance()->popScene();
    });
    close->setName("close");
    close->setAnchorPoint(Vec2::ANCHOR_TOP_LEFT);
    close->setPosition(L + 340, T - 5);
    Menu* menu = Menu::create({close});
    menu->setPosition(0, 0);
    addChild(menu);
    return true;
}
