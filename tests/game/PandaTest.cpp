/*
 * Drives the panda through a started run with spawning stopped, so its changes come from taps,
 * passing frames and direct calls on it. The tests cover the body shown in each state, the leap,
 * the bonuses, the fall and the shield. Timing is counted in frames of 1/60 s, and a tap uses up
 * one frame itself, so the counts that follow a tap allow for it. Results are read from the
 * panda's getters, the scene's motion flag and the audio log.
 */
#include <gtest/gtest.h>

#include <vector>

#include "GameTest.h"
#include "engine/core/Stage.h"
#include "game/panda/PandaSprite.h"
#include "game/play/GameScene.h"
#include "game/spawn/SpawnHandler.h"
#include "game/sprites/AnimatedSprite.h"

using namespace engine;

namespace {

class PandaTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // GTEST_SKIP returns from here and the test body is not run, so the null scene and panda
        // are never used.
        if (!assetsAvailable()) GTEST_SKIP() << "built assets missing in " TWINSTALKS_ASSET_DIR;
        scene = startRun();
        panda = scene->getPanda();
        // Nothing spawns, so each test stages exactly what it needs.
        scene->getSpawnHandler()->setState(SpawnHandler::State::Stopped);
    }
    // The count shows that no second body is left visible after a change of state;
    // getVisibleBodyName then tells which one it is.
    int visibleBodies() const {
        int n = 0;
        for (AnimatedSprite* body : {panda->getClimbSprite(), panda->getJumpSprite(), panda->getFallSprite(),
                                     panda->getGhostSprite(), panda->getSavageSprite(), panda->getStormSprite()}) {
            n += body->isVisible() ? 1 : 0;
        }
        return n;
    }

    GameScene* scene = nullptr;
    PandaSprite* panda = nullptr;
};

TEST_F(PandaTest, StartsClimbingTheLeftStalkUnprotected) {
    // The stalks stand at x 72 and x 408, and a climbing panda rests at y 150. Later tests measure
    // from these points.
    EXPECT_EQ(panda->getPosition(), Vec2(72, 150));
    EXPECT_EQ(panda->getState(), PandaSprite::STATE_CLIMB);
    EXPECT_TRUE(panda->isOnLeftStalk());
    EXPECT_FALSE(panda->isShieldOn());
    EXPECT_EQ(panda->getExtraLives(), 1);
    EXPECT_EQ(panda->getShieldCharges(), 0);
    EXPECT_STREQ(panda->getVisibleBodyName(), "climb");
    EXPECT_FALSE(panda->getShieldSprite()->isVisible());
}

TEST_F(PandaTest, EveryStateShowsExactlyOneBody) {
    struct Case { int state; const char* body; bool mirrored; const char* sound; };
    // Eight states share six bodies: 2 and 7 both show the fall, 4 and 5 the jump, and only the
    // mirroring tells each pair apart. A null sound means that entering the state must play no
    // effect.
    const Case cases[] = {
        {0, "ghost", true, "powerup1_on.mp3"}, {1, "savage", true, "powerup2_on.mp3"},
        {2, "fall", true, nullptr},            {3, "climb", false, nullptr},
        {4, "jump", true, "jump.mp3"},         {5, "jump", false, "jump.mp3"},
        {6, "storm", false, "powerup3_on.mp3"}, {7, "fall", false, nullptr},
    };
    for (const Case& c : cases) {
        // One panda goes through all the cases, so the log is emptied to keep an earlier state's
        // sound out of this check.
        audio()->clearLog();
        panda->setState(c.state);
        EXPECT_EQ(visibleBodies(), 1) << c.state;
        EXPECT_STREQ(panda->getVisibleBodyName(), c.body) << c.state;
        // Facing is not checked for the climb and the storm, so their mirrored entries have no
        // effect.
        if (c.state != 3 && c.state != 6) {
            EXPECT_EQ(panda->getVisibleBody()->isFlippedX(), c.mirrored) << c.state;
        }
        if (c.sound) {
            EXPECT_TRUE(playedEffect(c.sound)) << c.state;
        } else {
            // rfind from position 0 can match only at the start of the line, so 0 means that the
            // line records an effect.
            for (const auto& line : audio()->getLog()) EXPECT_NE(line.rfind("playEffect", 0), 0u) << c.state << " " << line;
        }
    }
}

TEST_F(PandaTest, LeapFollowsTheArcAndIgnoresTaps) {
    tap();
    EXPECT_EQ(panda->getState(), PandaSprite::STATE_LEAP_RIGHTWARD);
    EXPECT_TRUE(playedEffect("jump.mp3"));
    runFrames(17);  // 18 frames = 0.3 s, half the leap
    EXPECT_NEAR(panda->getPositionX(), 240, 0.5);
    EXPECT_NEAR(panda->getPositionY(), 200, 0.5);
    tap();  // ignored mid-leap
    // With the ignored tap's own frame this makes 18 + 1 + 17 = 36 frames, or 0.6 s: the whole
    // leap.
    runFrames(17);
    EXPECT_EQ(panda->getPosition(), Vec2(408, 150));
    EXPECT_EQ(panda->getState(), PandaSprite::STATE_CLIMB);
    EXPECT_FALSE(panda->isOnLeftStalk());
    EXPECT_TRUE(panda->getClimbSprite()->isFlippedX());
    tap();
    runFrames(36);
    EXPECT_EQ(panda->getPosition(), Vec2(72, 150));
    EXPECT_TRUE(panda->isOnLeftStalk());
    EXPECT_FALSE(panda->getClimbSprite()->isFlippedX());
}

TEST_F(PandaTest, EachBonusEndsOnItsStalkRecoveringWithFastMotionOff) {
    struct Case { int bonus; bool fromLeft; Vec2 end; bool endsLeft; double seconds; };
    // A bonus taken mid-leap ends on the stalk the leap was heading for. The seconds are an upper
    // limit, not an exact length: 20 gives at most 1200 frames, 13 at most 780.
    const Case cases[] = {
        {0, true, Vec2(408, 150), false, 20}, {0, false, Vec2(72, 150), true, 20},
        {6, true, Vec2(408, 150), false, 20}, {6, false, Vec2(72, 150), true, 20},
        {1, true, Vec2(408, 150), false, 13},
    };
    for (const Case& c : cases) {
        // Each case gets a new run, so the panda must be fetched and spawning stopped again.
        scene = startRun();
        panda = scene->getPanda();
        scene->getSpawnHandler()->setState(SpawnHandler::State::Stopped);
        if (!c.fromLeft) {
            // A first leap carries the panda to the right stalk; 41 frames outlast its 36.
            tap();
            runFrames(40);
        }
        tap();
        runFrames(5);
        // The third kill of a streak arrives mid-leap.
        panda->setBonus(c.bonus);
        scene->setFastMotion(true);
        EXPECT_EQ(panda->getState(), c.bonus);
        bool recovered = false;
        const int frames = static_cast<int>(c.seconds * 60);
        for (int i = 0; i < frames && !recovered; ++i) {
            // Stepping one frame at a time stops on the first climbing frame, while the recovery
            // checked below is still on.
            runFrames(1);
            recovered = panda->getState() == PandaSprite::STATE_CLIMB;
        }
        ASSERT_TRUE(recovered) << "bonus " << c.bonus;
        EXPECT_EQ(panda->getPosition(), c.end) << "bonus " << c.bonus;
        EXPECT_EQ(panda->isOnLeftStalk(), c.endsLeft);
        EXPECT_TRUE(panda->isRecovering());
        EXPECT_FALSE(scene->isFastMotion());
        EXPECT_FALSE(panda->isAfterimageEnabled());
        tap();  // the panda climbs again and can leap
        EXPECT_NE(panda->getState(), PandaSprite::STATE_CLIMB);
    }
}

TEST_F(PandaTest, SavageBreathesFourTimes) {
    tap();
    runFrames(5);
    panda->setBonus(1);
    audio()->clearLog();
    // Six of the leap's 36 frames have passed, so 31 more go just beyond its end, and 60 * 8 adds
    // eight seconds.
    runFrames(31 + 60 * 8);
    int breaths = 0;
    for (const auto& line : audio()->getLog()) breaths += line == "playEffect breath.mp3";
    EXPECT_EQ(breaths, 4);
}

TEST_F(PandaTest, FallPlaysOutThenReportsPhaseOne) {
    std::vector<int> reports;
    panda->setOnGameOver([&](int phase) { reports.push_back(phase); });
    tap();
    runFrames(10);
    const Vec2 hitAt = panda->getPosition();
    panda->fall(PandaSprite::STATE_FALL_LEFT);
    EXPECT_TRUE(playedEffect("gameover.mp3"));
    EXPECT_EQ(panda->getPosition(), hitAt);  // the leap stops where it is
    // 24 steps of 0.12 s, each ending on a frame: a little over 2.88 s.
    runFrames(24 * 8 - 1);
    EXPECT_TRUE(reports.empty());
    runFrames(1);
    EXPECT_EQ(reports, std::vector<int>({1}));
    // Wherever the hit came, the fall ends midway between the stalks, (72 + 408) / 2 = 240, and
    // 100 above the hit.
    EXPECT_NEAR(panda->getPositionX(), 240, 0.01);
    EXPECT_NEAR(panda->getPositionY(), hitAt.y + 100, 0.01);
    tap();
    EXPECT_EQ(panda->getState(), PandaSprite::STATE_FALL_LEFT);
}

TEST_F(PandaTest, ShieldChargesAndLooks) {
    panda->setEnableShield(true);
    EXPECT_TRUE(panda->isShieldOn());
    EXPECT_TRUE(panda->getShieldSprite()->isVisible());
    EXPECT_TRUE(panda->getShieldSprite()->isFlippedX());  // the raised look is mirrored
    panda->setEnableShield(true);
    // The third call adds nothing, as charges stop at two.
    panda->setEnableShield(true);
    EXPECT_EQ(panda->getShieldCharges(), 2);
    // One absorbed hit always brings the shield down: two calls.
    panda->setEnableShield(false);
    EXPECT_TRUE(panda->isShieldOn());
    panda->setEnableShield(false);
    EXPECT_FALSE(panda->isShieldOn());
    EXPECT_FALSE(panda->getShieldSprite()->isVisible());
    EXPECT_EQ(panda->getShieldCharges(), 0);
    // Raised during the savage form: the bonus look, 30 units up.
    panda->setState(PandaSprite::STATE_SAVAGE);
    panda->setEnableShield(true);
    EXPECT_FLOAT_EQ(panda->getShieldSprite()->getPositionY(), 30);
    EXPECT_EQ(panda->isShieldOn(), panda->getShieldCharges() >= 1);
}

TEST_F(PandaTest, BonusEntrySwitchesTrailAndAfterimages) {
    struct Case { int bonus; bool afterimages; };
    for (const Case& c : {Case{0, true}, Case{1, false}, Case{6, false}}) {
        // The trail is asked for first, so that the check below tests setBonus turning it off.
        panda->setEnableParticle(true, c.bonus, 2);
        panda->setBonus(c.bonus);
        EXPECT_FALSE(panda->isTrailEnabled());
        EXPECT_EQ(panda->isAfterimageEnabled(), c.afterimages) << c.bonus;
        // The panda is shared by the cases, so the ghost's afterimages must be cleared before the
        // next one expects none.
        panda->setEnableParticleShadow(false);
    }
}

}  // namespace
