#include "game/spawn/SnakeSprite.h"

#include <string>
#include <vector>

#include "engine/core/Create.h"

namespace {

struct SnakeArt {
    std::vector<std::string> frames;
    float left, top, width, height;
};

// Codes 4 to 7 repeat the art of 0 to 3; the lizards' sequences swing back along their frames.
const SnakeArt& snakeArt(int artSet) {
    static const SnakeArt art[4] = {
        {{"snake_1.png", "snake_2.png", "snake_3.png"}, 0, 20, 150, 20},
        {{"luoi_0.png", "luoi_1.png", "luoi_2.png", "luoi_3.png", "luoi_4.png", "luoi_3.png", "luoi_2.png",
          "luoi_1.png"},
         0, 25, 145, 20},
        {{"luoi_10.png", "luoi_11.png", "luoi_12.png", "luoi_13.png", "luoi_14.png", "luoi_13.png",
          "luoi_12.png", "luoi_11.png"},
         0, 25, 145, 20},
        {{"tacke_0.png", "tacke_1.png", "tacke_2.png", "tacke_3.png", "tacke_0.png"}, 0, 20, 145, 20},
    };
    return art[artSet];
}

EnemySprite::FrameCache gSnakeFrames[4];

}  // namespace

SnakeSprite* SnakeSprite::create(int season) {
    return engine::created(new SnakeSprite(), [&](SnakeSprite* snake) { return snake->init(season); });
}

bool SnakeSprite::init(int season) {
    // Seasons are 0 to 7; anything else shows the first art set rather than reading past it.
    const int artSet = season >= 0 ? season % 4 : 0;
    const SnakeArt& art = snakeArt(artSet);
    EnemySprite::init(KIND_SNAKE, BASE_SCORE, cachedFrames(gSnakeFrames[artSet], art.frames));
    setRectCollision(art.left, art.top, art.width, art.height);
    animate(0.1, true);
    return true;
}
