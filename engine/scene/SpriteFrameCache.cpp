/*
 * Reads XML property-list atlases into a map from frame name to SpriteFrame. A file is located,
 * size-checked, parsed, matched with its texture and then read frame by frame; text with a ready
 * texture joins at the parsing step. Trouble with the atlas as a whole returns false before any
 * frame is added. A single bad frame is skipped and listed in `error` while the rest still load,
 * so `error` can hold text even when the result is true.
 */
#include "engine/scene/SpriteFrameCache.h"

#include <pugixml.hpp>

#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "engine/core/AssetMiss.h"
#include "engine/core/FileUtils.h"
#include "engine/scene/AssetPath.h"
#include "engine/scene/NumberParser.h"
#include "engine/scene/TextureCache.h"

namespace engine {

namespace {

// Far beyond any texture (Texture::MAX_SIZE) yet small enough that sums of two values stay
// exact in float; anything larger in an atlas is damage, not data.
constexpr float kMaxValue = 65536.0f;
// Thousands of frames take well under a megabyte; a larger file is not an atlas, and its XML
// tree would cost memory in proportion.
constexpr size_t kMaxAtlasBytes = 8u << 20;

// Reads the brace syntax of atlas strings ("{x,y}", "{{x,y},{w,h}}"): spaces are allowed
// between tokens, numbers must be plain decimal and finite.
class BraceReader {
public:
    // Keeps only a view, so the text must outlive the reader.
    explicit BraceReader(std::string_view text) : _text(text) {}

    // On a mismatch the character is not consumed, though spaces before it are.
    bool expect(char c) {
        skipSpaces();
        if (_pos >= _text.size() || _text[_pos] != c) return false;
        ++_pos;
        return true;
    }
    // Takes everything up to the next comma or brace as one number. "{1 2,3}" therefore fails on
    // the slice "1 2", and "{,3}" on an empty slice.
    bool number(float& out) {
        skipSpaces();
        size_t start = _pos;
        while (_pos < _text.size() && _text[_pos] != ',' && _text[_pos] != '}' &&
               _text[_pos] != '{')
            ++_pos;
        return NumberParser::parseFloat(NumberParser::trim(_text.substr(start, _pos - start)),
                                        out, kMaxValue);
    }
    // Stops at the first failing token, and `first` may already be written by then. The parsers
    // below read into locals for that reason.
    bool pair(float& first, float& second) {
        return expect('{') && number(first) && expect(',') && number(second) && expect('}');
    }
    // Lets the parsers reject leftovers such as "{1,2}x".
    bool atEnd() {
        skipSpaces();
        return _pos == _text.size();
    }

private:
    void skipSpaces() {
        while (_pos < _text.size() && (_text[_pos] == ' ' || _text[_pos] == '\t')) ++_pos;
    }
    std::string_view _text;
    size_t _pos = 0;
};

// Writes `out` only on success, so a default set by the caller stays when the text is bad.
bool parsePoint(std::string_view text, Vec2& out) {
    BraceReader reader(text);
    float x = 0, y = 0;
    if (!reader.pair(x, y) || !reader.atEnd()) return false;
    out = Vec2(x, y);
    return true;
}

bool parseSize(std::string_view text, Size& out) {
    Vec2 p;
    // Points may be negative, sizes may not: "{-1,4}" is a valid offset but no size.
    if (!parsePoint(text, p) || p.x < 0 || p.y < 0) return false;
    out = Size(p.x, p.y);
    return true;
}

bool parseRect(std::string_view text, Rect& out) {
    BraceReader reader(text);
    float x = 0, y = 0, w = 0, h = 0;
    // For "{{2,4},{30,50}}" this takes the outer brace, the pair 2,4, the comma, the pair 30,50
    // and the closing brace.
    if (!reader.expect('{') || !reader.pair(x, y) || !reader.expect(',') || !reader.pair(w, h) ||
        !reader.expect('}') || !reader.atEnd())
        return false;
    // Only the size is checked here; a frame with a negative position is turned away later by
    // liesInside().
    if (w < 0 || h < 0) return false;
    out = Rect(x, y, w, h);
    return true;
}

// Text between tags is a node too in pugixml, so the walks below filter by type.
bool isElement(const pugi::xml_node& node) { return node.type() == pugi::node_element; }

// Returns a null node at the end of the list; pugixml accepts calls on null nodes, so callers can
// chain without a check.
pugi::xml_node nextElement(pugi::xml_node node) {
    node = node.next_sibling();
    while (node && !isElement(node)) node = node.next_sibling();
    return node;
}

// The value element that follows <key>name</key> in a plist <dict>.
pugi::xml_node dictValue(const pugi::xml_node& dict, std::string_view name) {
    // Looks at direct children only, and the first of several equal keys wins. If a key has no
    // value and another key follows, that second <key> element is returned, and the callers' tag
    // checks reject it.
    for (pugi::xml_node child = dict.first_child(); child; child = child.next_sibling()) {
        if (!isElement(child) || std::strcmp(child.name(), "key") != 0) continue;
        if (name == child.child_value()) return nextElement(child);
    }
    return {};
}

// False for a null node as well, so a missing dictionary and one of the wrong type are handled
// alike.
bool isDict(const pugi::xml_node& node) { return node && std::strcmp(node.name(), "dict") == 0; }

// Missing keys are "absent"; present but unreadable ones make the frame bad.
enum class Field { Absent, Ok, Bad };

// `out` becomes a view into the XML document and is valid only as long as the document is.
Field stringField(const pugi::xml_node& dict, const char* key, std::string_view& out) {
    pugi::xml_node value = dictValue(dict, key);
    if (!value) return Field::Absent;
    if (std::strcmp(value.name(), "string") != 0) return Field::Bad;
    out = value.child_value();
    return Field::Ok;
}

// Property lists write booleans as empty <true/> and <false/> tags, so the tag name is the value.
// `out` changes only on Ok.
Field boolField(const pugi::xml_node& dict, const char* key, bool& out) {
    pugi::xml_node value = dictValue(dict, key);
    if (!value) return Field::Absent;
    if (std::strcmp(value.name(), "true") == 0) out = true;
    else if (std::strcmp(value.name(), "false") == 0) out = false;
    else return Field::Bad;
    return Field::Ok;
}

// Numbers written as <string> are accepted too. Text such as "12px" is Bad, as is anything beyond
// kMaxValue in either direction.
Field numberField(const pugi::xml_node& dict, const char* key, float& out) {
    pugi::xml_node value = dictValue(dict, key);
    if (!value) return Field::Absent;
    const char* tag = value.name();
    if (std::strcmp(tag, "real") != 0 && std::strcmp(tag, "integer") != 0 &&
        std::strcmp(tag, "string") != 0)
        return Field::Bad;
    return NumberParser::parseFloat(NumberParser::trim(value.child_value()), out, kMaxValue)
               ? Field::Ok
               : Field::Bad;
}

// Joins the string lookup with one of the parsers above. Absent and Bad from the lookup pass
// through unchanged, so the caller can still tell a missing key from a damaged one.
template <typename T>
Field parsedField(const pugi::xml_node& dict, const char* key, T& out,
                  bool (*parse)(std::string_view, T&)) {
    std::string_view text;
    Field field = stringField(dict, key, text);
    if (field != Field::Ok) return field;
    return parse(text, out) ? Field::Ok : Field::Bad;
}

// One frame as the file gives it, in texture pixels; addFramesFromRoot() converts offset and
// original size to design units.
struct FrameData {
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size originalSize;
    std::vector<std::string> aliases;
};

// Reads one frame dictionary in the given format; on failure `problem` says what is wrong.
bool readFrame(const pugi::xml_node& dict, int format, FrameData& out, std::string& problem) {
    // The calls below are chained with ||, so reading stops at the first failure and `problem`
    // names that key.
    auto require = [&](Field field, const char* key) {
        if (field == Field::Ok) return true;
        problem = std::string(field == Field::Absent ? "missing " : "malformed ") + key;
        return false;
    };
    // An absent key passes and leaves the preset default in place; only a damaged value fails the
    // frame.
    auto optional = [&](Field field, const char* key) {
        if (field != Field::Bad) return true;
        problem = std::string("malformed ") + key;
        return false;
    };

    out.originalSize = Size();
    // This format spells each number as its own key and has no rotation.
    if (format == 0) {
        float x = 0, y = 0, w = 0, h = 0, ox = 0, oy = 0, sw = 0, sh = 0;
        if (!require(numberField(dict, "x", x), "x") || !require(numberField(dict, "y", y), "y") ||
            !require(numberField(dict, "width", w), "width") ||
            !require(numberField(dict, "height", h), "height") ||
            !optional(numberField(dict, "offsetX", ox), "offsetX") ||
            !optional(numberField(dict, "offsetY", oy), "offsetY") ||
            !optional(numberField(dict, "originalWidth", sw), "originalWidth") ||
            !optional(numberField(dict, "originalHeight", sh), "originalHeight"))
            return false;
        // numberField() allows negatives because the offsets need them, so width and height are
        // checked separately.
        if (w < 0 || h < 0) {
            problem = "negative size";
            return false;
        }
        out.rect = Rect(x, y, w, h);
        out.rotated = false;
        out.offset = Vec2(ox, oy);
        // Old exporters wrote the untrimmed size with a sign; only its magnitude matters.
        out.originalSize = Size(sw < 0 ? -sw : sw, sh < 0 ? -sh : sh);
    } else if (format == 1 || format == 2) {
        // Defaults for the optional keys, set before reading because absent keys leave them
        // untouched.
        out.offset = Vec2();
        out.rotated = false;
        if (!require(parsedField(dict, "frame", out.rect, parseRect), "frame") ||
            !optional(parsedField(dict, "offset", out.offset, parsePoint), "offset") ||
            !optional(boolField(dict, "rotated", out.rotated), "rotated") ||
            !optional(parsedField(dict, "sourceSize", out.originalSize, parseSize), "sourceSize"))
            return false;
        // Checked for form only: a damaged rectangle rejects the frame, but placement comes from
        // `offset`.
        Rect colorRect;
        if (!optional(parsedField(dict, "sourceColorRect", colorRect, parseRect),
                      "sourceColorRect"))
            return false;
    } else {
        Rect textureRect;
        // -1 stands for "absent". parseSize() never yields a negative size, so the later test
        // cannot mistake a real value for it.
        Size spriteSize(-1, -1);
        out.offset = Vec2();
        out.rotated = false;
        if (!require(parsedField(dict, "textureRect", textureRect, parseRect), "textureRect") ||
            !optional(parsedField(dict, "spriteSize", spriteSize, parseSize), "spriteSize") ||
            !optional(parsedField(dict, "spriteOffset", out.offset, parsePoint), "spriteOffset") ||
            !optional(boolField(dict, "textureRotated", out.rotated), "textureRotated") ||
            !optional(parsedField(dict, "spriteSourceSize", out.originalSize, parseSize),
                      "spriteSourceSize"))
            return false;
        out.rect = textureRect;
        // The explicit size wins over the rectangle's. With textureRect "{{0,0},{50,30}}" and
        // spriteSize "{30,50}", the frame is 30 x 50, which is the unrotated size that SpriteFrame
        // expects.
        if (spriteSize.width >= 0) out.rect.size = spriteSize;
        // Aliases are optional, but a value that is not an array rejects the whole frame.
        if (pugi::xml_node aliases = dictValue(dict, "aliases")) {
            if (std::strcmp(aliases.name(), "array") != 0) {
                problem = "malformed aliases";
                return false;
            }
            for (pugi::xml_node alias = aliases.first_child(); alias;
                 alias = alias.next_sibling()) {
                // Entries that are empty or not strings are passed over without a message.
                if (isElement(alias) && std::strcmp(alias.name(), "string") == 0 &&
                    *alias.child_value())
                    out.aliases.emplace_back(alias.child_value());
            }
        }
    }
    // An exporter that leaves out the untrimmed size did not trim.
    if (out.originalSize.width == 0 && out.originalSize.height == 0)
        out.originalSize = out.rect.size;
    return true;
}

bool liesInside(const FrameData& frame, const Texture& texture) {
    // A turned frame covers height x width. At x = 90 in an image 128 wide, a 30 x 50 frame ends
    // at 120 when upright but at 140 when turned, so only the upright one fits.
    float coveredW = frame.rotated ? frame.rect.size.height : frame.rect.size.width;
    float coveredH = frame.rotated ? frame.rect.size.width : frame.rect.size.height;
    // The image itself: an annex of upright copies holds no frames of the file.
    return frame.rect.origin.x >= 0 && frame.rect.origin.y >= 0 &&
           frame.rect.origin.x + coveredW <= static_cast<float>(texture.getImagePixelsWide()) &&
           frame.rect.origin.y + coveredH <= static_cast<float>(texture.getImagePixelsHigh());
}

// Parses plist text into `doc` and returns its top-level <dict>, or fills `problem`.
pugi::xml_node parsePlist(std::string_view text, pugi::xml_document& doc, std::string& problem) {
    // The checks before the XML parser give a clear message for files that it would only call
    // malformed.
    if (NumberParser::trim(text).empty()) {
        problem = "empty file";
        return {};
    }
    if (text.substr(0, 6) == "bplist") {
        problem = "binary property lists are not supported (expected XML)";
        return {};
    }
    if (text.size() >= 4 && text.substr(0, 4) == "\x89PNG") {
        problem = "not a property list (the file is a PNG image)";
        return {};
    }
    // The DOCTYPE names Apple's DTD by URL; pugixml skips it and never fetches anything.
    pugi::xml_parse_result result = doc.load_buffer(text.data(), text.size());
    // The offset in the message helps to find the damaged place in the file.
    if (!result) {
        problem = std::string("not valid XML (") + result.description() + " at byte " +
                  std::to_string(result.offset) + ")";
        return {};
    }
    pugi::xml_node plist = doc.child("plist");
    pugi::xml_node root;
    if (plist) {
        // Only the first element under <plist> can be the root; if it is not a <dict>, later
        // siblings are not tried.
        for (pugi::xml_node child = plist.first_child(); child; child = child.next_sibling()) {
            if (isElement(child)) {
                root = child;
                break;
            }
        }
    }
    if (!isDict(root)) {
        problem = "not a property list (no <plist><dict> at the top)";
        return {};
    }
    // The node is a handle into `doc`, so the caller must keep the document alive while using it.
    return root;
}

// Puts the prefix before every line, with newlines between lines and none at the end.
std::string joinLines(const std::vector<std::string>& lines, const std::string& prefix) {
    std::string out;
    for (const std::string& line : lines) {
        if (!out.empty()) out += '\n';
        out += prefix + line;
    }
    return out;
}

// Shared by both loading functions, which have checked `texture` for null. Returns false only for
// atlas-wide trouble, before the map is touched; it returns true even if every frame was skipped.
bool addFramesFromRoot(std::map<std::string, RefPtr<SpriteFrame>>& frames,
                              const pugi::xml_node& root, Texture* texture,
                              std::vector<std::string>& problems) {
    // An atlas without metadata, or without a format in it, is read as format 0.
    int format = 0;
    pugi::xml_node metadata = dictValue(root, "metadata");
    if (isDict(metadata)) {
        float value = 0;
        Field field = numberField(metadata, "format", value);
        // The round trip through int rejects fractions: 2.5 comes back as 2 and differs, 3.0
        // passes. numberField() has already limited the value, so the cast cannot overflow.
        if (field == Field::Bad || value != static_cast<float>(static_cast<int>(value))) {
            problems.push_back("malformed metadata format");
            return false;
        }
        format = static_cast<int>(value);
    }
    // Leaves 0 to 3, so the last branch of readFrame() handles format 3 alone.
    if (format < 0 || format > 3) {
        problems.push_back("unsupported atlas format " + std::to_string(format));
        return false;
    }
    pugi::xml_node framesDict = dictValue(root, "frames");
    if (!isDict(framesDict)) {
        problems.push_back("no 'frames' dictionary");
        return false;
    }
    // Steps from key to key and looks up each value separately, so a damaged value does not stop
    // the walk.
    for (pugi::xml_node key = framesDict.first_child(); key; key = key.next_sibling()) {
        if (!isElement(key) || std::strcmp(key.name(), "key") != 0) continue;
        std::string name = key.child_value();
        pugi::xml_node value = nextElement(key);
        if (name.empty()) {
            problems.push_back("a frame without a name skipped");
            continue;
        }
        if (!isDict(value)) {
            problems.push_back("frame '" + name + "' skipped: not a dictionary");
            continue;
        }
        // Fresh for each frame, so rotation or aliases of the previous one cannot carry over.
        FrameData data;
        std::string problem;
        if (!readFrame(value, format, data, problem)) {
            problems.push_back("frame '" + name + "' skipped: " + problem);
            continue;
        }
        // Runs before any frame is created or its pixels are copied, so both work with a region
        // inside the image.
        if (!liesInside(data, *texture)) {
            problems.push_back("frame '" + name + "' skipped: it lies outside the " +
                               std::to_string(texture->getImagePixelsWide()) + "x" +
                               std::to_string(texture->getImagePixelsHigh()) + " texture");
            continue;
        }
        // The region stays in texture pixels while offset and canvas are divided: at scale 2, an
        // offset of 8 pixels becomes 4 design units.
        const float scale = texture->getContentScale();
        RefPtr<SpriteFrame> frame = SpriteFrame::create(
            texture, data.rect, data.rotated, Vec2(data.offset.x / scale, data.offset.y / scale),
            Size(data.originalSize.width / scale, data.originalSize.height / scale));
        if (data.rotated) {
            const Rect& r = data.rect;
            const auto whole = [](float v) { return v == static_cast<float>(static_cast<int>(v)); };
            // The copy works on whole pixels. A turned frame with fractional edges gets no copy
            // and is drawn turned instead.
            if (whole(r.origin.x) && whole(r.origin.y) && whole(r.size.width) && whole(r.size.height)) {
                // No copy is not an error: without setUprightOrigin() the frame keeps drawing from
                // its turned region.
                if (auto copy = texture->addUprightCopy(
                        static_cast<int>(r.origin.x), static_cast<int>(r.origin.y),
                        static_cast<int>(r.size.width), static_cast<int>(r.size.height)))
                    frame->setUprightOrigin(Vec2(static_cast<float>(copy->toX), static_cast<float>(copy->toY)));
            }
        }
        // A later frame replaces an earlier one of the same name, also across atlases. Sprites
        // showing the old frame hold their own reference and keep it.
        frames.insert_or_assign(name, frame);
        // Aliases share the one frame object, so isFrameDisplayed() is true whichever of the names
        // was used. An alias also replaces an existing frame of that name.
        for (const std::string& alias : data.aliases) frames.insert_or_assign(alias, frame);
    }
    return true;
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    // Never destroyed: its frames hold textures (see TextureCache::getInstance).
    static SpriteFrameCache* const instance = new SpriteFrameCache();
    // The static local is initialised once, on the first call, even with several threads.
    return instance;
}

bool SpriteFrameCache::addSpriteFramesWithData(std::string_view plistText, Texture* texture,
                                               std::string* error) {
    // Cleared first so that text from an earlier call cannot pass for a new problem.
    if (error) error->clear();
    if (!texture) {
        if (error) *error = "no texture for the atlas";
        return false;
    }
    pugi::xml_document doc;
    std::string problem;
    // `root` points into `doc`, which therefore stays in scope until the frames are read.
    pugi::xml_node root = parsePlist(plistText, doc, problem);
    if (!root) {
        if (error) *error = problem;
        return false;
    }
    std::vector<std::string> problems;
    bool ok = addFramesFromRoot(_frames, root, texture, problems);
    // Filled on success too, with one line for each skipped frame.
    if (error) *error = joinLines(problems, "");
    return ok;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, std::string* error) {
    if (error) error->clear();
    // Puts the file name before the message and returns false, so each failing step can end with
    // `return fail(...)`.
    auto fail = [&](const std::string& file, const std::string& problem) {
        if (error) *error = file + ": " + problem;
        return false;
    };
    FileUtils* files = FileUtils::getInstance();
    std::string path = files->fullPathForFilename(plist);
    if (path.empty()) return fail(plist.empty() ? std::string("(no file name)") : plist, "file not found");
    std::error_code sizeError;
    // The error_code overload does not throw. If the size cannot be found, the check is skipped
    // and the read below decides.
    const auto bytes = std::filesystem::file_size(path, sizeError);
    if (!sizeError && bytes > kMaxAtlasBytes)
        return fail(path, "too large for an atlas (more than " +
                              std::to_string(kMaxAtlasBytes >> 20) + " MB)");
    // Passes the same cap along, because the check above may have been skipped.
    std::optional<std::string> text = files->getContents(path, kMaxAtlasBytes);
    if (!text) return fail(path, "cannot be read");

    pugi::xml_document doc;
    std::string problem;
    pugi::xml_node root = parsePlist(*text, doc, problem);
    if (!root) return fail(path, problem);

    std::string textureName;
    pugi::xml_node metadata = dictValue(root, "metadata");
    if (isDict(metadata)) {
        std::string_view name;
        // Copied into a string, as `name` is only a view into the document.
        if (stringField(metadata, "textureFileName", name) == Field::Ok) textureName = name;
        // The second key is tried when the first is absent, malformed or empty.
        if (textureName.empty() &&
            stringField(metadata, "realTextureFileName", name) == Field::Ok)
            textureName = name;
    }
    // Last resort: the atlas' own name, so menu.plist looks for menu.png.
    if (textureName.empty()) textureName = AssetPath::replaceExtension(AssetPath::baseName(path), ".png");
    // The name can come from the file's contents, so it is checked before it is joined to a
    // folder; a refused name ends the load before a texture is requested.
    if (!AssetPath::isContainedRelative(textureName))
        return fail(path, "texture name '" + textureName + "' is refused: it must be a relative "
                          "path inside the atlas folder");

    // Texture names are relative to the atlas' folder, not to the name passed in.
    std::string texturePath = AssetPath::join(AssetPath::directoryOf(path), textureName);
    std::string textureError;
    Texture* texture = TextureCache::getInstance()->addImage(texturePath, &textureError);
    if (!texture) return fail(path, "texture '" + textureName + "' does not load: " + textureError);

    std::vector<std::string> problems;
    // Frames are added only once the texture has loaded, so a failed load leaves the map as it
    // was.
    bool ok = addFramesFromRoot(_frames, root, texture, problems);
    if (error) *error = joinLines(problems, path + ": ");
    return ok;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name, SourcePlace where) const {
    auto found = _frames.find(name);
    // The map keeps its reference and the caller gets a plain pointer; retain it to outlast a
    // removal or replacement.
    if (found != _frames.end()) return found->second.get();
    // `where` travels with the name so that the report can point to the place that asked.
    AssetMiss::report(AssetMiss::Kind::Frame, name, where);
    return nullptr;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    // Replaces a frame already stored under this name.
    _frames.insert_or_assign(name, RefPtr<SpriteFrame>(frame));
}

// Drops only the cache's references; frames still shown by sprites live on.
void SpriteFrameCache::removeSpriteFrames() { _frames.clear(); }

}  // namespace engine
