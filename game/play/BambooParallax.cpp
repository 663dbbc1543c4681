#include "game/play/BambooParallax.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Stage.h"
#include "engine/scene/SpriteFrameCache.h"

using engine::Sprite;

BambooParallax* BambooParallax::create(const std::string& frameName, const engine::Vec2& anchor) {
    auto* stalk = new BambooParallax();
    stalk->init(frameName, anchor);
    stalk->autorelease();
    return stalk;
}

int BambooParallax::countFor(float height, float segment) {
    if (segment <= OVERLAP) return 1;  // a missing picture: one empty segment, never a division by 0
    // A segment jumps only once it is wholly off the trailing edge, so the stack must span the
    // screen plus one segment: (count - 1) steps of (segment - overlap) must reach the visible
    // height. Counting by the whole segment height (ceil(H / h) + 1) leaves up to 20 units of sky
    // at the leading edge on an 800-high screen.
    return static_cast<int>(std::ceil(static_cast<double>(height / (segment - OVERLAP))) + 1.0);
}

bool BambooParallax::init(const std::string& frameName, const engine::Vec2& anchorPoint) {
    engine::Node::init();
    anchor = anchorPoint;
    visibleHeight = engine::Stage::getInstance()->getVisibleSize().height;
    segmentHeight = Sprite::createWithSpriteFrameName(frameName)->getContentSize().height;
    velocity = INITIAL_VELOCITY;
    segmentCount = countFor(visibleHeight, segmentHeight);
    for (int i = 0; i < segmentCount; ++i) {
        Sprite* segment = Sprite::createWithSpriteFrameName(frameName);
        addChild(segment);
        segment->setAnchorPoint(anchor);
        segment->setPosition(0, (segmentHeight - OVERLAP) * i);
        segments.emplace_back(segment);
    }
    return true;
}

BambooParallax::~BambooParallax() { segments.clear(); }

void BambooParallax::sortSegments() {
    // A stable insertion sort: a handful of segments, at most one out of place after a jump,
    // and unlike std::stable_sort no temporary buffer on every jump.
    for (size_t i = 1; i < segments.size(); ++i) {
        for (size_t j = i; j > 0 && segments[j]->getPositionY() < segments[j - 1]->getPositionY(); --j) {
            segments[j].swap(segments[j - 1]);
        }
    }
}

void BambooParallax::update(float dt) {
    if (velocity == 0 || segments.empty()) return;
    for (auto& segment : segments) segment->setPositionY(segment->getPositionY() + velocity * dt);
    bool jumped = false;
    Sprite* lowest = segments.front().get();
    Sprite* highest = segments.back().get();
    if (velocity < 0) {
        if (lowest->getBoundingBox().getMaxY() <= 0) {
            lowest->setPositionY(highest->getBoundingBox().getMaxY() - OVERLAP);
            jumped = true;
        }
    } else if (highest->getBoundingBox().getMinY() >= visibleHeight) {
        highest->setPositionY(lowest->getBoundingBox().getMinY() - segmentHeight + OVERLAP);
        jumped = true;
    }
    if (jumped) sortSegments();
}

void BambooParallax::changeTexture(const std::string& frameName) {
    auto* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    visibleHeight = engine::Stage::getInstance()->getVisibleSize().height;
    segmentHeight = Sprite::createWithSpriteFrameName(frameName)->getContentSize().height;
    const int existing = static_cast<int>(segments.size());
    segmentCount = countFor(visibleHeight, segmentHeight);
    for (int i = 0; i < segmentCount; ++i) {
        if (i < existing) {
            if (frame) segments[i]->setSpriteFrame(frame);
        } else {
            Sprite* segment = Sprite::createWithSpriteFrameName(frameName);
            addChild(segment);
            segments.emplace_back(segment);
            segment->setAnchorPoint(anchor);
        }
        segments[i]->setPosition(0, (segmentHeight - OVERLAP) * i);
    }
    for (int i = static_cast<int>(segments.size()) - 1; i >= segmentCount; --i) {
        segments[i]->removeFromParent();
        segments.erase(segments.begin() + i);
    }
    sortSegments();
}
