// A frame's quads under an opaque solid quad over the whole screen (the season flash at its
// height) are not drawn; passes into render targets before it still are, and a cover that does
// not cover (translucent, short of an edge, textured, additive) hides nothing.
#include <gtest/gtest.h>

#include "QuadRecorder.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Texture.h"

using namespace engine;

namespace {

Quad rectangle(float x0, float y0, float x1, float y1, uint8_t alpha) {
    Quad quad;
    const float xs[4] = {x0, x1, x0, x1}, ys[4] = {y0, y0, y1, y1};
    for (int i = 0; i < 4; ++i) quad.corners[i] = {xs[i], ys[i], 0, 0, 255, 255, 255, alpha};
    return quad;
}

}  // namespace

TEST(DrawListCoverTest, QuadsUnderAnOpaqueFullScreenQuadAreLeftOut) {
    const Size screen(480, 853.33f);
    RefPtr<Texture> target = Texture::createRenderTarget(16, 16);
    struct Case {
        const char* name;
        Quad cover;
        BlendMode blend;
        bool textured;
        bool hides;
    };
    const Case cases[] = {
        {"opaque over the whole screen", rectangle(0, 0, 480, 853.33f, 255), BlendMode::Alpha, false, true},
        {"past the screen's edges", rectangle(-10, -10, 490, 900, 255), BlendMode::Alpha, false, true},
        {"translucent", rectangle(0, 0, 480, 853.33f, 254), BlendMode::Alpha, false, false},
        {"short of the top", rectangle(0, 0, 480, 850, 255), BlendMode::Alpha, false, false},
        {"additive", rectangle(0, 0, 480, 853.33f, 255), BlendMode::Additive, false, false},
        {"textured", rectangle(0, 0, 480, 853.33f, 255), BlendMode::Alpha, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawList list;
        list.beginFrame(screen, Color4B{0, 0, 0, 255});
        list.drawQuad(nullptr, rectangle(10, 10, 20, 20, 255), BlendMode::Alpha);  // under it
        list.beginTarget(target.get(), Size(16, 16), true, Color4B{0, 0, 0, 0});
        list.drawQuad(nullptr, rectangle(0, 0, 8, 8, 255), BlendMode::Alpha);  // into the target
        list.endTarget();
        list.drawQuad(c.textured ? target.get() : nullptr, c.cover, c.blend);
        list.drawQuad(nullptr, rectangle(30, 30, 40, 40, 255), BlendMode::Alpha);  // over it
        list.endFrame();
        QuadRecorder recorder;
        list.replay(recorder);
        const std::vector<std::string> events = {"beginFrame", "beginTarget 16x16 clear", "endTarget", "endFrame"};
        EXPECT_EQ(recorder.events, events) << "the target's pass always runs";
        ASSERT_EQ(recorder.quads.size(), c.hides ? 3u : 4u);
        if (c.hides) EXPECT_EQ(recorder.quads.front().quad.corners[1].x, 8) << "the first quad drawn is the target's";
        else EXPECT_EQ(recorder.quads.front().quad.corners[1].x, 20) << "the quad under it is drawn";
        EXPECT_EQ(recorder.quads.back().quad.corners[1].x, 40) << "the quad over it is drawn";
    }
}
