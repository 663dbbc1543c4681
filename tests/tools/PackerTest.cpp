/*
 * Runs the packer program as a separate process and judges it by its exit code, its error text and
 * the files it leaves. The main check is a round trip: pictures are written or taken from the
 * samples, packed, read back through AtlasPlist and TestPng, and each frame rebuilt from the
 * texture must equal its source. Further tests compare rectangles, to show which pictures share
 * space, and raw bytes, to check the PNG form and repeatable output. The tests share the fixture's
 * pack(), which writes into out(); a test that packs again and then looks for missing or fresh
 * files has to clear that folder first.
 */
#include "AtlasPlist.h"
#include "TempDir.h"
#include "TestPng.h"
#include "ToolProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kAtlasSamples = fs::path(TWINSTALKS_TESTDATA_DIR) / "atlas";
const fs::path kFramesSrc = kAtlasSamples / "frames-src";

// A macro and not a function, because GTEST_SKIP() returns from the function it stands in and so
// must expand inside the test body.
#define SKIP_WITHOUT_SAMPLES()                                                                                        \
    if (!fs::is_directory(kFramesSrc))                                                                                \
    GTEST_SKIP() << "sample frames not found at " << kFramesSrc << " (the shared testdata folder is absent)"

// A file that cannot be opened gives an empty string, not an error.
std::string readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Keys are paths relative to the root with forward slashes, such as "items/coin.png", so they can
// be looked up directly among the plist's frame names.
std::map<std::string, TestPng> readSourceFrames(const fs::path& root)
{
    std::map<std::string, TestPng> frames;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file() && entry.path().extension() == ".png")
            frames[entry.path().lexically_relative(root).generic_string()] = TestPng::read(entry.path());
    return frames;
}

// Where a frame's pixels sit in the texture (turned frames are h wide and w tall there).
AtlasPlist::Rect regionOf(const AtlasPlist::Frame& f)
{
    // The plist keeps a frame's unturned size. A turned frame of w 10, h 30 at (5, 7) therefore
    // covers {5, 7, 30, 10} in the texture.
    return {f.frame.x, f.frame.y, f.rotated ? f.frame.h : f.frame.w, f.rotated ? f.frame.w : f.frame.h};
}

bool apart(const AtlasPlist::Rect& a, const AtlasPlist::Rect& b, int gap)
{
    // Clearance along one axis is enough. With gap 2, a rectangle at x 0 and 10 wide is clear of
    // one at x 12 but not of one at x 11, unless they are apart in y. Gap 0 asks only that they do
    // not overlap.
    return a.x + a.w + gap <= b.x || b.x + b.w + gap <= a.x || a.y + a.h + gap <= b.y || b.y + b.h + gap <= a.y;
}

std::vector<std::string> pngChunkTypes(const std::string& bytes)
{
    std::vector<std::string> types;
    // Starts after the 8-byte PNG signature. The condition keeps the 4 length bytes and 4 type
    // bytes within the data before they are read.
    for (std::size_t at = 8; at + 8 <= bytes.size();) {
        // The step through unsigned char stops bytes of 0x80 and above from being sign-extended,
        // which would spoil the length put together below.
        const auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])); };
        const std::uint32_t length = byte(at) << 24 | byte(at + 1) << 16 | byte(at + 2) << 8 | byte(at + 3);
        types.push_back(bytes.substr(at + 4, 4));
        // A chunk is its data plus 12 bytes: length, type and CRC, 4 each. IHDR at 8 holds 13
        // bytes of data, so the next chunk starts at 33.
        at += 12 + length;
    }
    return types;
}

// A picture whose every pixel differs from its neighbours, so any turn or shift shows.
TestPng patterned(int width, int height)
{
    // Red is x and green is y, so up to 256 x 256 no two pixels are alike; beyond that the values
    // wrap. The colours depend on the position alone, so two pictures of the same size are
    // identical and the packer may store them once.
    TestPng png = TestPng::blank(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            png.fill(x, y, 1, 1, static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                static_cast<std::uint8_t>(x * 7 + y * 13), 255);
    return png;
}

class PackerTest : public ::testing::Test {
protected:
    // Options follow the fixed --name and --out, and the input folder comes last. The result is
    // returned unchecked, since several tests expect a failure.
    ToolProcess::Result pack(const fs::path& input, const std::string& name, const std::vector<std::string>& options = {})
    {
        std::vector<std::string> argv {PACKER_BIN, "--name", name, "--out", out().string()};
        argv.insert(argv.end(), options.begin(), options.end());
        argv.push_back(input.string());
        return ToolProcess::run(argv, temp.path());
    }

    fs::path out() const { return temp / "out"; }
    // Creates the folder on first use; later calls find it there and leave its contents alone.
    fs::path input() const
    {
        fs::create_directories(temp / "in");
        return temp / "in";
    }

    // GoogleTest builds a new fixture for each test, so tests do not see one another's pictures or
    // sheets. Several runs inside one test do share the folder.
    TempDir temp;
};

// One set of options together with what the sheet must then satisfy.
struct PackCase {
    const char* label;
    std::vector<std::string> options;
    // The smallest gap in pixels that must lie between two different regions of the texture.
    int padding;
    // False demands that no frame is turned. True only drops that check, so it does not claim that
    // some frame was turned.
    bool rotation;
    // False demands that each frame keeps its full canvas. True drops the check.
    bool trim;
};

// GoogleTest finds this by argument type and prints the label in its reports instead of the
// struct's raw bytes.
void PrintTo(const PackCase& c, std::ostream* os) { *os << c.label; }

class PackerRoundTrip : public PackerTest, public ::testing::WithParamInterface<PackCase> { };

TEST_P(PackerRoundTrip, RebuildsEverySampleFramePixelForPixel)
{
    SKIP_WITHOUT_SAMPLES();
    const PackCase& c = GetParam();
    const auto run = pack(kFramesSrc, "sample", c.options);
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;

    const AtlasPlist atlas = AtlasPlist::read(out() / "sample.plist");
    const TestPng texture = TestPng::read(out() / "sample.png");
    EXPECT_EQ(atlas.doctype,
        "plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\"");
    EXPECT_EQ(atlas.format, 2);
    EXPECT_EQ(atlas.textureFileName, "sample.png");
    EXPECT_EQ(atlas.realTextureFileName, "sample.png");
    EXPECT_EQ(atlas.width, texture.width);
    EXPECT_EQ(atlas.height, texture.height);
    EXPECT_LE(std::max(texture.width, texture.height), 2048);

    // The sizes a loader must recover, as the sample set lists them.
    std::ifstream table(kAtlasSamples / "expected.tsv");
    std::string line;
    // Reads the table's heading line so that the loop starts at the first frame.
    std::getline(table, line);
    std::set<std::string> listed;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string name, width, height;
        std::getline(fields, name, '\t');
        std::getline(fields, width, '\t');
        std::getline(fields, height, '\t');
        listed.insert(name);
        ASSERT_TRUE(atlas.frames.count(name)) << name;
        EXPECT_EQ(atlas.frames.at(name).sourceWidth, std::stoi(width)) << name;
        EXPECT_EQ(atlas.frames.at(name).sourceHeight, std::stoi(height)) << name;
    }
    // Each listed name was found above, so equal counts mean that the sheet holds no extra frames
    // either.
    EXPECT_EQ(atlas.frames.size(), listed.size());

    const auto sources = readSourceFrames(kFramesSrc);
    for (const auto& [name, source] : sources) {
        ASSERT_TRUE(atlas.frames.count(name)) << name;
        const AtlasPlist::Frame& frame = atlas.frames.at(name);
        // Covers position, turning and trimming at once, since a mistake in any of them moves or
        // loses pixels in the rebuilt canvas.
        EXPECT_TRUE(AtlasPlist::rebuild(texture, frame) == source) << name;
        if (!c.rotation) {
            EXPECT_FALSE(frame.rotated) << name;
        }
        if (!c.trim) {
            EXPECT_EQ(frame.sourceColorRect, (AtlasPlist::Rect {0, 0, source.width, source.height})) << name;
        }
    }

    // A set, because frames with identical pictures may share one region. Without merging these,
    // the loop below would compare a region with itself and report an overlap.
    std::set<AtlasPlist::Rect> regions;
    for (const auto& [name, frame] : atlas.frames)
        regions.insert(regionOf(frame));
    // Starting b just after a visits each pair once.
    for (auto a = regions.begin(); a != regions.end(); ++a)
        for (auto b = std::next(a); b != regions.end(); ++b)
            EXPECT_TRUE(apart(*a, *b, c.padding)) << "frames at (" << a->x << "," << a->y << ") and (" << b->x << ","
                                                  << b->y << ") are closer than " << c.padding << " px";
}

// The label becomes part of the test's name, so it must be unique here and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Options, PackerRoundTrip,
    ::testing::Values(PackCase {"defaults", {}, 2, false, true},
        PackCase {"rotation", {"--rotate"}, 2, true, true},
        PackCase {"no_trim", {"--no-trim"}, 2, true, false},
        PackCase {"no_padding", {"--padding", "0"}, 0, true, true}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(PackerTest, TrimAndOffsetsAgreeWithAReferenceSheet)
{
    SKIP_WITHOUT_SAMPLES();
    ASSERT_EQ(pack(kFramesSrc, "sample").exitCode, 0);
    const AtlasPlist ours = AtlasPlist::read(out() / "sample.plist");
    // Packing positions differ between packers; trimming and offsets must not.
    const AtlasPlist reference = AtlasPlist::read(kAtlasSamples / "packer-rotated-trimmed.plist");
    // Equal counts, along with finding each reference name in our sheet, show that both sheets
    // hold the same frames.
    ASSERT_EQ(ours.frames.size(), reference.frames.size());
    for (const auto& [name, expected] : reference.frames) {
        ASSERT_TRUE(ours.frames.count(name)) << name;
        const AtlasPlist::Frame& frame = ours.frames.at(name);
        EXPECT_EQ(frame.sourceColorRect, expected.sourceColorRect) << name;
        // Width and height are the unturned size in both sheets, so they can be compared even
        // where the reference turned a frame.
        EXPECT_EQ(frame.frame.w, expected.frame.w) << name;
        EXPECT_EQ(frame.frame.h, expected.frame.h) << name;
        EXPECT_EQ(frame.offsetX, expected.offsetX) << name;
        EXPECT_EQ(frame.offsetY, expected.offsetY) << name;
        EXPECT_EQ(frame.sourceWidth, expected.sourceWidth) << name;
        EXPECT_EQ(frame.sourceHeight, expected.sourceHeight) << name;
    }
}

TEST_F(PackerTest, IdenticalSamplePicturesShareOneRectAndOthersDoNot)
{
    SKIP_WITHOUT_SAMPLES();
    ASSERT_EQ(pack(kFramesSrc, "sample").exitCode, 0);
    const AtlasPlist atlas = AtlasPlist::read(out() / "sample.plist");
    // Groups the names by the rectangle they point at; a group of two or more is a shared picture.
    std::map<AtlasPlist::Rect, std::vector<std::string>> byRect;
    for (const auto& [name, frame] : atlas.frames)
        byRect[frame.frame].push_back(name);
    for (const auto& [rect, names] : byRect) {
        if (names.size() > 1) {
            // The order is fixed because atlas.frames is sorted by name, and '.' comes before '_'.
            EXPECT_EQ(names, (std::vector<std::string> {"items/coin.png", "items/coin_copy.png"}));
        }
    }
    // The loop would also pass if nothing were shared. One rectangle fewer than there are frames
    // proves that the pair really was merged.
    EXPECT_EQ(byRect.size(), atlas.frames.size() - 1);
}

TEST_F(PackerTest, SameContentOnDifferentCanvasesIsStoredOnce)
{
    TestPng a = TestPng::blank(20, 20);
    TestPng b = TestPng::blank(30, 10);
    const TestPng content = patterned(6, 6);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) {
            // Copies the 4 bytes of one RGBA pixel. The same 6 x 6 content lands at (2, 3) on one
            // canvas and at (20, 1) on the other.
            std::copy_n(content.at(x, y), 4, a.at(2 + x, 3 + y));
            std::copy_n(content.at(x, y), 4, b.at(20 + x, 1 + y));
        }
    }
    TestPng c = a;
    // Canvas pixel (4, 4) is content pixel (2, 1), whose red goes from 2 to 3. The trimmed size
    // stays 6 x 6, so only a comparison of the pixels can tell this picture from the first.
    c.at(4, 4)[0] ^= 1;
    a.write(input() / "a.png");
    b.write(input() / "b.png");
    c.write(input() / "c.png");

    const auto run = pack(input(), "shared");
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    const AtlasPlist atlas = AtlasPlist::read(out() / "shared.plist");
    const TestPng texture = TestPng::read(out() / "shared.png");
    EXPECT_EQ(atlas.frames.at("a.png").frame, atlas.frames.at("b.png").frame);
    EXPECT_NE(atlas.frames.at("a.png").frame, atlas.frames.at("c.png").frame);
    // The shared rectangle says nothing about where the content sat, so each frame must keep its
    // own place on its canvas.
    EXPECT_EQ(atlas.frames.at("b.png").sourceColorRect, (AtlasPlist::Rect {20, 1, 6, 6}));
    EXPECT_TRUE(AtlasPlist::rebuild(texture, atlas.frames.at("a.png")) == a);
    EXPECT_TRUE(AtlasPlist::rebuild(texture, atlas.frames.at("b.png")) == b);
    EXPECT_TRUE(AtlasPlist::rebuild(texture, atlas.frames.at("c.png")) == c);
}

TEST_F(PackerTest, TurnsAFrameClockwiseWhenOnlyThatFits)
{
    // In 256x256 the two only fit stacked, which needs the tall one lying on its side.
    const TestPng wide = patterned(250, 120);
    // Upright, the two need 250 + 120 = 370 pixels along either axis. With one turned, both are
    // 250 wide and 120 high, and 120 + 2 + 120 = 242 fits in 256.
    const TestPng tall = patterned(120, 250);
    wide.write(input() / "wide.png");
    tall.write(input() / "tall.png");

    const auto turned = pack(input(), "turn", {"--max-size", "256", "--rotate"});
    ASSERT_EQ(turned.exitCode, 0) << turned.errorOutput;
    const AtlasPlist atlas = AtlasPlist::read(out() / "turn.plist");
    const TestPng texture = TestPng::read(out() / "turn.png");
    // Either may be the one on its side, but only one of them.
    EXPECT_NE(atlas.frames.at("tall.png").rotated, atlas.frames.at("wide.png").rotated);
    // Even if this is the turned frame, the plist must give its unturned size.
    EXPECT_EQ(atlas.frames.at("tall.png").frame.w, 120);
    EXPECT_EQ(atlas.frames.at("tall.png").frame.h, 250);
    EXPECT_TRUE(AtlasPlist::rebuild(texture, atlas.frames.at("tall.png")) == tall);
    EXPECT_TRUE(AtlasPlist::rebuild(texture, atlas.frames.at("wide.png")) == wide);

    // Removes the first run's sheet; otherwise the last check would find that plist and fail.
    fs::remove_all(out());
    const auto unturned = pack(input(), "turn", {"--max-size", "256"});
    EXPECT_NE(unturned.exitCode, 0);
    // The message has to name both the sheet and the size limit that was too small.
    EXPECT_NE(unturned.errorOutput.find("sheet 'turn'"), std::string::npos) << unturned.errorOutput;
    EXPECT_NE(unturned.errorOutput.find("256x256"), std::string::npos) << unturned.errorOutput;
    EXPECT_FALSE(fs::exists(out() / "turn.plist"));
}

TEST_F(PackerTest, SecondRunWritesTheSameBytesWithoutATimeStamp)
{
    SKIP_WITHOUT_SAMPLES();
    ASSERT_EQ(pack(kFramesSrc, "sample").exitCode, 0);
    const std::string plist = readBytes(out() / "sample.plist");
    const std::string png = readBytes(out() / "sample.png");
    // With the old files gone, the bytes compared below can only come from the second run.
    fs::remove_all(out());
    ASSERT_EQ(pack(kFramesSrc, "sample").exitCode, 0);
    EXPECT_EQ(readBytes(out() / "sample.plist"), plist);
    EXPECT_EQ(readBytes(out() / "sample.png"), png);
    const auto chunks = pngChunkTypes(png);
    // A tIME chunk holds a modification time, which would make the bytes differ from run to run.
    EXPECT_EQ(std::count(chunks.begin(), chunks.end(), "tIME"), 0);
    // Ending on IEND also shows that the chunk lengths were followed correctly to the end of the
    // file.
    EXPECT_EQ(chunks.back(), "IEND");
}

TEST_F(PackerTest, ApartWritesTwoSheetsOfTheWholeLayout)
{
    // Two folders packed as one: the same layout as one folder of all five, split in two.
    const fs::path all = temp / "all", main = temp / "main", words = temp / "words";
    for (const fs::path& folder : {all, main, words})
        fs::create_directories(folder);
    // The sizes all differ, so no two pictures are identical. A rectangle shared across the two
    // sheets would break the empty-region check below.
    const std::vector<std::pair<std::string, TestPng>> pictures {{"a.png", patterned(40, 30)},
        {"b_word.png", patterned(70, 20)}, {"c.png", patterned(25, 60)}, {"d_word.png", patterned(33, 33)},
        {"e.png", patterned(90, 12)}};
    for (const auto& [name, png] : pictures) {
        png.write(all / name);
        png.write((name.find("_word") != std::string::npos ? words : main) / name);
    }
    ASSERT_EQ(pack(all, "whole").exitCode, 0);
    // --apart takes the second sheet's name and its folder, while the normal input folder fills
    // the first sheet.
    const auto run = pack(main, "ui", {"--apart", "ui_words", words.string()});
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    const AtlasPlist whole = AtlasPlist::read(out() / "whole.plist");
    const TestPng wholeTexture = TestPng::read(out() / "whole.png");
    for (const auto& [sheet, names] : std::vector<std::pair<std::string, std::set<std::string>>> {
             {"ui", {"a.png", "c.png", "e.png"}}, {"ui_words", {"b_word.png", "d_word.png"}}}) {
        const AtlasPlist atlas = AtlasPlist::read(out() / (sheet + ".plist"));
        const TestPng texture = TestPng::read(out() / (sheet + ".png"));
        // Each sheet keeps the full size of the common layout, even though it holds only some of
        // the frames.
        EXPECT_EQ(texture.width, wholeTexture.width) << sheet;
        EXPECT_EQ(texture.height, wholeTexture.height) << sheet;
        std::set<std::string> held;
        for (const auto& [name, frame] : atlas.frames) {
            held.insert(name);
            // Equal rectangles mean that each frame stays exactly where the single-folder packing
            // put it.
            EXPECT_EQ(frame.frame, whole.frames.at(name).frame) << sheet << " " << name;
            const auto source = std::find_if(pictures.begin(), pictures.end(), [&](const auto& p) { return p.first == name; });
            ASSERT_NE(source, pictures.end()) << name;
            EXPECT_TRUE(AtlasPlist::rebuild(texture, frame) == source->second) << sheet << " " << name;
        }
        EXPECT_EQ(held, names) << sheet;
        // Nothing of the other part's frames is in this texture.
        for (const auto& [name, frame] : whole.frames) {
            // This sheet's own frames are meant to have pixels here; only the other sheet's places
            // must be empty.
            if (names.count(name))
                continue;
            const AtlasPlist::Rect r = regionOf(frame);
            for (int y = r.y; y < r.y + r.h; ++y)
                for (int x = r.x; x < r.x + r.w; ++x)
                    ASSERT_EQ(texture.at(x, y)[3], 0) << sheet << " holds pixels of " << name;
        }
    }

    // Only the name clashes with the first folder's a.png; the picture has another size. The clash
    // alone must make the run fail.
    patterned(8, 8).write(words / "a.png");
    fs::remove_all(out());
    const auto twice = pack(main, "ui", {"--apart", "ui_words", words.string()});
    EXPECT_EQ(twice.exitCode, 1);
    EXPECT_NE(twice.errorOutput.find("'a.png' is also in"), std::string::npos) << twice.errorOutput;
    EXPECT_FALSE(fs::exists(out() / "ui.plist"));
    // Giving both sheets the name "ui" is refused as a wrong option, with exit code 2, unlike the
    // clash of picture names, which gives 1.
    EXPECT_EQ(pack(main, "ui", {"--apart", "ui", words.string()}).exitCode, 2);
}

struct FewColoursCase {
    const char* label;
    // Receives a blank 64 x 48 picture and may draw on it or replace it entirely.
    std::function<void(TestPng&)> paint;
    int colourType; // in the packed texture's header: 3 palette, 4 grey and alpha, 6 RGBA
};

void PrintTo(const FewColoursCase& c, std::ostream* os) { *os << c.label; }

class PackerFewColours : public PackerTest, public ::testing::WithParamInterface<FewColoursCase> { };

// Pictures that fit a smaller PNG form are written in it, and still read back pixel for pixel
// (also the colour under full transparency, which filtering at a picture's edge samples).
TEST_P(PackerFewColours, WritesTheSmallerFormWithTheSamePixels)
{
    const FewColoursCase& c = GetParam();
    TestPng png = TestPng::blank(64, 48);
    c.paint(png);
    png.write(input() / "p.png");
    // Without trimming, the fully transparent parts stay in the sheet, so their hidden colours are
    // tested too.
    const auto run = pack(input(), "few", {"--no-trim"});
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    const std::string bytes = readBytes(out() / "few.png");
    ASSERT_GT(bytes.size(), 26u);
    // Byte 25 is the colour type in the PNG header: 8 bytes of signature, 8 of chunk length and
    // type, 4 each for width and height, then 1 for the bit depth.
    EXPECT_EQ(static_cast<int>(static_cast<unsigned char>(bytes[25])), c.colourType);
    const AtlasPlist atlas = AtlasPlist::read(out() / "few.plist");
    EXPECT_TRUE(AtlasPlist::rebuild(TestPng::read(out() / "few.png"), atlas.frames.at("p.png")) == png);
}

// The last case, many_colours, has 64 x 48 = 3072 different pixels, far beyond the 256 entries of
// a PNG palette, and they are not grey, so RGBA is the form left.
INSTANTIATE_TEST_SUITE_P(Forms, PackerFewColours,
    ::testing::Values(
        // A glyph page: white in every alpha on a transparent black page, and transparent white.
        FewColoursCase {"grey_in_many_alphas",
            [](TestPng& p) {
                // Column x gets alpha x * 4, from 0 to 252 in 64 steps. Column 0 is the
                // transparent white, which must not turn into transparent black.
                for (int x = 0; x < 64; ++x)
                    p.fill(x, 0, 1, 40, 255, 255, 255, static_cast<std::uint8_t>(x * 4));
                // An opaque mid grey, so that the grey channel has to carry more than black and
                // white.
                p.fill(0, 40, 64, 2, 128, 128, 128, 255);
            },
            4},
        FewColoursCase {"few_colours_one_translucent",
            [](TestPng& p) {
                p.fill(0, 0, 32, 24, 200, 30, 40, 255);
                p.fill(32, 0, 32, 24, 10, 200, 40, 128);
                // Alpha 0 with a blue that cannot be seen; the palette must keep it as an entry
                // separate from the blank quarter left over.
                p.fill(0, 24, 32, 24, 9, 9, 200, 0);
            },
            3},
        // Only full and no transparency: kept as RGBA (a palette might come back as a colour key).
        FewColoursCase {"few_colours_none_translucent",
            [](TestPng& p) {
                p.fill(0, 0, 32, 24, 200, 30, 40, 255);
                p.fill(0, 24, 32, 24, 9, 9, 200, 0);
            },
            6},
        FewColoursCase {"many_colours", [](TestPng& p) { p = patterned(64, 48); }, 6}),
    [](const auto& info) { return std::string(info.param.label); });

struct PackerErrorCase {
    const char* label;
    // Fills the empty input folder it is given. Most cases return that same folder; missing_folder
    // returns a path that was never created.
    std::function<fs::path(const fs::path& in)> setup; // returns the folder to pack
    // These come after the --name that pack() passes, so name_with_a_folder supplies a second
    // --name, and that is the one to be refused.
    std::vector<std::string> options;
    // In these cases 1 stands for pictures or folders that cannot be packed and 2 for an
    // unacceptable option.
    int exitCode;
    // Each text must appear somewhere in the error output, in any order.
    std::vector<std::string> mentions;
};

void PrintTo(const PackerErrorCase& c, std::ostream* os) { *os << c.label; }

class PackerErrors : public PackerTest, public ::testing::WithParamInterface<PackerErrorCase> { };

TEST_P(PackerErrors, FailWithAClearMessageAndWriteNothing)
{
    const PackerErrorCase& c = GetParam();
    const fs::path folder = c.setup(input());
    const auto run = pack(folder, "bad", c.options);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.errorOutput;
    for (const std::string& mention : c.mentions)
        EXPECT_NE(run.errorOutput.find(mention), std::string::npos) << "no '" << mention << "' in: " << run.errorOutput;
    // Neither half of the sheet may be left behind, since a plist without its texture, or the
    // reverse, would be useless to a loader.
    EXPECT_FALSE(fs::exists(out() / "bad.plist"));
    EXPECT_FALSE(fs::exists(out() / "bad.png"));
}

// Replaces whatever the file held. Binary mode keeps PNG bytes unchanged when a damaged picture is
// written this way.
void writeText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

INSTANTIATE_TEST_SUITE_P(Cases, PackerErrors,
    ::testing::Values(
        PackerErrorCase {"missing_folder", [](const fs::path& in) { return in / "nowhere"; }, {}, 1,
            {"nowhere", "not a folder"}},
        PackerErrorCase {"no_pictures",
            [](const fs::path& in) {
                // The folder exists and is not empty, so the error has to be about the lack of
                // pictures.
                writeText(in / "notes.txt", "hello");
                return in;
            },
            {}, 1, {"no .png files"}},
        PackerErrorCase {"not_a_png",
            [](const fs::path& in) {
                // A usable picture next to the false one: the packer must fail as a whole and not
                // pack just the good one.
                patterned(4, 4).write(in / "good.png");
                writeText(in / "fake.png", "this is text");
                return in;
            },
            {}, 1, {"fake.png", "not a PNG"}},
        PackerErrorCase {"truncated_png",
            [](const fs::path& in) {
                patterned(64, 64).write(in / "cut.png");
                // The bytes are read completely before the same path is overwritten with their
                // first half. The start stays a real PNG, so the damage shows only further in.
                const std::string bytes = readBytes(in / "cut.png");
                writeText(in / "cut.png", bytes.substr(0, bytes.size() / 2));
                return in;
            },
            {}, 1, {"cut.png"}},
        PackerErrorCase {"frame_larger_than_a_texture",
            [](const fs::path& in) {
                // 2100 pixels is more than the default limit of 2048, although the picture is only
                // 1 pixel high.
                patterned(2100, 1).write(in / "long.png");
                return in;
            },
            {}, 1, {"sheet 'bad'", "long.png", "2048x2048"}},
        PackerErrorCase {"sheet_too_full",
            [](const fs::path& in) {
                // These five are identical and can share one 40 x 40 place, which fits in 64 x 64,
                // so on their own they would not overfill the sheet.
                for (int i = 0; i < 5; ++i)
                    patterned(40, 40).write(in / ("tile" + std::to_string(i) + ".png"));
                TestPng odd = patterned(40, 40);
                // One changed bit makes this a second distinct picture. Two of them need 80 pixels
                // along one axis, more than the 64 allowed.
                odd.at(0, 0)[0] ^= 1;
                odd.write(in / "tile_odd.png");
                return in;
            },
            {"--max-size", "64"}, 1, {"sheet 'bad'", "do not fit"}},
        PackerErrorCase {"name_with_a_folder", [](const fs::path& in) { return in; }, {"--name", "../bad"}, 2,
            {"--name"}}),
    [](const auto& info) { return std::string(info.param.label); });

} // namespace
