#pragma once

#include "game/spawn/EnemySprite.h"

// Enemy kind 4: a still picture on a stalk that scrolls down with the bamboo; its art and hit
// box follow the season.
class EggSprite : public EnemySprite {
public:
    static constexpr int BASE_SCORE = 40;

    static EggSprite* create(int season);
    virtual bool init(int season);
    void onFree() override {}

protected:
    EggSprite() = default;
    using EnemySprite::init;
};
