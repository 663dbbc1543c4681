#pragma once

#include "game/spawn/EnemySprite.h"

// Enemy kind 3 (turtle art), and its big variant the kong: climbs down a stalk towards the
// panda, faster than the bamboo scrolls. Its placement is the mirror of the other kinds':
// side 0 puts it on the right stalk (flipped), side 1 on the left one.
class OrangutanSprite : public EnemySprite {
public:
    static constexpr int BASE_SCORE = 40;
    static constexpr int STALK_MARGIN = 30;

    static OrangutanSprite* create();
    static OrangutanSprite* createKong();
    bool init() override;
    bool initKong();

    virtual bool getKong() const { return kong; }
    virtual void setKong(bool isKong) { kong = isKong; }

    void setPositionFollowBottomLeft() override;
    void setPositionFollowBottomRight() override;
    void onFree() override {}

protected:
    OrangutanSprite() = default;
    using EnemySprite::init;

private:
    void initPlacement();

    int leftX = 0;
    int rightX = 0;
    bool kong = false;
};
