#pragma once

#include <string>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Label.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"

// The colour layer every dialog is: a translucent black fill over the still picture of the
// scene it was opened over, with the board and buttons on top. Only the fill is translucent:
// the engine multiplies a node's opacity into its children, which would fade the still
// picture under the fill and make the board and buttons see-through, so the dialog hands its
// children the opacity it was given itself. Also what every dialog shares: the still picture,
// the button click and the black numbers.
//
// A dialog does not change once it is made, but for its menus: so the fill and the parts drawn
// before the first menu are drawn into the still picture once (see bakeStillParts), and each
// frame copies that one opaque picture instead of blending the fill and the board over the
// whole screen again. On a 1080-wide phone with the software renderer that is most of a
// dialog frame's cost.
//
// Making that picture (drawing the scene below into it, then the fill, then the still parts)
// is itself three full-screen passes. A dialog opened in a frame that is already a full one
// (the help page, made as a run enters) makes its picture over the frames after it instead,
// one pass a frame (see makePictureOverFrames): meanwhile the screen keeps the picture it
// shows (Stage::keepPicture; the run asks the same for the frame it enters in), so the player
// goes from the title straight to the whole page and never sees a half-made dialog.
class DialogLayer : public engine::ColorLayer {
public:
    static constexpr const char* FONT = "pandafont.fnt";
    static constexpr const char* CLICK = "click.mp3";
    static constexpr uint8_t DIM_RUN = 100;    // over a run: pause and game over
    static constexpr uint8_t DIM_OTHER = 170;  // every other dialog

    void visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform,
               float parentOpacity) override;
    using engine::Node::visit;
    void onEnter() override;
    // Makes the next part of a picture made over frames, at most one a drawn frame.
    void update(float dt) override;

    // A screen-sized texture centred on the visible area, added under `dialog` (z -1); `parent`,
    // when given, is drawn into it once.
    static engine::RenderTexture* createCapture(engine::Node* dialog, engine::Node* parent);
    // Draws `node` into `texture` once, over opaque black (what the screen shows where the
    // scene leaves it empty), so that the picture is opaque and is copied when drawn.
    static void capture(engine::RenderTexture* texture, engine::Node* node);
    // Draws the fill and the still parts (the children drawn before the first one that holds a
    // menu or runs an action) into the still picture, which must already show what lies
    // below; from then on they are not drawn again. Once per capture: a second call bakes
    // nothing more. Nothing is baked where nothing draws (all is then drawn live).
    void bakeStillParts();
    // Captures `node` again into the still picture, baking the still parts anew if they were.
    void captureAgain(engine::Node* node);
    // Makes the next part of a picture being made over frames (see makePictureOverFrames):
    // the capture, then the fill, then the still parts. False once nothing is left to make,
    // also when nothing draws (all is then drawn live, as bakeStillParts leaves it).
    bool makeNextPart();
    // A picture made over frames is not finished yet: the dialog shows nothing of its own.
    bool isMakingPicture() const { return nextPart != Part::None; }
    // The children drawn into the still picture, in drawing order (empty: none).
    const std::vector<engine::Node*>& getBakedParts() const { return baked; }
    static void click();
    // A black "%d" label in the dialogs' font.
    static engine::Label* createNumber(int value, float scale);
    // A caption picture inside a plain node of the picture's size. Widening the node for a
    // number beside the picture must not stretch the picture, as widening a sprite would.
    static engine::Node* createCaption(const std::string& frame);
    // Adds `number` to `caption` at `position` and widens the caption's content size to the
    // number's right edge, so that both centre together.
    static void attachNumber(engine::Node* caption, engine::Label* number, engine::Vec2 position);

    // The home and retry buttons of the pause and game-over dialogs: click, store the best
    // score, leave the run below for the title screen or a new run.
    static void leaveRunForHome();
    static void leaveRunForRetry();

    // A new scene holding `layer` (made with new, not yet initialised) once `layer->init(parent)`
    // succeeds; an empty scene, and the layer gone, when it fails.
    template <typename Dialog>
    static engine::Scene* wrapInScene(Dialog* layer, engine::Node* parent) {
        engine::Scene* scene = engine::Scene::create();
        if (!layer->init(parent)) {
            layer->release();
            return scene;
        }
        layer->bakeStillParts();
        layer->autorelease();
        scene->addChild(layer);
        return scene;
    }

protected:
    DialogLayer() = default;
    // Full screen, black at `dim`.
    bool initDialog(uint8_t dim);
    // Instead of capturing `below` now and baking the still parts in the same frame: the
    // capture, the fill and the still parts are made one a frame once the dialog is on the
    // stage, and until then the screen keeps its picture (where it cannot, the dialog draws
    // the scene `below` belongs to). The still picture must exist (createCapture) and be blank.
    void makePictureOverFrames(engine::Node* below);

private:
    // Nothing in `node` or under it reacts to input or moves.
    static bool isStill(engine::Node* node);
    engine::RenderTexture* stillPicture() const;

    // Draws the fill, then the still parts, into the still picture in one pass; false when
    // nothing drew. Both in one pass is what bakeStillParts does.
    bool bakeIntoPicture(bool fill, bool parts);
    // The children drawn before the first that holds a menu or runs an action.
    std::vector<engine::Node*> stillParts();

    bool fillBaked = false;
    std::vector<engine::Node*> baked;  // not owned: children of this layer

    // A picture made over frames: what is made next, the node captured and the scene it
    // belongs to (drawn meanwhile), and the frame count when the last part was made.
    enum class Part { None, Capture, Fill, StillParts };
    Part nextPart = Part::None;
    engine::RefPtr<engine::Node> below;
    engine::RefPtr<engine::Node> belowScene;
    long lastPartFrame = -1;
};
