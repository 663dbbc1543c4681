#pragma once

#include "engine/scene/Sprite.h"

// One falling petal, snowflake or leaf. It belongs to no parent: the weather moves it and draws
// it into its own surface every frame. Its sway, spin and own fall are steps per frame; only
// the world's scroll follows the frame time.
class WeatherItem : public engine::Sprite {
public:
    static constexpr int FLOWER = 0;
    static constexpr int SNOW = 1;
    static constexpr int LEAF = 2;
    // Particles start again once they have fallen this far below the screen...
    static constexpr float RESTART_BELOW = -50;
    // ...in a band this far above the screen top, this tall.
    static constexpr float RESTART_ABOVE = 50;
    static constexpr float RESTART_BAND = 20;
    // The first particles of a weather are spread over a taller band.
    static constexpr float START_BAND = 650;
    static constexpr double SPAWN_WIDTH_FACTOR = 1.9;

    static WeatherItem* create();
    bool init() override;
    // Draws the particle's parameters for `kind`; always true.
    bool init(int kind);
    void update(float dt) override;

    int getKind() const { return kind; }
    void setKind(int value) { kind = value; }
    float getSwingStep() const { return swingStep; }
    float getFallStep() const { return fallStep; }
    float getSwingAmplitude() const { return swingAmplitude; }
    float getSwingAngle() const { return swingAngle; }
    float getSpinStep() const { return spinStep; }
    float getSpawnWidth() const { return spawnWidth; }
    float getVisibleHeight() const { return visibleHeight; }

protected:
    WeatherItem() = default;

private:
    static bool isParticleKind(int k) { return k >= FLOWER && k <= LEAF; }
    // A fresh random scale for the particle's kind.
    float drawScale() const;

    float swingStep = 0;
    float fallStep = 0;
    float swingAmplitude = 0;
    float swingAngle = 0;
    float positionY = 0;
    float spinStep = 0;
    int kind = -1;
    float visibleHeight = 0;
    float spawnWidth = 0;
};
