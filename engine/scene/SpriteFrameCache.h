#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/core/RefPtr.h"
#include "engine/core/SourcePlace.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

// Frames by name from plist atlases (formats 0-3; rotated and trimmed frames).
class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();

    // Loads `plist` (resolved through FileUtils) and its texture (metadata textureFileName, or
    // the plist's name with .png, in the plist's folder). False, with `error` naming the file
    // and what is wrong, when either does not load; frames lying outside the texture or with
    // malformed numbers are skipped and reported in `error` too. A frame name already in the
    // cache is replaced.
    bool addSpriteFramesWithFile(const std::string& plist, std::string* error = nullptr);
    // Parses plist text against an already loaded texture (used by the loader and the fuzzer).
    bool addSpriteFramesWithData(std::string_view plistText, Texture* texture,
                                 std::string* error = nullptr);

    // None when unknown; a miss is told to AssetMiss with where it was asked.
    SpriteFrame* getSpriteFrameByName(const std::string& name, SourcePlace where = {}) const;
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    void removeSpriteFrames();
    size_t size() const { return _frames.size(); }
    const std::map<std::string, RefPtr<SpriteFrame>>& getSpriteFrames() const { return _frames; }

private:
    std::map<std::string, RefPtr<SpriteFrame>> _frames;
};

}  // namespace engine
