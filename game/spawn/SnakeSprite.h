#pragma once

#include "game/spawn/EnemySprite.h"

// Enemy kind 5: an animated snake on a stalk that scrolls down with the bamboo; its art and
// hit box follow the season.
class SnakeSprite : public EnemySprite {
public:
    static constexpr int BASE_SCORE = 40;

    static SnakeSprite* create(int season);
    virtual bool init(int season);
    void onFree() override {}

protected:
    SnakeSprite() = default;
    using EnemySprite::init;
};
