/*
 * Moves one particle: it falls, sways sideways along a cosine, spins, and restarts above the
 * screen once it has dropped out below. init(int) draws its random parameters, and update advances
 * them each frame, drawing a new scale and start position at each restart.
 */
#include "game/play/WeatherItem.h"

#include <cmath>

#include "engine/core/Create.h"
#include "engine/core/Random.h"
#include "engine/core/Stage.h"
#include "game/play/GameData.h"

using engine::Random;

namespace {

constexpr double kDegreesToRadians = 0.017453292;

float r() { return static_cast<float>(Random::next()); }

struct ScaleRange {
    float base;
    float spread;
};
// Rows are indexed by kind. Snow with a draw of 0.5 gets 0.3 + 0.4 * 0.5 = 0.5.
constexpr ScaleRange kScale[3] = {{0.25f, 0.35f}, {0.3f, 0.4f}, {0.6f, 0.4f}};

}  // namespace

WeatherItem* WeatherItem::create() {
    return engine::created(new WeatherItem());
}

bool WeatherItem::init() { return Sprite::init(); }

float WeatherItem::drawScale() const {
    // The index is not checked here; both callers test isParticleKind first.
    const ScaleRange& range = kScale[kind];
    return range.base + range.spread * r();
}

bool WeatherItem::init(int k) {
    kind = k;
    const engine::Size visible = engine::Stage::getInstance()->getVisibleSize();
    spawnWidth = static_cast<float>(visible.width * SPAWN_WIDTH_FACTOR);
    visibleHeight = visible.height;
    if (isParticleKind(k)) {
        swingStep = r() + 0.1f;
        swingAmplitude = 2 * r() + 0.1f;
        const float scale = drawScale();
        setScale(scale);
        // Larger particles fall faster: scale 0.5 gives 1 unit per frame, scale 1 gives 2.
        fallStep = 2 * scale;
        // One draw serves twice, as the start x and as the sway's first phase in degrees.
        swingAngle = spawnWidth * r();
        positionY = visibleHeight + RESTART_ABOVE + START_BAND * r();
        spinStep = r() + 0.5f;
    }
    setPosition(swingAngle, positionY);
    return true;
}

void WeatherItem::update(float dt) {
    if (!isParticleKind(kind)) return;
    swingAngle += swingStep;
    positionY -= fallStep + GameData::getInstance()->getSpeedGame() * dt;
    // The cosine is added to the current x as a step: full amplitude to the right at 0 degrees,
    // none at 90, full to the left at 180.
    const float x = getPositionX() + swingAmplitude * static_cast<float>(std::cos(swingAngle * kDegreesToRadians));
    setPosition(x, positionY);
    if (positionY < RESTART_BELOW) {
        const float scale = drawScale();
        setScale(scale);
        fallStep = 2 * scale;
        positionY = visibleHeight + RESTART_ABOVE + RESTART_BAND * r();
        swingAngle = spawnWidth * r();
        setPosition(swingAngle, positionY);
    }
    setRotation(getRotation() + spinStep);
}
