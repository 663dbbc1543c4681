#include <string>
#include <vector>

#include "DialogTest.h"
#include "engine/core/AffineTransform.h"
#include "engine/render/Renderer.h"
#include "game/app/HomeScene.h"
#include "engine/core/RefPtr.h"
#include "game/dialogs/CreditScene.h"
#include "game/dialogs/GameOverScene.h"
#include "game/dialogs/HelpScene.h"
#include "game/dialogs/HighscoreScene.h"
#include "game/dialogs/OptionScene.h"
#include "game/dialogs/PauseScene.h"
#include "game/play/GameScene.h"

using namespace engine;

namespace {

// Keeps the alpha and texture of every quad drawn, on the screen and into render targets.
class QuadRecorder : public Renderer {
public:
    struct Drawn {
        bool textured;
        uint8_t alpha;
        Color3B color;
        bool intoTarget;
        Texture* texture;
    };
    std::vector<Drawn> quads;
    int clears = 0;  // target passes that began with a clear
    int passes = 0;  // target passes
    int frames = 0;  // frames replayed onto the screen

    void beginFrame(const Size&, const Color4B&) override { ++frames; }
    void drawQuad(Texture* texture, const Quad& quad, BlendMode) override {
        const QuadVertex& v = quad.corners[0];
        quads.push_back({texture != nullptr, v.a, Color3B{v.r, v.g, v.b}, inTarget, texture});
    }
    void endFrame() override {}
    void beginTarget(Texture*, const Size&, bool clear, const Color4B&) override {
        inTarget = true;
        ++passes;
        clears += clear ? 1 : 0;
    }
    void endTarget() override { inTarget = false; }
    int getDrawCallCount() const override { return 0; }
    int getQuadCount() const override { return static_cast<int>(quads.size()); }
    bool isDrawing() const override { return drawing; }
    bool saveScreenshot(const std::string&, std::string*) override { return false; }

    std::vector<Drawn> onScreen() const {
        std::vector<Drawn> shown;
        for (const Drawn& quad : quads)
            if (!quad.intoTarget) shown.push_back(quad);
        return shown;
    }
    static int fills(const std::vector<Drawn>& drawn) {
        int count = 0;
        for (const Drawn& quad : drawn) count += quad.textured ? 0 : 1;
        return count;
    }

    bool drawing = true;

private:
    // True between beginTarget and endTarget. It is a plain flag and not a depth count, so passes
    // are expected one after another, not nested.
    bool inTarget = false;
};

class DialogLayerTest : public DialogTest {
protected:
    // The title on stage, drawn by `recorder`: the screen the dialogs are made over.
    Node* titleDrawnBy(QuadRecorder& recorder) {
        Stage::getInstance()->setRenderer(&recorder);
        show(HomeScene::createScene());
        return topLayer<HomeScene>();
    }
};

struct DialogCase {
    const char* name;
    Scene* (*create)(Node*);
    uint8_t dim;
};
const DialogCase kDialogs[] = {
    {"pause", PauseScene::createScene, 100},      {"game over", GameOverScene::createScene, 100},
    {"options", OptionScene::createScene, 170},   {"help", HelpScene::createScene, 170},
    {"credits", CreditScene::createScene, 170},   {"records", HighscoreScene::createScene, 170},
};

DialogLayer* layerOf(Scene* scene) {
    for (const auto& child : scene->getChildren())
        if (auto* layer = dynamic_cast<DialogLayer*>(child.get())) return layer;
    return nullptr;
}

// What the frames on stage would make of a picture made over frames (the help page), made now.
void finishPicture(DialogLayer* layer) {
    while (layer && layer->makeNextPart()) {
    }
}

// Made over the title: the fill is drawn once, into the still picture, black at the dialog's
// dim; everything textured is opaque; a frame then draws the still picture first and no fill.
TEST_F(DialogLayerTest, OnlyTheBlackFillIsTranslucentAndItIsDrawnOnceIntoTheStillPicture) {
    QuadRecorder recorder;
    Node* title = titleDrawnBy(recorder);
    for (const DialogCase& c : kDialogs) {
        SCOPED_TRACE(c.name);
        recorder.quads.clear();
        RefPtr<Scene> dialog(c.create(title));
        DialogLayer* layer = layerOf(dialog.get());
        ASSERT_NE(layer, nullptr);
        finishPicture(layer);
        EXPECT_FALSE(layer->getBakedParts().empty());
        dialog->visit(recorder, AffineTransform::IDENTITY, 1);
        int fills = 0, textured = 0;
        for (const auto& quad : recorder.quads) {
            if (quad.textured) {
                ++textured;
                EXPECT_EQ(quad.alpha, 255);
            } else {
                ++fills;
                EXPECT_TRUE(quad.intoTarget);
                EXPECT_EQ(quad.alpha, c.dim);
                EXPECT_EQ(quad.color, Color3B::BLACK);
            }
        }
        EXPECT_EQ(fills, 1);
        EXPECT_GT(textured, 3);  // the title, the still picture, the board and more
        const auto shown = recorder.onScreen();
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(QuadRecorder::fills(shown), 0);
        EXPECT_TRUE(shown.front().textured);
    }
}

// The help page holds no menu: a frame of it is the still picture alone. The pause dialog's
// buttons stay live (they change when pressed), drawn over the picture every frame.
TEST_F(DialogLayerTest, AFrameDrawsThePictureAndOnlyWhatCanChange) {
    QuadRecorder recorder;
    Node* title = titleDrawnBy(recorder);

    RefPtr<Scene> help(HelpScene::createScene(title));
    finishPicture(layerOf(help.get()));
    recorder.quads.clear();
    help->visit(recorder, AffineTransform::IDENTITY, 1);
    EXPECT_EQ(recorder.onScreen().size(), 1u);

    RefPtr<Scene> pause(PauseScene::createScene(title));
    DialogLayer* layer = layerOf(pause.get());
    ASSERT_NE(layer, nullptr);
    for (Node* part : layer->getBakedParts()) EXPECT_EQ(findByName(part, "resume"), nullptr);
    recorder.quads.clear();
    pause->visit(recorder, AffineTransform::IDENTITY, 1);
    EXPECT_GE(recorder.onScreen().size(), 4u);  // the picture and the three buttons at least
}

// A new capture (the pause dialog shows the run again after it changed) clears the picture and
// bakes the fill once more: one fill per capture, never two over each other.
TEST_F(DialogLayerTest, CapturingAgainBakesTheFillOncePerCapture) {
    QuadRecorder recorder;
    Node* title = titleDrawnBy(recorder);
    RefPtr<Scene> scene(PauseScene::createScene(title));
    auto* pause = dynamic_cast<PauseScene*>(layerOf(scene.get()));
    ASSERT_NE(pause, nullptr);
    const size_t baked = pause->getBakedParts().size();
    ASSERT_GT(baked, 0u);
    recorder.quads.clear();
    pause->bakeStillParts();  // already baked: draws nothing more
    EXPECT_TRUE(recorder.quads.empty());
    recorder.clears = 0;
    pause->capture(title);
    EXPECT_EQ(recorder.clears, 1);
    EXPECT_EQ(QuadRecorder::fills(recorder.quads), 1);
    EXPECT_EQ(pause->getBakedParts().size(), baked);
}

// Where nothing draws (a headless run without pictures) nothing is baked: the dialog draws
// its fill and every part itself, as it would without a still picture.
TEST_F(DialogLayerTest, NothingIsBakedWhereNothingDraws) {
    QuadRecorder recorder;
    recorder.drawing = false;
    RefPtr<Scene> help(HelpScene::createScene(titleDrawnBy(recorder)));
    DialogLayer* layer = layerOf(help.get());
    ASSERT_NE(layer, nullptr);
    EXPECT_FALSE(layer->makeNextPart()) << "nothing to make over frames where nothing draws";
    EXPECT_FALSE(layer->isMakingPicture());
    EXPECT_TRUE(layer->getBakedParts().empty());
    recorder.quads.clear();
    help->visit(recorder, AffineTransform::IDENTITY, 1);
    EXPECT_EQ(QuadRecorder::fills(recorder.quads), 1);
    EXPECT_GT(recorder.quads.size(), 3u);
}

// The help page is made as a run enters, in a frame that draws the run already: its picture is
// made over the frames after, one pass a frame (the capture, the fill, the still parts), also
// when a frame catches up on several steps. Until it is whole those frames present nothing (the
// screen keeps what lies below); the frame that completes it presents the finished page.
TEST_F(DialogLayerTest, TheHelpPageIsMadeOnePassAFrameAndShownOnlyWhenWhole) {
    for (int stepsPerFrame : {1, 3}) {
        SCOPED_TRACE("steps a frame: " + std::to_string(stepsPerFrame));
        QuadRecorder recorder;
        Node* title = titleDrawnBy(recorder);
        Stage* stage = Stage::getInstance();
        runFrames(2);  // the title is on screen
        RefPtr<Scene> help(HelpScene::createScene(title));
        DialogLayer* layer = layerOf(help.get());
        ASSERT_NE(layer, nullptr);
        EXPECT_TRUE(layer->isMakingPicture());
        EXPECT_EQ(recorder.passes, 0) << "nothing is drawn into the picture in the frame it is made";
        stage->pushScene(help.get());
        int frames = 0, fills = 0;
        while (layer->isMakingPicture() && frames < 10) {
            recorder.quads.clear();
            const int passes = recorder.passes, shown = recorder.frames;
            stage->runFrame(stepsPerFrame * stage->getAnimationInterval());
            ++frames;
            EXPECT_EQ(recorder.passes - passes, 1) << "frame " << frames << ": one pass, no more";
            fills += QuadRecorder::fills(recorder.quads);
            if (layer->isMakingPicture()) {
                EXPECT_FALSE(stage->didPresentLastFrame()) << "frame " << frames << ": presented half made";
                EXPECT_EQ(recorder.frames, shown) << "frame " << frames;
            }
        }
        EXPECT_EQ(frames, 3);
        EXPECT_EQ(fills, 1);
        EXPECT_FALSE(layer->getBakedParts().empty());
        EXPECT_TRUE(stage->didPresentLastFrame()) << "the frame that finished the page shows it";
        EXPECT_EQ(recorder.onScreen().size(), 1u) << "the whole page is the picture";
        stage->popScene();
    }
}

// Closed (or gone) before its picture is whole: no pass more, the screen below comes back.
TEST_F(DialogLayerTest, AHelpPageClosedBeforeItsPictureIsWholeDoesNoHarm) {
    for (int madeFrames : {0, 1, 2}) {
        SCOPED_TRACE("parts made: " + std::to_string(madeFrames));
        QuadRecorder recorder;
        Node* title = titleDrawnBy(recorder);
        Stage* stage = Stage::getInstance();
        runFrames(2);
        stage->pushScene(HelpScene::createScene(title));
        runFrames(madeFrames);
        stage->popScene();  // the last reference: the help page dies here
        const int passes = recorder.passes;
        runFrames(3);
        EXPECT_EQ(recorder.passes, passes);
        EXPECT_EQ(topLayer<HomeScene>(), title);
        recorder.quads.clear();
        stage->getRunningScene()->visit(recorder, AffineTransform::IDENTITY, 1);
        EXPECT_GT(recorder.onScreen().size(), 3u) << "the title draws itself";
    }
}

// Play pressed on the title for the first time: the run enters with its help page over it. The
// screen keeps the title until the page's picture is whole and then shows the page, so the run
// is never seen bare in between. Where the screen cannot keep its picture (the window was
// exposed meanwhile), the run below is drawn instead of nothing.
TEST_F(DialogLayerTest, TheFirstRunGoesFromTheTitleStraightToItsWholeHelpPage) {
    for (bool exposed : {false, true}) {
        SCOPED_TRACE(exposed ? "exposed while the page is made" : "left alone");
        QuadRecorder recorder;
        titleDrawnBy(recorder);
        GameScene::setFirstPlay(true);
        runFrames(2);
        const int titleFrames = recorder.frames;
        ASSERT_TRUE(press("play"));
        Stage* stage = Stage::getInstance();
        // The run is made, then its page, as it enters.
        for (int i = 0; i < 5 && !layerOf(stage->getRunningScene()); ++i) runFrames(1);
        DialogLayer* layer = layerOf(stage->getRunningScene());
        ASSERT_NE(layer, nullptr) << "the help page is up";
        EXPECT_EQ(recorder.frames, titleFrames) << "the title stays up while the run is made";
        int frames = 0;
        while (layer->isMakingPicture() && frames < 10) {
            const int shown = recorder.frames;
            if (exposed && frames == 1) stage->invalidatePicture();
            recorder.quads.clear();
            runFrames(1);
            ++frames;
            if (!layer->isMakingPicture()) break;
            const bool drew = recorder.frames != shown;
            EXPECT_EQ(drew, exposed && frames == 2) << "frame " << frames;
            if (drew) {
                EXPECT_GT(recorder.onScreen().size(), 1u) << "the run below, not an empty frame";
            }
        }
        EXPECT_FALSE(layer->isMakingPicture());
        EXPECT_TRUE(stage->didPresentLastFrame()) << "the finished page is shown";
        EXPECT_EQ(recorder.onScreen().size(), 1u) << "the whole page is its picture";
        stage->popScene();  // back to the run alone, which the next title replaces
        runFrames(1);
    }
}

}  // namespace

