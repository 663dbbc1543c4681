// The dialog boards are big enough for what the dialogs place on them: every picture, button
// and number lands inside its board and on a spot of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "AssetSet.h"
#include "RgbaImage.h"
#include "engine/core/FileUtils.h"
#include "engine/scene/BitmapFont.h"

namespace {

// Boxes in the board's own space: origin at its bottom-left corner, y up. The box is the
// element's content size (what the game positions); `drawn` is the part of it with pixels.
struct Box {
    std::string what;
    float minX, minY, maxX, maxY;
    engine::Rect drawn;
    float width() const { return maxX - minX; }
    float height() const { return maxY - minY; }
};

bool overlaps(const engine::Rect& a, const engine::Rect& b) {
    return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
           b.getMinY() < a.getMaxY();
}

// The drawn part of a picture: the box around its pixels that are not fully transparent.
engine::Rect drawnBounds(const RgbaImage& image) {
    int x0 = image.width, y0 = image.height, x1 = -1, y1 = -1;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.alpha(x, y) > 0) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    if (x1 < 0) return {};
    return engine::Rect(static_cast<float>(x0), static_cast<float>(image.height - 1 - y1),
                        static_cast<float>(x1 - x0 + 1), static_cast<float>(y1 - y0 + 1));
}

// What the dialogs place, sized from the built assets.
class BoardLayout {
public:
    explicit BoardLayout(const std::string& board) {
        engine::SpriteFrame* frame = AssetSet::get().frame(board);
        if (frame) size = frame->getOriginalSize();
        engine::FileUtils::getInstance()->setSearchPaths({TWINSTALKS_ASSET_DIR});
        font = engine::BitmapFont::getOrLoad("pandafont.fnt");
    }

    engine::Size size;
    engine::BitmapFont* font = nullptr;
    std::vector<Box> boxes;
    std::vector<std::string> missing;

    float left() const { return 0; }
    float top() const { return size.height; }
    float bottom() const { return 0; }
    float midX() const { return size.width / 2; }
    float midY() const { return size.height / 2; }

    engine::Size frameSize(const std::string& name) {
        engine::SpriteFrame* frame = AssetSet::get().frame(name);
        if (!frame) missing.push_back(name);
        return frame ? frame->getOriginalSize() : engine::Size();
    }
    // A bitmap-font label's unscaled size (advances along one line, the font's line height).
    engine::Size textSize(const std::string& text) {
        if (!font) {
            missing.push_back("pandafont.fnt");
            return {};
        }
        float width = 0;
        for (char c : text)
            if (const engine::BitmapFont::Glyph* glyph =
                    font->getGlyph(static_cast<unsigned char>(c)))
                width += glyph->xAdvance;
        return {width, font->getLineHeight()};
    }
    // A label of `text` at `scale`, its anchor at (x, y); drawn where its glyphs are.
    Box text(const std::string& what, const std::string& text, float scale, float x, float y,
             float anchorX, float anchorY) {
        engine::Size size = textSize(text);
        float minX = size.width, minY = size.height, maxX = 0, maxY = 0, penX = 0;
        for (char c : text) {
            const engine::BitmapFont::Glyph* glyph =
                font ? font->getGlyph(static_cast<unsigned char>(c)) : nullptr;
            if (!glyph) continue;
            float w = glyph->rect.size.width, h = glyph->rect.size.height;
            if (w > 0 && h > 0) {
                float left = penX + glyph->xOffset, bottom = size.height - glyph->yOffset - h;
                minX = std::min(minX, left), maxX = std::max(maxX, left + w);
                minY = std::min(minY, bottom), maxY = std::max(maxY, bottom + h);
            }
            penX += glyph->xAdvance;
        }
        engine::Rect drawn = maxX > minX
                                 ? engine::Rect(minX * scale, minY * scale, (maxX - minX) * scale,
                                                (maxY - minY) * scale)
                                 : engine::Rect();
        return place(what, size * scale, x, y, anchorX, anchorY, drawn);
    }
    // Places something of size `s` (already scaled) with its anchor point at (x, y); `drawn`
    // is relative to its bottom-left corner, the whole box when left empty.
    Box place(const std::string& what, engine::Size s, float x, float y, float anchorX,
              float anchorY, engine::Rect drawn = {}) {
        Box box{what, x - anchorX * s.width, y - anchorY * s.height, 0, 0, {}};
        box.maxX = box.minX + s.width;
        box.maxY = box.minY + s.height;
        if (drawn.size.width <= 0) drawn = engine::Rect(0, 0, s.width, s.height);
        box.drawn = engine::Rect(box.minX + drawn.origin.x, box.minY + drawn.origin.y,
                                 drawn.size.width, drawn.size.height);
        boxes.push_back(box);
        return box;
    }
    Box frame(const std::string& name, float x, float y, float anchorX = 0.5f, float anchorY = 0.5f,
              float scale = 1) {
        engine::SpriteFrame* sprite = AssetSet::get().frame(name);
        engine::Rect drawn;
        if (sprite) {
            engine::Rect trimmed = sprite->getTrimmedRectInCanvas();
            drawn = engine::Rect(trimmed.origin * scale, trimmed.size * scale);
        }
        return place(name, frameSize(name) * scale, x, y, anchorX, anchorY, drawn);
    }
    Box image(const std::string& file, float x, float y, float anchorX, float anchorY) {
        std::optional<RgbaImage> picture = RgbaImage::read(AssetSet::assetPath(file));
        if (!picture) missing.push_back(file);
        engine::Size s = picture ? engine::Size(static_cast<float>(picture->width),
                                                static_cast<float>(picture->height))
                                 : engine::Size();
        return place(file, s, x, y, anchorX, anchorY,
                     picture ? drawnBounds(*picture) : engine::Rect());
    }
    // A caption widened to take its number, which sits `gap` right of the picture.
    Box captionWithNumber(const std::string& name, const std::string& number, float scale,
                          float gap, float x, float y, float anchorX, float anchorY) {
        engine::Size caption = frameSize(name);
        engine::Size widened(caption.width + gap + textSize(number).width * scale, caption.height);
        return place(name + " " + number, widened, x, y, anchorX, anchorY);
    }
};

// The widest texts the dialogs print: mission number 30, the longest progress of a points
// mission, a six-figure score.
const std::string kMissionNumber = "30";
const std::string kProgress = "26999/27000";
const std::string kScore = "999999";
constexpr int kMissionCount = 30;

void missionPictures(BoardLayout& layout, float x, float y, float anchorY, float maxWidth) {
    for (int id = 0; id < kMissionCount; ++id) {
        std::string name = "t_m" + std::to_string(id) + ".png";
        float width = layout.frameSize(name).width;
        float scale = width > maxWidth ? maxWidth / width : 1;
        layout.frame(name, x, y, 0.5f, anchorY, scale);
    }
}

BoardLayout pauseDialog() {
    BoardLayout d("dialog.png");
    float mx = d.midX(), my = d.midY();
    d.image("l_pause.png", mx, my + 110, 0.5f, 0.5f);
    d.frame("b_resume.png", mx, my - 85);
    d.frame("b_home.png", mx - 70, my - 135);
    d.frame("b_retry.png", mx + 70, my - 135);
    d.captionWithNumber("t_mission.png", kMissionNumber, 0.55f, 10, mx, my + 30, 0.5f, 0.5f);
    missionPictures(d, mx, my - 5, 0.5f, 300);
    d.text("progress", kProgress, 0.45f, mx, my - 40, 0.5f, 0.5f);
    return d;
}

BoardLayout gameOverDialog() {
    BoardLayout d("dialog.png");
    float mx = d.midX(), my = d.midY();
    Box decoration = d.image("l_pause.png", mx, my + 130, 0.5f, 0.5f);
    Box heading = d.frame("h_gameover.png", mx, decoration.minY, 0.5f, 1);
    Box home = d.frame("b_home.png", mx - 70, my - 135);
    Box retry = d.frame("b_retry.png", mx + 70, my - 135);
    float rowX = home.minX + 10, valueX = retry.maxX - 10;
    float scoreY = (heading.minY + home.maxY) / 2;
    const std::pair<const char*, float> rows[] = {
        {"t_kill.png", scoreY + 40}, {"t_score.png", scoreY}, {"t_best.png", scoreY - 40}};
    for (const auto& [caption, y] : rows) {
        Box label = d.frame(caption, rowX, y, 0, 0.5f);
        Box value = d.text(std::string(caption) + " value", kScore, 0.45f, valueX, y + 7, 1, 0.5f);
        // A caption and its number share a row: they may not run into each other.
        EXPECT_LE(label.drawn.getMaxX(), value.drawn.getMinX())
            << caption << " runs into its number";
        d.boxes.pop_back();  // checked here; a row's two parts overlap vertically by design
    }
    return d;
}

BoardLayout optionsDialog() {
    BoardLayout d("dialog.png");
    float L = d.left(), T = d.top();
    d.frame("h_option.png", d.midX(), T - 85, 0.5f, 1);
    d.frame("t_music.png", L + 109, T - 220, 0, 1);
    d.frame("t_sound.png", L + 107, T - 175, 0, 1);
    d.frame("b_credit.png", L + 95, T - 303, 0, 1);
    d.frame("b_rate.png", L + 260, T - 303, 0, 1);
    d.frame("b_likeus.png", d.midX(), T - 359, 0.5f, 1);
    d.frame("b_close.png", L + 365, T - 50, 0, 1);
    d.frame("b_on.png", L + 268, T - 169, 0, 1);
    d.frame("b_on.png", L + 268, T - 214, 0, 1);
    // The switches show "b_off.png" in the same spots.
    d.frame("b_off.png", L + 268, T - 169, 0, 1);
    d.boxes.pop_back();
    return d;
}

BoardLayout helpDialog() {
    BoardLayout d("dialog_big.png");
    float L = d.left(), T = d.top();
    d.frame("h_help.png", d.midX(), T - 85, 0.5f, 1);
    for (int k = 1; k <= 4; ++k) {
        std::string n = std::to_string(k);
        float rowDown = 165 + 100.0f * (k - 1);
        d.image("help" + n + ".png", L + 95, T - rowDown, 0, 1);
        d.frame("t_help" + n + ".png", L + 225, T - rowDown - 5, 0, 1);
    }
    return d;
}

BoardLayout creditsDialog() {
    BoardLayout d("dialog_big.png");
    float B = d.bottom();
    d.frame("b_close.png", d.left() + 340, d.top() - 5, 0, 1);
    const std::pair<const char*, float> credits[] = {{"t_game.png", 520},
                                                     {"t_art.png", 385},
                                                     {"t_programer.png", 320},
                                                     {"t_concept.png", 250},
                                                     {"t_power.png", 120}};
    for (const auto& [name, y] : credits) d.frame(name, d.midX(), B + y);
    return d;
}

// The records dialog with an active mission, and (`allDone`) with every mission completed.
BoardLayout recordsDialog(bool allDone) {
    BoardLayout d("dialog_big.png");
    float L = d.left(), T = d.top(), mx = d.midX();
    d.frame("h_record.png", mx, T - 85, 0.5f, 1);
    d.text("best score", kScore, 1, mx, T - (allDone ? 220 : 160), 0.5f, 1);
    Box multiplier = d.captionWithNumber("t_multiplier.png", kMissionNumber, 0.5f, 10, 0, 0, 0, 1);
    d.boxes.pop_back();
    d.place(multiplier.what, {multiplier.width(), multiplier.height()}, mx - multiplier.width() / 2,
            T - (allDone ? 370 : 255), 0, 1);
    if (!allDone) {
        Box caption = d.captionWithNumber("t_mission.png", kMissionNumber, 0.5f, 10, 0, 0, 0, 1);
        d.boxes.pop_back();
        caption = d.place(caption.what, {caption.width(), caption.height()},
                          mx - caption.width() / 2 + 10, T - 330, 0, 1);
        missionPictures(d, mx, caption.minY - 15, 1, 260);
    }
    d.frame("b_close.png", L + 340, T - 5, 0, 1);
    d.frame("b_achievement.png", mx, T - 450, 0.5f, 1);
    d.frame("b_leaderboard.png", mx, T - 510, 0.5f, 1);
    return d;
}

struct DialogCase {
    const char* name;
    std::function<BoardLayout()> build;
    friend void PrintTo(const DialogCase& c, std::ostream* out) { *out << c.name; }
};

class DialogFit : public ::testing::TestWithParam<DialogCase> {
protected:
    void SetUp() override {
        if (!AssetSet::assetFolderExists())
            GTEST_SKIP() << "no built assets in " << TWINSTALKS_ASSET_DIR
                         << " (build the target `assets` first)";
    }
};

bool isMissionPicture(const std::string& what) {
    return what.rfind("t_m", 0) == 0 && what != "t_mission.png";
}

// Judged by what is drawn: transparent margins may reach past the board or under a neighbour.
TEST_P(DialogFit, EverythingLandsInsideTheBoardWithoutOverlapping) {
    BoardLayout layout = GetParam().build();
    ASSERT_GT(layout.size.width, 0) << "no board frame";
    for (const std::string& name : layout.missing) ADD_FAILURE() << name << " is missing";
    for (const Box& box : layout.boxes) {
        const engine::Rect& r = box.drawn;
        EXPECT_TRUE(r.getMinX() >= 0 && r.getMaxX() <= layout.size.width && r.getMinY() >= 0 &&
                    r.getMaxY() <= layout.size.height)
            << box.what << " is drawn over x " << r.getMinX() << ".." << r.getMaxX() << ", y "
            << r.getMinY() << ".." << r.getMaxY() << " of a board of " << layout.size.width << " x "
            << layout.size.height;
    }
    for (size_t i = 0; i < layout.boxes.size(); ++i)
        for (size_t j = i + 1; j < layout.boxes.size(); ++j) {
            const Box& a = layout.boxes[i];
            const Box& b = layout.boxes[j];
            // The thirty mission pictures take turns in one spot.
            if (isMissionPicture(a.what) && isMissionPicture(b.what)) continue;
            EXPECT_FALSE(overlaps(a.drawn, b.drawn)) << a.what << " overlaps " << b.what;
        }
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, DialogFit,
    ::testing::Values(DialogCase{"pause", pauseDialog}, DialogCase{"game_over", gameOverDialog},
                      DialogCase{"options", optionsDialog}, DialogCase{"help", helpDialog},
                      DialogCase{"credits", creditsDialog},
                      DialogCase{"records", [] { return recordsDialog(false); }},
                      DialogCase{"records_all_done", [] { return recordsDialog(true); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
