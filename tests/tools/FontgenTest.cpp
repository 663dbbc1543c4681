/*
 * Runs the font generator as a separate process and checks the font description and the glyph page
 * it writes. One shared run on the game's font serves the main suite: every test there parses the
 * description afresh, then holds it against the character list, the line metrics, the page's
 * pixels or a second run. A parameterised suite feeds the tool bad input and expects a given exit
 * code, a telling message and no output files. Without the font installed, these tests are
 * skipped.
 */
#include "TempDir.h"
#include "TestPng.h"
#include "ToolProcess.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One line of a BMFont text file: its tag and its key=value pairs, quotes removed.
struct FntLine {
    std::string tag;
    std::map<std::string, std::string> values;
    // Throws when the key is absent or its value is not numeric, which gtest reports as a failure
    // of the running test.
    int number(const std::string& key) const { return std::stoi(values.at(key)); }
};

// Splits each line at spaces outside quotes: "char id=65 x=10" becomes tag "char" with id "65" and
// x "10". Values stay text until number() is asked for them.
std::vector<FntLine> parseFnt(const std::string& text)
{
    std::vector<FntLine> lines;
    std::istringstream in(text);
    std::string raw;
    while (std::getline(in, raw)) {
        FntLine line;
        std::size_t at = raw.find(' ');
        // A line without a space is all tag: find gives npos, substr takes the whole line and the
        // loop below does not run.
        line.tag = raw.substr(0, at);
        while (at != std::string::npos && at < raw.size()) {
            at = raw.find_first_not_of(' ', at);
            if (at == std::string::npos)
                break;
            const std::size_t equals = raw.find('=', at);
            const std::string key = raw.substr(at, equals - at);
            std::size_t end;
            std::string value;
            // A quoted value runs to its closing quote, so it may contain spaces. The extra step
            // moves past that quote, ready for the next key.
            if (raw[equals + 1] == '"') {
                end = raw.find('"', equals + 2);
                value = raw.substr(equals + 2, end - equals - 2);
                ++end;
            } else {
                end = raw.find(' ', equals);
                // The last pair has no space after it: the value takes the rest of the line, and
                // npos in `at` then ends the loop.
                value = raw.substr(equals + 1, end == std::string::npos ? std::string::npos : end - equals - 1);
            }
            line.values[key] = value;
            at = end;
        }
        lines.push_back(line);
    }
    return lines;
}

// readFont fills these by position, so their order must match its initialiser list.
struct Glyph {
    int x, y, width, height, xoffset, yoffset, xadvance;
};

struct Font {
    FntLine info, common, page, chars;
    std::map<int, Glyph> glyphs;
    // Counted apart from the map, where a repeated id would overwrite the earlier entry and go
    // unnoticed.
    int charLines = 0;
    std::vector<FntLine> kernings;
};

// Sorts the parsed lines by tag and ignores tags it does not know. An absent section leaves its
// FntLine empty, so a later number() on it throws.
Font readFont(const fs::path& fnt)
{
    Font font;
    for (const FntLine& line : parseFnt(readBytes(fnt))) {
        if (line.tag == "info")
            font.info = line;
        else if (line.tag == "common")
            font.common = line;
        else if (line.tag == "page")
            font.page = line;
        else if (line.tag == "chars")
            font.chars = line;
        else if (line.tag == "kerning")
            font.kernings.push_back(line);
        else if (line.tag == "char") {
            ++font.charLines;
            font.glyphs[line.number("id")] = {line.number("x"), line.number("y"), line.number("width"),
                line.number("height"), line.number("xoffset"), line.number("yoffset"), line.number("xadvance")};
        }
    }
    return font;
}

// The code points of the character list (UTF-8; line breaks do not count).
std::set<int> glyphSetFromFile()
{
    std::set<int> codes;
    const std::string bytes = readBytes(PANDAFONT_CHARS);
    for (size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        // The lead byte tells how many bytes follow: 0x41 none, 0xC3 one, 0xE4 two.
        const int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
        // The mask drops the length bits of the lead byte: 0x1F for one following byte, 0x0F for
        // two, 0x07 for three. Each following byte then adds six bits, so C3 89 gives 3 << 6 | 9 =
        // 0xC9.
        int code = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra && i + static_cast<size_t>(k) < bytes.size(); ++k)
            code = (code << 6) | (static_cast<unsigned char>(bytes[i + static_cast<size_t>(k)]) & 0x3F);
        i += static_cast<size_t>(extra) + 1;
        if (code != '\n' && code != '\r')
            codes.insert(code);
    }
    return codes;
}

// `out` is a path without extension; the tool's .fnt and .png files are looked for under that
// stem.
ToolProcess::Result runFontgen(const fs::path& ttf, const std::string& size, const fs::path& chars, const fs::path& out,
    const fs::path& scratch)
{
    return ToolProcess::run({FONTGEN_BIN, "--ttf", ttf.string(), "--size", size, "--chars", chars.string(), "--out",
                                out.string()},
        scratch);
}

// The game's own font, generated once for the whole suite.
class FontgenTest : public ::testing::Test {
protected:
    // Only stores the result of the run; SetUp judges it, so a failed generation is reported by
    // each test. With no font, `generated` stays null, which is the sign to skip.
    static void SetUpTestSuite()
    {
        if (!fs::exists(PANDAFONT_TTF))
            return;
        generated = std::make_unique<TempDir>();
        run = runFontgen(PANDAFONT_TTF, std::to_string(PANDAFONT_SIZE), PANDAFONT_CHARS, *generated / "pandafont",
            generated->path());
    }
    static void TearDownTestSuite() { generated.reset(); }

    void SetUp() override
    {
        if (!generated)
            GTEST_SKIP() << "font " << PANDAFONT_TTF << " not installed (Debian package fonts-comfortaa)";
        // A fatal failure here keeps the test body from running on a font that was never written.
        ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
        font = readFont(*generated / "pandafont.fnt");
    }

    // Static because gtest builds a new fixture object for each test, while the folder and the
    // result have to outlive them all.
    static inline std::unique_ptr<TempDir> generated;
    static inline ToolProcess::Result run;
    Font font;
};

TEST_F(FontgenTest, GlyphSetHoldsWhatTheLabelsShow)
{
    const std::set<int> codes = glyphSetFromFile();
    std::string required = " 0123456789+-/.,:!?'%x";
    for (char c = 'A'; c <= 'Z'; ++c)
        required += c;
    for (char c = 'a'; c <= 'z'; ++c)
        required += c;
    for (char c : required)
        EXPECT_TRUE(codes.count(static_cast<unsigned char>(c))) << "'" << c << "' missing from " << PANDAFONT_CHARS;
}

TEST_F(FontgenTest, EveryCharacterOfTheSetHasOneEntry)
{
    const std::set<int> codes = glyphSetFromFile();
    // As many lines as codes, together with a glyph found for every code, leaves no room for
    // repeats or extras. If 'A' came twice and 'B' were missing, the count would be right but the
    // lookup of 'B' would fail.
    EXPECT_EQ(font.charLines, static_cast<int>(codes.size()));
    EXPECT_EQ(font.chars.number("count"), static_cast<int>(codes.size()));
    for (int code : codes)
        EXPECT_TRUE(font.glyphs.count(code)) << "no glyph for '" << static_cast<char>(code) << "'";
    for (const FntLine& kerning : font.kernings) {
        EXPECT_TRUE(codes.count(kerning.number("first")));
        EXPECT_TRUE(codes.count(kerning.number("second")));
    }
    EXPECT_EQ(font.info.number("size"), PANDAFONT_SIZE);
    EXPECT_EQ(font.common.number("pages"), 1);
    EXPECT_EQ(font.page.number("id"), 0);
    EXPECT_EQ(font.page.values.at("file"), "pandafont.png");
}

TEST_F(FontgenTest, GlyphsSitOnOneBaselineInsideTheLine)
{
    const int lineHeight = font.common.number("lineHeight");
    const int base = font.common.number("base");
    ASSERT_GT(base, PANDAFONT_SIZE / 2);
    ASSERT_LT(base, lineHeight);
    // The glyph's lower edge measured from the top of the line, the same scale as `base`: yoffset
    // 12 and height 40 give 52.
    auto bottom = [&](char c) {
        const Glyph& g = font.glyphs.at(static_cast<unsigned char>(c));
        return g.yoffset + g.height;
    };
    for (char c : std::string("0123456789ABHXxmnz")) {
        // Two pixels of tolerance allow for round shapes such as 0 and 8, which dip slightly under
        // the baseline.
        EXPECT_NEAR(bottom(c), base, 2) << "'" << c << "' does not stand on the baseline";
        EXPECT_GT(font.glyphs.at(static_cast<unsigned char>(c)).height, PANDAFONT_SIZE / 4) << c;
    }
    // The limit starts where the tolerance above ends, so a glyph cannot pass as both standing on
    // the baseline and reaching below it.
    for (char c : std::string("gpqy,"))
        EXPECT_GT(bottom(c), base + 2) << "'" << c << "' should reach below the baseline";
    // These marks must start well above the baseline: with size 64 and base 60, yoffset has to be
    // under 60 - 21 = 39.
    for (char c : std::string("'!?"))
        EXPECT_LT(font.glyphs.at(static_cast<unsigned char>(c)).yoffset, base - PANDAFONT_SIZE / 3) << c;
    EXPECT_LT(font.glyphs.at('x').height, font.glyphs.at('X').height);
    for (const auto& [code, g] : font.glyphs) {
        EXPECT_GT(g.xadvance, 0) << code;
        // Glyphs without ink, such as the space, have no box to place, but their advance is still
        // checked above.
        if (g.width > 0) {
            // Accents on capitals (À, Й) may stand a little above the line, as in the face itself.
            EXPECT_GE(g.yoffset, code < 128 ? 0 : -PANDAFONT_SIZE / 5) << code;
            EXPECT_LE(g.yoffset + g.height, lineHeight) << code;
            EXPECT_LT(g.xoffset, g.xadvance) << code;
        }
    }
    EXPECT_EQ(font.glyphs.at(' ').width, 0);
    EXPECT_GT(font.glyphs.at('M').xadvance, font.glyphs.at('i').xadvance);
}

TEST_F(FontgenTest, PageHoldsWhiteGlyphsAndNothingElse)
{
    const TestPng page = TestPng::read(*generated / "pandafont.png");
    // Glyph positions are pixels on a page of the stated size, so a different image size would
    // make every lookup land in the wrong place.
    ASSERT_EQ(page.width, font.common.number("scaleW"));
    ASSERT_EQ(page.height, font.common.number("scaleH"));
    EXPECT_LE(std::max(page.width, page.height), 2048);

    // One flag per pixel, row by row: on a page 256 wide, pixel (3,2) is entry 2 * 256 + 3 = 515.
    std::vector<bool> covered(static_cast<std::size_t>(page.width) * page.height, false);
    std::set<std::tuple<int, int, int, int>> boxes;
    for (const auto& [code, g] : font.glyphs) {
        if (g.width == 0)
            continue;
        // These four checks are fatal because the loops below read the page and write the flags at
        // these positions.
        ASSERT_GE(g.x, 0) << code;
        ASSERT_GE(g.y, 0) << code;
        ASSERT_LE(g.x + g.width, page.width) << code;
        ASSERT_LE(g.y + g.height, page.height) << code;
        // Glyphs that share exactly the same box are stored once, so the spacing check does not
        // report a box as touching itself.
        boxes.insert({g.x, g.y, g.width, g.height});
        int maxAlpha = 0;
        for (int y = g.y; y < g.y + g.height; ++y) {
            for (int x = g.x; x < g.x + g.width; ++x) {
                covered[static_cast<std::size_t>(y) * page.width + x] = true;
                const std::uint8_t* p = page.at(x, y);
                maxAlpha = std::max<int>(maxAlpha, p[3]);
                // Colour matters only where something shows. Smoothed edges must be white as well
                // and differ in alpha alone.
                if (p[3] != 0) {
                    ASSERT_TRUE(p[0] == 255 && p[1] == 255 && p[2] == 255) << "glyph " << code << " is not white";
                }
            }
        }
        // At least one fully opaque pixel is needed, which catches a box that is empty or holds
        // only faint edges.
        EXPECT_EQ(maxAlpha, 255) << "glyph " << code << " has no solid ink";
    }
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x)
            if (!covered[static_cast<std::size_t>(y) * page.width + x]) {
                // Stops at the first stray pixel instead of reporting each one.
                ASSERT_EQ(page.at(x, y)[3], 0) << "ink outside every glyph at " << x << "," << y;
            }
    // Filtering at half scale reads neighbouring texels: keep two clear pixels between glyphs.
    for (auto a = boxes.begin(); a != boxes.end(); ++a) {
        // Starting after `a` visits each pair once.
        for (auto b = std::next(a); b != boxes.end(); ++b) {
            const auto [ax, ay, aw, ah] = *a;
            const auto [bx, by, bw, bh] = *b;
            // Being apart on one side is enough: a box at x 10 with width 20 allows the next to
            // start at x 32, whatever their rows.
            EXPECT_TRUE(ax + aw + 2 <= bx || bx + bw + 2 <= ax || ay + ah + 2 <= by || by + bh + 2 <= ay)
                << "glyph boxes at " << ax << "," << ay << " and " << bx << "," << by << " are too close";
        }
    }
}

// Compares a new run in another folder with the shared one, so nothing in the files may depend on
// the time or the output path. The stem has to be the same, because the .fnt names its page file.
TEST_F(FontgenTest, SameInputsGiveTheSameBytes)
{
    TempDir again;
    const auto second = runFontgen(PANDAFONT_TTF, std::to_string(PANDAFONT_SIZE), PANDAFONT_CHARS, again / "pandafont",
        again.path());
    ASSERT_EQ(second.exitCode, 0) << second.errorOutput;
    EXPECT_EQ(readBytes(again / "pandafont.fnt"), readBytes(*generated / "pandafont.fnt"));
    EXPECT_EQ(readBytes(again / "pandafont.png"), readBytes(*generated / "pandafont.png"));
}

// For `ttf` and `chars` the text "<missing>" is a marker too: it stands for a path that is never
// created.
struct FontgenErrorCase {
    const char* label;
    std::string ttf; // "" = the game's font, otherwise a file made in the temp dir with this text
    std::string chars; // "" = the game's glyph set, otherwise the glyph set's text
    std::string size;
    int exitCode;
    std::string mention;
};

// gtest finds this by argument lookup and shows the label instead of the struct's raw bytes.
void PrintTo(const FontgenErrorCase& c, std::ostream* os) { *os << c.label; }

class FontgenErrors : public ::testing::TestWithParam<FontgenErrorCase> { };

TEST_P(FontgenErrors, FailWithAClearMessageAndWriteNothing)
{
    const FontgenErrorCase& c = GetParam();
    if (!fs::exists(PANDAFONT_TTF))
        GTEST_SKIP() << "font " << PANDAFONT_TTF << " not installed (Debian package fonts-comfortaa)";
    TempDir temp;
    fs::path ttf = PANDAFONT_TTF;
    // The assignment inside the ofstream argument switches to the new path and opens it in one go.
    // The temporary stream closes with the statement, so the file is complete before the tool
    // reads it.
    if (c.ttf == "<missing>")
        ttf = temp / "missing.ttf";
    else if (!c.ttf.empty())
        std::ofstream(ttf = temp / "broken.ttf", std::ios::binary) << c.ttf;
    fs::path chars = PANDAFONT_CHARS;
    if (c.chars == "<missing>")
        chars = temp / "missing.txt";
    else if (!c.chars.empty())
        std::ofstream(chars = temp / "chars.txt", std::ios::binary) << c.chars;

    // The test does not create the "out" folder, so any font file found there comes from the tool.
    const auto run = runFontgen(ttf, c.size, chars, temp / "out" / "font", temp.path());
    EXPECT_EQ(run.exitCode, c.exitCode) << run.errorOutput;
    EXPECT_NE(run.errorOutput.find(c.mention), std::string::npos) << "no '" << c.mention << "' in: " << run.errorOutput;
    EXPECT_FALSE(fs::exists(temp / "out" / "font.fnt"));
    EXPECT_FALSE(fs::exists(temp / "out" / "font.png"));
}

// The bytes e4 b8 80 are U+4E00 in UTF-8, while ff cannot occur in UTF-8 at all. Exit code 1 goes
// with unusable input files and 2 with a bad option value. Labels become part of the test names,
// so they hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, FontgenErrors,
    ::testing::Values(FontgenErrorCase {"missing_font", "<missing>", "", "64", 1, "missing.ttf"},
        FontgenErrorCase {"not_a_font", "just text", "", "64", 1, "broken.ttf"},
        FontgenErrorCase {"missing_glyph_set", "", "<missing>", "64", 1, "missing.txt"},
        FontgenErrorCase {"character_the_font_lacks", "", "AB\xe4\xb8\x80", "64", 1, "U+4E00"},
        FontgenErrorCase {"broken_utf8", "", "AB\xff", "64", 1, "chars.txt"},
        FontgenErrorCase {"size_zero", "", "", "0", 2, "--size"}),
    [](const auto& info) { return std::string(info.param.label); });

} // namespace
