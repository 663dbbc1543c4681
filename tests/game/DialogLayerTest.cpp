/*
 * Draws each dialog into a recording renderer instead of a window and checks the opacity of what
 * it drew. QuadRecorder sorts quads by whether they have a texture: untextured ones are the dark
 * fill, textured ones the pictures. Each dialog is created over the title and visited directly,
 * without being put on the stage, so the recorder holds the quads of that dialog alone.
 */
#include <string>
#include <vector>

#include "DialogTest.h"
#include "engine/core/AffineTransform.h"
#include "engine/render/Renderer.h"
#include "game/app/HomeScene.h"
#include "game/dialogs/CreditScene.h"
#include "game/dialogs/GameOverScene.h"
#include "game/dialogs/HelpScene.h"
#include "game/dialogs/HighscoreScene.h"
#include "game/dialogs/OptionScene.h"
#include "game/dialogs/PauseScene.h"

using namespace engine;

namespace {

// Keeps the alpha and texture of every quad drawn on screen; render-target passes are ignored.
class QuadRecorder : public Renderer {
public:
    struct Drawn {
        bool textured;
        uint8_t alpha;
        Color3B color;
    };
    std::vector<Drawn> quads;

    void beginFrame(const Size&, const Color4B&) override {}
    void drawQuad(Texture* texture, const Quad& quad, BlendMode) override {
        if (inTarget) return;
        // One corner stands for the whole quad, which is enough for quads of a single colour and
        // alpha.
        const QuadVertex& v = quad.corners[0];
        quads.push_back({texture != nullptr, v.a, Color3B{v.r, v.g, v.b}});
    }
    void endFrame() override {}
    void beginTarget(Texture*, const Size&, bool, const Color4B&) override { inTarget = true; }
    void endTarget() override { inTarget = false; }
    int getDrawCallCount() const override { return 0; }
    int getQuadCount() const override { return static_cast<int>(quads.size()); }
    bool isDrawing() const override { return true; }
    bool saveScreenshot(const std::string&, std::string*) override { return false; }

private:
    // True between beginTarget and endTarget. It is a plain flag and not a depth count, so passes
    // are expected one after another, not nested.
    bool inTarget = false;
};

class DialogLayerTest : public DialogTest {};

TEST_F(DialogLayerTest, OnlyTheBlackFillIsTranslucentTheStillPictureAndBoardAreOpaque) {
    struct Case {
        const char* name;
        // The node is the one the dialog opens over. The title serves for all six here, even for
        // the dialogs that belong to a run, as only the drawing is checked.
        Scene* (*create)(Node*);
        uint8_t dim;
    };
    const Case cases[] = {
        {"pause", PauseScene::createScene, 100},      {"game over", GameOverScene::createScene, 100},
        {"options", OptionScene::createScene, 170},   {"help", HelpScene::createScene, 170},
        {"credits", CreditScene::createScene, 170},   {"records", HighscoreScene::createScene, 170},
    };
    QuadRecorder recorder;
    // Set before the title and the dialogs are made, so that drawing done through the stage also
    // reaches the recorder.
    Stage::getInstance()->setRenderer(&recorder);
    show(HomeScene::createScene());
    Node* title = topLayer<HomeScene>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Nothing else is shown to own the scene, since it never enters the stage; this reference
        // keeps it alive through the visit and lets it go after each case.
        RefPtr<Scene> dialog(c.create(title));
        // Cleared after creation, so quads drawn while building the dialog don't count.
        recorder.quads.clear();
        dialog->visit(recorder, AffineTransform::IDENTITY, 1);
        int fills = 0;
        int textured = 0;
        for (const auto& quad : recorder.quads) {
            if (quad.textured) {
                ++textured;
                EXPECT_EQ(quad.alpha, 255);
            } else {
                ++fills;
                EXPECT_EQ(quad.alpha, c.dim);
                EXPECT_EQ(quad.color, Color3B::BLACK);
            }
        }
        // A second fill would darken the scene behind: one of alpha 100 covers about 39 percent,
        // two would cover about 63.
        EXPECT_EQ(fills, 1);
        EXPECT_GT(textured, 3);  // the still picture, the board and more
    }
}

}  // namespace
