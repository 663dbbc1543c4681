// The dialog boards are big enough for what the dialogs place on them: every picture, button
// and number lands inside its board and on a spot of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <tuple>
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
    // In board space as well: place() shifts it there from the element's own corner, and the test
    // judges this part rather than min/max.
    engine::Rect drawn;
    float width() const { return maxX - minX; }
    float height() const { return maxY - minY; }
};

// Strict comparisons, so boxes that only share an edge do not overlap: 0..10 beside 10..20 passes,
// 0..10 beside 9..20 does not.
bool overlaps(const engine::Rect& a, const engine::Rect& b) {
    return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
           b.getMinY() < a.getMaxY();
}

// The drawn part of a picture: the box around its pixels that are not fully transparent.
engine::Rect drawnBounds(const RgbaImage& image) {
    // The extents start inside out, so the first visible pixel sets all four, and x1 stays -1 when
    // there is none.
    int x0 = image.width, y0 = image.height, x1 = -1, y1 = -1;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.alpha(x, y) > 0) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    // An empty rectangle makes place() fall back to the whole box.
    if (x1 < 0) return {};
    // Image rows count down from the top but boards count up from the bottom, so the last drawn
    // row gives the lower edge. In a picture 100 high with rows 10 to 29 drawn, y is 100 - 1 - 29
    // = 70 and the height is 20.
    return engine::Rect(static_cast<float>(x0), static_cast<float>(image.height - 1 - y1),
                        static_cast<float>(x1 - x0 + 1), static_cast<float>(y1 - y0 + 1));
}

// The language the layouts are built in: frames "<code>/<name>" where its sheet has them, as
// the game picks them; "en" for the English frames.
std::string gLanguage = "en";

// Falls back to the English name when the language's sheet has no such frame, so an untranslated
// picture is laid out as the English one.
std::string localised(const std::string& name) {
    if (gLanguage == "en") return name;
    const std::string own = gLanguage + "/" + name;
    return AssetSet::get().frame(own) ? own : name;
}

// UTF-8 to code points; a malformed byte stands for itself.
std::vector<uint32_t> codePoints(const std::string& text) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte tells how many continuation bytes follow; anything below 0xC0, plain ASCII
        // included, stands alone.
        const int extra = lead < 0xC0 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
        // The mask strips the length bits from the lead byte. For the bytes C3 A9, extra is 1 and
        // C3 & 1F gives 3; the loop then makes (3 << 6) | 29 hex, which is E9, the letter é.
        uint32_t cp = extra == 0 ? lead : lead & (0x3Fu >> extra);
        // The size check keeps a sequence cut off at the end of the text from reading past it.
        for (int k = 1; k <= extra && i + static_cast<size_t>(k) < text.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + static_cast<size_t>(k)]) & 0x3Fu);
        i += static_cast<size_t>(extra) + 1;
        out.push_back(cp);
    }
    return out;
}

// A text table of the asset folder, "key = text" lines; "~" reads as a space.
std::map<std::string, std::string> readTable(const std::string& code) {
    std::map<std::string, std::string> table;
    std::optional<std::string> text =
        engine::FileUtils::getInstance()->getContents(AssetSet::assetPath("lang_" + code + ".txt"));
    // A table that cannot be read comes out empty rather than failing here; statsDialog() then
    // finds its texts absent.
    std::istringstream in(text.value_or(""));
    for (std::string line; std::getline(in, line);) {
        const size_t equals = line.find('=');
        if (line.empty() || line[0] == '#' || equals == std::string::npos) continue;
        auto trim = [](std::string v) {
            // Text of spaces alone ends up empty: npos erases everything here, and npos + 1 wraps
            // to 0 in the next line.
            v.erase(0, v.find_first_not_of(' '));
            v.erase(v.find_last_not_of(" \r") + 1);
            return v;
        };
        // Only the first equals sign splits the line, so the text itself may contain more of them.
        std::string value = trim(line.substr(equals + 1));
        // Done after trimming, so that a "~" at either end of a text survives as a real space and
        // counts towards its width.
        std::replace(value.begin(), value.end(), '~', ' ');
        table[trim(line.substr(0, equals))] = value;
    }
    return table;
}

// What the dialogs place, sized from the built assets.
class BoardLayout {
public:
    // A board that is not found leaves `size` at its default; the test demands a positive width
    // before it judges any box.
    explicit BoardLayout(const std::string& board) {
        engine::SpriteFrame* frame = AssetSet::get().frame(board);
        if (frame) size = frame->getOriginalSize();
        // The font is asked for by its bare name, so the search path has to point at the asset
        // folder before it is loaded. Pictures read by image() go through a full asset path
        // instead.
        engine::FileUtils::getInstance()->setSearchPaths({TWINSTALKS_ASSET_DIR});
        font = engine::BitmapFont::getOrLoad("pandafont.fnt");
    }

    engine::Size size;
    engine::BitmapFont* font = nullptr;
    std::vector<Box> boxes;
    // Names that could not be found are collected while the layout carries on, so one run can
    // report them all; the test turns each entry into a failure.
    std::vector<std::string> missing;

    float left() const { return 0; }
    float top() const { return size.height; }
    float bottom() const { return 0; }
    float midX() const { return size.width / 2; }
    float midY() const { return size.height / 2; }

    // A missing frame is noted under its English name, since by then the language's own frame and
    // the fallback have both failed, and an empty size is returned.
    engine::Size frameSize(const std::string& name) {
        engine::SpriteFrame* frame = AssetSet::get().frame(localised(name));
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
        // A character the font lacks adds no width and is not reported here; the language tests
        // check the glyphs.
        for (uint32_t c : codePoints(text))
            if (const engine::BitmapFont::Glyph* glyph = font->getGlyph(c)) width += glyph->xAdvance;
        return {width, font->getLineHeight()};
    }
    // A label of `text` at `scale`, its anchor at (x, y); drawn where its glyphs are.
    Box text(const std::string& what, const std::string& text, float scale, float x, float y,
             float anchorX, float anchorY) {
        engine::Size size = textSize(text);
        // Extents in unscaled label space, again inside out until a glyph with pixels widens them;
        // penX is where the next glyph starts.
        float minX = size.width, minY = size.height, maxX = 0, maxY = 0, penX = 0;
        for (uint32_t c : codePoints(text)) {
            const engine::BitmapFont::Glyph* glyph = font ? font->getGlyph(c) : nullptr;
            if (!glyph) continue;
            float w = glyph->rect.size.width, h = glyph->rect.size.height;
            // A glyph without pixels, such as a space, must not stretch the drawn part, but it
            // still moves the pen below.
            if (w > 0 && h > 0) {
                // yOffset runs down from the top of the line. With a line height of 60, an offset
                // of 10 and a glyph 40 high, the glyph's bottom lies at 60 - 10 - 40 = 10.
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
        // The anchor is a fraction of the size, counted from the bottom left. A 100 x 40 element
        // at (200, 300) with anchor (0.5, 1) spans x 150..250 and y 260..300, so it hangs from its
        // y.
        Box box{what, x - anchorX * s.width, y - anchorY * s.height, 0, 0, {}};
        box.maxX = box.minX + s.width;
        box.maxY = box.minY + s.height;
        if (drawn.size.width <= 0) drawn = engine::Rect(0, 0, s.width, s.height);
        box.drawn = engine::Rect(box.minX + drawn.origin.x, box.minY + drawn.origin.y,
                                 drawn.size.width, drawn.size.height);
        // The caller gets a copy: changing it does not move the stored box. To withdraw the latest
        // element, a dialog pops the back of `boxes`.
        boxes.push_back(box);
        return box;
    }
    Box frame(const std::string& name, float x, float y, float anchorX = 0.5f, float anchorY = 0.5f,
              float scale = 1) {
        engine::SpriteFrame* sprite = AssetSet::get().frame(localised(name));
        engine::Rect drawn;
        // A missing sprite is recorded by frameSize() below, so here it only leaves the drawn part
        // empty.
        if (sprite) {
            engine::Rect trimmed = sprite->getTrimmedRectInCanvas();
            drawn = engine::Rect(trimmed.origin * scale, trimmed.size * scale);
        }
        return place(name, frameSize(name) * scale, x, y, anchorX, anchorY, drawn);
    }
    // Loads a loose picture file, which is the same in every language, and finds its drawn part by
    // scanning the pixels, as there is no sprite frame to ask for it.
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
        // No drawn part is passed on, so the whole widened box counts as drawn. A caption 200 wide
        // with a gap of 10 and a number 80 wide at scale 0.5 takes 200 + 10 + 40 = 250.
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

// Lays every mission picture on the same spot, so that each one is checked against the board and
// the other elements.
void missionPictures(BoardLayout& layout, float x, float y, float anchorY, float maxWidth) {
    for (int id = 0; id < kMissionCount; ++id) {
        std::string name = "t_m" + std::to_string(id) + ".png";
        float width = layout.frameSize(name).width;
        // Only shrinks: with a limit of 300 a picture 400 wide gets 0.75, and one 250 wide stays
        // at 1. An empty width also takes the second branch, so nothing is divided by zero.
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
    // The tightest place of this board: the line has to fit between the mission picture centred 35
    // above it and the resume button centred 45 below.
    d.text("progress", kProgress, 0.45f, mx, my - 40, 0.5f, 0.5f);
    return d;
}

BoardLayout gameOverDialog() {
    BoardLayout d("dialog.png");
    float mx = d.midX(), my = d.midY();
    Box decoration = d.image("l_pause.png", mx, my + 130, 0.5f, 0.5f);
    // Anchor y of 1 hangs the heading from the lower edge of the decoration's content box,
    // transparent margin included, so a change to that picture's height moves the heading and the
    // score rows with it.
    Box heading = d.frame("h_gameover.png", mx, decoration.minY, 0.5f, 1);
    Box home = d.frame("b_home.png", mx - 70, my - 135);
    Box retry = d.frame("b_retry.png", mx + 70, my - 135);
    float rowX = home.minX + 10, valueX = retry.maxX - 10;
    // The middle row sits halfway between heading and buttons. With the heading's lower edge at
    // 300 and the buttons' upper edge at 160 it lies at 230, and its neighbours at 270 and 190.
    float scoreY = (heading.minY + home.maxY) / 2;
    const std::pair<const char*, float> rows[] = {
        {"t_kill.png", scoreY + 40}, {"t_score.png", scoreY}, {"t_best.png", scoreY - 40}};
    for (const auto& [caption, y] : rows) {
        Box label = d.frame(caption, rowX, y, 0, 0.5f);
        // Anchor x of 1 aligns the number to the right, so longer scores grow towards the caption.
        Box value = d.text(std::string(caption) + " value", kScore, 0.45f, valueX, y + 7, 1, 0.5f);
        // A caption and its number share a row: they may not run into each other.
        EXPECT_LE(label.drawn.getMaxX(), value.drawn.getMinX())
            << caption << " runs into its number";
        d.boxes.pop_back();  // checked here; a row's two parts overlap vertically by design
    }
    return d;
}

// Apart from the centred heading, offsets run from the top-left corner with anchor (0, 1), so each
// pair gives an element's own top-left corner.
BoardLayout optionsDialog() {
    BoardLayout d("dialog.png");
    float L = d.left(), T = d.top();
    d.frame("h_option.png", d.midX(), T - 85, 0.5f, 1);
    d.frame("t_music.png", L + 109, T - 220, 0, 1);
    d.frame("t_sound.png", L + 107, T - 175, 0, 1);
    d.frame("b_credit.png", L + 95, T - 272, 0, 1);
    d.frame("b_rate.png", L + 260, T - 272, 0, 1);
    d.frame("b_likeus.png", L + 95, T - 340, 0, 1);
    d.frame("b_language.png", L + 260, T - 340, 0, 1);
    d.frame("b_close.png", L + 365, T - 50, 0, 1);
    // Each switch starts 6 above its caption: this one belongs to the sound row at 175, the next
    // to the music row at 220.
    d.frame("b_on.png", L + 268, T - 169, 0, 1);
    d.frame("b_on.png", L + 268, T - 214, 0, 1);
    // The switches show "b_off.png" in the same spots.
    d.frame("b_off.png", L + 268, T - 169, 0, 1);
    // Left in, it would overlap the "on" switch in the same spot; having built it still records
    // the frame if it is missing.
    d.boxes.pop_back();
    return d;
}

BoardLayout helpDialog() {
    BoardLayout d("dialog_big.png");
    float L = d.left(), T = d.top();
    d.frame("h_help.png", d.midX(), T - 85, 0.5f, 1);
    for (int k = 1; k <= 4; ++k) {
        std::string n = std::to_string(k);
        // Rows start 165, 265, 365 and 465 below the top of the board. Within a row the picture
        // has the 130 pixels from 95 to 225 before the text begins.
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
    // Heights count up from the bottom of the board here, and each y is the middle of its picture,
    // not its top.
    for (const auto& [name, y] : credits) d.frame(name, d.midX(), B + y);
    return d;
}

// The records dialog with an active mission, and (`allDone`) with every mission completed.
BoardLayout recordsDialog(bool allDone) {
    BoardLayout d("dialog_big.png");
    float L = d.left(), T = d.top(), mx = d.midX();
    d.frame("h_record.png", mx, T - 85, 0.5f, 1);
    d.text("best score", kScore, 1, mx, T - (allDone ? 220 : 160), 0.5f, 1);
    // Placed at the origin only to learn its width. That trial box must be popped before the real
    // one goes in, or it would stay in the board's corner and be judged too. With a width of 240
    // and mx at 250, the final left edge is 250 - 120 = 130.
    Box multiplier = d.captionWithNumber("t_multiplier.png", kMissionNumber, 0.5f, 10, 0, 0, 0, 1);
    d.boxes.pop_back();
    d.place(multiplier.what, {multiplier.width(), multiplier.height()}, mx - multiplier.width() / 2,
            T - (allDone ? 370 : 255), 0, 1);
    if (!allDone) {
        Box caption = d.captionWithNumber("t_mission.png", kMissionNumber, 0.5f, 10, 0, 0, 0, 1);
        d.boxes.pop_back();
        // The result is kept because the mission pictures hang 15 below the caption's final
        // position, not below the trial one.
        caption = d.place(caption.what, {caption.width(), caption.height()},
                          mx - caption.width() / 2 + 10, T - 330, 0, 1);
        missionPictures(d, mx, caption.minY - 15, 1, 260);
    }
    d.frame("b_close.png", L + 340, T - 5, 0, 1);
    d.frame("b_stats.png", L + 26, T - 5, 0, 1);
    d.frame("b_achievement.png", mx, T - 450, 0.5f, 1);
    d.frame("b_leaderboard.png", mx, T - 510, 0.5f, 1);
    return d;
}

// The statistics page with the widest numbers a player may reach; a name too long for its row
// shrinks as the page shrinks it. The rows and their keys as StatsScene lays them out.
BoardLayout statsDialog() {
    BoardLayout d("dialog_big.png");
    float L = d.left(), T = d.top();
    d.frame("h_stats.png", d.midX(), T - 85, 0.5f, 1);
    d.frame("b_close.png", L + 340, T - 5, 0, 1);
    const std::map<std::string, std::string> table = readTable(gLanguage);
    const std::map<std::string, std::string> english = readTable("en");
    const char* const keys[] = {"runs",      "time",      "total", "best",  "kills",
                                "bird",      "fox",       "monkey", "orangutan", "egg",
                                "snake",     "watermelon", "streak", "season", "missions",
                                "double",    "triple"};
    constexpr float kRowTop = 158, kStep = 23, kScale = 0.32f, kMinScale = 0.22f;
    constexpr float kLeft = 42, kIndent = 24, kRight = 378, kGap = 14;
    float y = T - kRowTop;
    for (const char* key : keys) {
        const std::string name = std::string("stats.") + key;
        // A substring search, so a key is indented when it occurs anywhere in this text; a new key
        // that is part of one of these words would be indented as well.
        const bool indented = std::string("bird fox monkey orangutan egg snake watermelon").find(key) != std::string::npos;
        const std::string value = name == "stats.time" ? "999:59:59" : "9999999";
        const auto own = table.find(name);
        // The language's own text comes first, then the English one; a key in neither table is
        // recorded as missing.
        const std::string text = own != table.end() ? own->second : english.count(name) ? english.at(name) : "";
        if (text.empty()) d.missing.push_back(gLanguage + " " + name);
        // The number goes first because its width decides how much room the name has.
        Box number = d.text(name + " value", value, kScale, L + kRight, y, 1, 1);
        const float left = kLeft + (indented ? kIndent : 0);
        const float room = kRight - left - kGap - number.width();
        const float width = d.textSize(text).width;
        // With left at 66 and a number 100 wide, room is 378 - 66 - 14 - 100 = 198. A name 800
        // wide would take 256 at 0.32, so it shrinks to 198 / 800 = 0.2475. One 1000 wide stops at
        // 0.22 and takes 220, more than its room, which the check below may then catch.
        const float scale = width * kScale > room ? std::max(kMinScale, room / width) : kScale;
        // The label hangs from its top edge, so a shrunken one is lowered by half the height it
        // lost and stays centred on its row. For a line height of 50 at scale 0.22 that is 0.1 *
        // 50 / 2 = 2.5.
        Box label = d.text(name, text, scale, L + left, y - (kScale - scale) * d.textSize(text).height / 2, 0, 1);
        EXPECT_LE(label.drawn.getMaxX() + kGap / 2, number.drawn.getMinX()) << gLanguage << " " << name << " runs into its number";
        // Seventeen rows at this step put the top of the last one 158 + 16 * 23 = 526 below the
        // top of the board.
        y -= kStep;
    }
    return d;
}

struct DialogCase {
    const char* name;
    // A function rather than a finished layout: it has to run inside the test, after SetUp() has
    // chosen the language and found the assets.
    std::function<BoardLayout()> build;
    friend void PrintTo(const DialogCase& c, std::ostream* out) { *out << c.name; }
};

const DialogCase kDialogs[] = {
    {"pause", pauseDialog},
    {"game_over", gameOverDialog},
    {"options", optionsDialog},
    {"help", helpDialog},
    {"credits", creditsDialog},
    {"records", [] { return recordsDialog(false); }},
    {"records_all_done", [] { return recordsDialog(true); }},
    {"stats", statsDialog},
};
const char* const kLanguages[] = {"en", "de", "es", "fr", "it", "pt", "ru"};

class DialogFit : public ::testing::TestWithParam<std::tuple<DialogCase, const char*>> {
protected:
    void SetUp() override {
        if (!AssetSet::assetFolderExists())
            GTEST_SKIP() << "no built assets in " << TWINSTALKS_ASSET_DIR
                         << " (build the target `assets` first)";
        // Must be set before the dialog is built, since localised() and statsDialog() read it.
        gLanguage = std::get<1>(GetParam());
    }
    // The language is global, so it is put back for whatever test runs next in this program.
    void TearDown() override { gLanguage = "en"; }
};

bool isMissionPicture(const std::string& what) {
    return what.rfind("t_m", 0) == 0 && what != "t_mission.png";
}

// Judged by what is drawn: transparent margins may reach past the board or under a neighbour.
TEST_P(DialogFit, EverythingLandsInsideTheBoardWithoutOverlapping) {
    // The builders make checks of their own, so a caption that runs into its number fails this
    // test from within this call.
    BoardLayout layout = std::get<0>(GetParam()).build();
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
    // Starting j after i compares each pair once and never a box with itself.
    for (size_t i = 0; i < layout.boxes.size(); ++i)
        for (size_t j = i + 1; j < layout.boxes.size(); ++j) {
            const Box& a = layout.boxes[i];
            const Box& b = layout.boxes[j];
            // The thirty mission pictures take turns in one spot.
            if (isMissionPicture(a.what) && isMissionPicture(b.what)) continue;
            EXPECT_FALSE(overlaps(a.drawn, b.drawn)) << a.what << " overlaps " << b.what;
        }
}

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogFit,
                         ::testing::Combine(::testing::ValuesIn(kDialogs), ::testing::ValuesIn(kLanguages)),
                         [](const auto& info) {
                             // Gives names such as "records_all_done_ru"; the test library accepts
                             // only letters, digits and underscores here, and no two may be equal.
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param);
                         });

}  // namespace
