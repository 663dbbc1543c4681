/*
 * Turns BMFont text into glyph, kerning and page tables, then attaches the page textures.
 * getOrLoad resolves the file name, looks in the cache, reads the text, hands it to parse, and
 * checks and loads the pages before it stores the font. parse leaves all measures in texture
 * pixels; getOrLoad converts them to design units once the first page's content scale is known.
 * The returned pointers are borrowed from the cache or the autorelease pool, so a caller that
 * keeps one must retain it.
 */
#include "engine/scene/BitmapFont.h"

#include <filesystem>
#include <iterator>
#include <optional>
#include <system_error>

#include "engine/core/AssetMiss.h"
#include "engine/core/FileUtils.h"
#include "engine/scene/AssetPath.h"
#include "engine/scene/NumberParser.h"
#include "engine/scene/TextureCache.h"

namespace engine {

namespace {

constexpr int64_t kMaxCodePoint = 0x10FFFF;
// Far more pages than any font has; page ids above it are damage.
constexpr int64_t kMaxPages = 256;
// A text font of every Unicode character with kerning is a few megabytes; a larger file is not
// a font, and parsing it would cost memory in proportion.
constexpr size_t kMaxFontBytes = 8u << 20;

// The key is the resolved path, so two names that resolve to the same file share one font. The
// entry's RefPtr keeps the font alive until purgeCache.
std::map<std::string, RefPtr<BitmapFont>>& fontCache() {
    // Never destroyed: fonts hold page textures (see TextureCache::getInstance).
    static auto* const cache = new std::map<std::string, RefPtr<BitmapFont>>();
    return *cache;
}

// '\r' counts as blank so that files with CRLF line ends parse; otherwise it would stick to the
// last bare value of the line.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// One line of the text format: a tag followed by key=value fields. Values may be quoted
// (spaces allowed inside, no escapes) or bare; fields are separated by runs of spaces or tabs.
struct Line {
    // The tag and the fields are views into the parsed text, so a Line must not outlive that text.
    std::string_view tag;
    std::vector<std::pair<std::string_view, std::string_view>> fields;

    // When a key is repeated the first field wins. A key without '=' is found with an empty value,
    // which differs from a key that is absent.
    std::optional<std::string_view> get(std::string_view key) const {
        for (const auto& [k, v] : fields)
            if (k == key) return v;
        return std::nullopt;
    }
};

// For `page id=0 file="a b.png"` the tag is "page" and the fields are (id, 0) and (file, a b.png).
// A blank line gives an empty tag, which parse skips.
Line splitLine(std::string_view text) {
    Line line;
    size_t pos = 0;
    auto skipBlanks = [&] {
        while (pos < text.size() && isBlank(text[pos])) ++pos;
    };
    skipBlanks();
    size_t start = pos;
    while (pos < text.size() && !isBlank(text[pos])) ++pos;
    line.tag = text.substr(start, pos - start);
    while (true) {
        skipBlanks();
        if (pos >= text.size()) break;
        start = pos;
        while (pos < text.size() && !isBlank(text[pos]) && text[pos] != '=') ++pos;
        std::string_view key = text.substr(start, pos - start);
        std::string_view value;
        if (pos < text.size() && text[pos] == '=') {
            ++pos;
            if (pos < text.size() && text[pos] == '"') {
                size_t close = text.find('"', pos + 1);
                // An unclosed quote takes the rest of the line as its value, and pos then stops at
                // the end of the text instead of one past it.
                if (close == std::string_view::npos) close = text.size();
                value = text.substr(pos + 1, close - pos - 1);
                pos = close == text.size() ? close : close + 1;
            } else {
                start = pos;
                while (pos < text.size() && !isBlank(text[pos])) ++pos;
                value = text.substr(start, pos - start);
            }
        }
        // A field such as "=5" has no key and is dropped. Its '=' and value have been consumed by
        // now, so the loop still moves on.
        if (!key.empty()) line.fields.emplace_back(key, value);
    }
    return line;
}

// False both when the key is absent and when its value is not a number. An absent key leaves `out`
// untouched, so the caller's default stands.
bool getNumber(const Line& line, std::string_view key, float& out) {
    auto value = line.get(key);
    return value && NumberParser::parseFloat(*value, out);
}

bool getInteger(const Line& line, std::string_view key, int64_t& out) {
    auto value = line.get(key);
    return value && NumberParser::parseInteger(*value, out);
}

bool isCodePoint(int64_t id) { return id >= 0 && id <= kMaxCodePoint; }

// The first code point fills the upper 32 bits and the second the lower, so the pair (65, 86) gets
// a different key from (86, 65).
uint64_t kerningKey(uint32_t first, uint32_t second) {
    return (static_cast<uint64_t>(first) << 32) | second;
}

}  // namespace

// A bad "common" or "page" line fails the whole font, while a bad "char" or "kerning" line is
// skipped and the rest still loads.
BitmapFont* BitmapFont::parse(std::string_view text, std::string* error) {
    if (error) error->clear();
    RefPtr<BitmapFont> font(new BitmapFont());
    font->release();  // the RefPtr now holds the only reference
    bool sawCommon = false;
    size_t lineNumber = 0;
    size_t pos = 0;
    // The test is <= so that a last line without '\n' is handled like the others. Text that ends
    // in '\n', or is empty, gives one more empty line, which is skipped.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        Line line = splitLine(raw);
        if (line.tag.empty()) continue;

        if (line.tag == "info") {
            if (auto face = line.get("face")) font->_face = std::string(*face);
        } else if (line.tag == "common") {
            float lineHeight = 0, base = 0;
            if (!getNumber(line, "lineHeight", lineHeight) || lineHeight <= 0) {
                if (error) *error = "line " + std::to_string(lineNumber) + ": bad lineHeight";
                return nullptr;
            }
            // The result is ignored because the base is optional; without the key it stays 0.
            getNumber(line, "base", base);
            font->_lineHeight = lineHeight;
            font->_base = base;
            sawCommon = true;
        } else if (line.tag == "page") {
            int64_t id = -1;
            auto file = line.get("file");
            if (!getInteger(line, "id", id) || id < 0 || id >= kMaxPages || !file ||
                file->empty()) {
                if (error) *error = "line " + std::to_string(lineNumber) + ": bad page";
                return nullptr;
            }
            // Pages may be declared in any order. If id 2 comes first the list grows to three
            // entries, with 0 and 1 left empty until their own lines fill them; getOrLoad refuses
            // a font that still has such a gap.
            if (font->_pageFiles.size() <= static_cast<size_t>(id))
                font->_pageFiles.resize(static_cast<size_t>(id) + 1);
            font->_pageFiles[static_cast<size_t>(id)] = std::string(*file);
        } else if (line.tag == "char") {
            int64_t id = -1, page = 0;
            Glyph glyph;
            float x = 0, y = 0, w = 0, h = 0;
            if (!getInteger(line, "id", id) || !isCodePoint(id)) continue;
            if (!getNumber(line, "x", x) || !getNumber(line, "y", y) ||
                !getNumber(line, "width", w) || !getNumber(line, "height", h) || w < 0 || h < 0)
                continue;
            // Offsets and advance default to 0 when left out, but must be numbers if given.
            if ((line.get("xoffset") && !getNumber(line, "xoffset", glyph.xOffset)) ||
                (line.get("yoffset") && !getNumber(line, "yoffset", glyph.yOffset)) ||
                (line.get("xadvance") && !getNumber(line, "xadvance", glyph.xAdvance)) ||
                (line.get("page") && !getInteger(line, "page", page)) || page < 0 ||
                page >= kMaxPages)
                continue;
            glyph.rect = Rect(x, y, w, h);
            // The size equals the pixel rect for now; getOrLoad divides it when the page has a
            // content scale other than 1.
            glyph.size = Size(w, h);
            glyph.page = static_cast<int>(page);
            // When a code point is listed twice the later line replaces the earlier one. Kerning
            // pairs below follow the same rule.
            font->_glyphs.insert_or_assign(static_cast<uint32_t>(id), glyph);
        } else if (line.tag == "kerning") {
            int64_t first = -1, second = -1;
            float amount = 0;
            if (!getInteger(line, "first", first) || !getInteger(line, "second", second) ||
                !isCodePoint(first) || !isCodePoint(second) || !getNumber(line, "amount", amount))
                continue;
            font->_kernings.insert_or_assign(
                kerningKey(static_cast<uint32_t>(first), static_cast<uint32_t>(second)), amount);
        }
        // "chars", "kernings" and unknown tags carry nothing we need; their counts are not
        // trusted.
    }
    if (!sawCommon) {
        if (error) *error = "no 'common' line with the line height";
        return nullptr;
    }
    // A glyph on a page the font never declares could not be drawn.
    for (auto it = font->_glyphs.begin(); it != font->_glyphs.end();) {
        size_t page = static_cast<size_t>(it->second.page);
        if (page >= font->_pageFiles.size() || font->_pageFiles[page].empty())
            it = font->_glyphs.erase(it);
        else
            ++it;
    }
    // The local RefPtr drops its reference on return, so a second one is taken first and handed to
    // the autorelease pool. Without it the font would be destroyed before the caller received it.
    font->retain();
    font->autorelease();
    return font.get();
}

// A failed load leaves nothing in the cache, so the next call for the same file tries again from
// the start.
BitmapFont* BitmapFont::getOrLoad(const std::string& fntFile, std::string* error, SourcePlace where) {
    if (error) error->clear();
    auto fail = [&](const std::string& file, const std::string& problem) -> BitmapFont* {
        if (error) *error = file + ": " + problem;
        return nullptr;
    };
    FileUtils* files = FileUtils::getInstance();
    std::string path = files->fullPathForFilename(fntFile);
    if (path.empty()) {
        if (!error) AssetMiss::report(AssetMiss::Kind::Font, fntFile, where);
        return fail(fntFile.empty() ? std::string("(no file name)") : fntFile, "file not found");
    }
    auto& cache = fontCache();
    if (auto found = cache.find(path); found != cache.end()) return found->second.get();

    // The error_code overload reports failure without throwing. If the size can't be had this
    // check is passed over, and the same limit goes to getContents below.
    std::error_code sizeError;
    const auto bytes = std::filesystem::file_size(path, sizeError);
    if (!sizeError && bytes > kMaxFontBytes)
        return fail(path, "too large for a font (more than " + std::to_string(kMaxFontBytes >> 20) +
                              " MB)");
    std::optional<std::string> text = files->getContents(path, kMaxFontBytes);
    if (!text) return fail(path, "cannot be read");
    std::string problem;
    RefPtr<BitmapFont> font = parse(*text, &problem);
    if (!font) return fail(path, problem);
    if (font->_pageFiles.empty()) return fail(path, "the font names no page image");

    std::string folder = AssetPath::directoryOf(path);
    // Any page that fails ends the load, so _pages[i] belongs to _pageFiles[i] and a glyph's page
    // number can index both lists.
    for (size_t i = 0; i < font->_pageFiles.size(); ++i) {
        const std::string& name = font->_pageFiles[i];
        if (name.empty()) return fail(path, "page " + std::to_string(i) + " is not declared");
        if (!AssetPath::isContainedRelative(name))
            return fail(path, "page " + std::to_string(i) + " '" + name +
                                  "' is refused: it must be a relative path inside the font's "
                                  "folder");
        std::string pageError;
        Texture* texture =
            TextureCache::getInstance()->addImage(AssetPath::join(folder, name), &pageError);
        if (!texture)
            return fail(path, "page " + std::to_string(i) + " '" + name +
                                  "' does not load: " + pageError);
        font->_pages.emplace_back(texture);
    }
    // A glyph reaching outside its page would sample beyond the image.
    for (auto it = font->_glyphs.begin(); it != font->_glyphs.end();) {
        // The index is in range: parse dropped the glyphs on undeclared pages, and each declared
        // page has its texture by now.
        const Texture* page = font->_pages[static_cast<size_t>(it->second.page)].get();
        const Rect& r = it->second.rect;
        bool inside = r.getMinX() >= 0 && r.getMinY() >= 0 &&
                      r.getMaxX() <= static_cast<float>(page->getPixelsWide()) &&
                      r.getMaxY() <= static_cast<float>(page->getPixelsHigh());
        it = inside ? std::next(it) : font->_glyphs.erase(it);
    }
    // A font of the 2x art set measures twice the pixels; text keeps its size in design units.
    const float scale = font->_pages.front()->getContentScale();
    if (scale != 1) {
        font->_lineHeight /= scale;
        font->_base /= scale;
        for (auto& [codePoint, glyph] : font->_glyphs) {
            glyph.size = Size(glyph.rect.size.width / scale, glyph.rect.size.height / scale);
            glyph.xOffset /= scale;
            glyph.yOffset /= scale;
            glyph.xAdvance /= scale;
        }
        for (auto& [pair, amount] : font->_kernings) amount /= scale;
    }
    // Stored last, so that a font with missing pages or unscaled metrics can't be found by a later
    // call.
    cache.emplace(path, font);
    return font.get();
}

// Drops the cache's own references. A font still held elsewhere, by a Label for instance, lives
// on, but the next getOrLoad builds a new object for the same path.
void BitmapFont::purgeCache() { fontCache().clear(); }

// The pointer refers to an entry of the map and stays valid as long as the font does; Label stores
// such pointers beside its own reference to the font.
const BitmapFont::Glyph* BitmapFont::getGlyph(uint32_t codePoint) const {
    auto found = _glyphs.find(codePoint);
    return found != _glyphs.end() ? &found->second : nullptr;
}

float BitmapFont::getKerning(uint32_t first, uint32_t second) const {
    auto found = _kernings.find(kerningKey(first, second));
    return found != _kernings.end() ? found->second : 0.0f;
}

// Null for a page number out of range, and for a font that came from parse alone, which has no
// textures.
Texture* BitmapFont::getPageTexture(int page) const {
    if (page < 0 || static_cast<size_t>(page) >= _pages.size()) return nullptr;
    return _pages[static_cast<size_t>(page)].get();
}

}  // namespace engine
