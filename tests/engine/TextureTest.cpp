/*
 * Loads textures from PNG files written into a temporary folder, and checks the size limits of
 * render targets, who deletes a backend handle and when, and how the cache recognises a file it
 * already holds. The fixture makes that folder the only search path and empties the cache before
 * and after a test, because the cache, the file utilities and the autorelease pool are singletons
 * that outlive it. New textures are also held by the pool, so a test that looks at a reference
 * count or waits for a destruction has to drain the pool first.
 */
#include <gtest/gtest.h>

#include "AssetFixtures.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/FileUtils.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Texture.h"
#include "engine/scene/TextureCache.h"

using engine::Texture;
using engine::TextureCache;
using namespace assetfixtures;

namespace {

class TextureTest : public ::testing::Test {
protected:
    // The cache is emptied first so that a texture left from earlier cannot answer for a name used
    // here. Relative names such as "ui/panel.png" then resolve inside dir.
    void SetUp() override {
        TextureCache::getInstance()->removeAllTextures();
        engine::FileUtils::getInstance()->setSearchPaths({dir.path()});
    }
    // The drain comes last: the cache gives up its references first, then the pool gives up its
    // own, and textures held by nothing else die here instead of in a later test.
    void TearDown() override {
        TextureCache::getInstance()->removeAllTextures();
        engine::FileUtils::getInstance()->setSearchPaths({});
        engine::AutoreleasePool::getInstance()->drain();
    }
    TempDir dir;
};

// The loop branches on width alone, so the height of a refused row and the problem of an accepted
// one are not looked at.
struct HeaderCase {
    const char* name;
    std::string bytes;
    int width;  // 0: must be refused
    int height;
    const char* problem;  // part of the error when refused
};

// Kept as an array because the data contains zero bytes: a string built from a plain pointer would
// end after the first four. The user takes sizeof minus 1 to leave out the literal's terminator.
const char kJpegStart[] = "\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00\xFF\xDB";

TEST_F(TextureTest, ReadsOnlyThePngHeaderAndRefusesBadFiles) {
    // The signature is valid here, so the refusal has to come from the look at the first chunk,
    // and the error must mention IHDR.
    std::string otherChunkFirst = pngSignature();
    putChunk(otherChunkFirst, "tEXt", "comment");
    // The limit is tried from both sides, 8192 passing and 8193 failing. 0x80000001 is 2147483649
    // unsigned but -2147483647 as a 32-bit int, so a signed check against the upper limit alone
    // would let it through.
    const HeaderCase cases[] = {
        {"complete 1x1", png(1, 1), 1, 1, ""},
        {"complete 3x2", png(3, 2), 3, 2, ""},
        {"largest allowed", pngHeaderOnly(8192, 8192), 8192, 8192, ""},
        {"zero width", pngHeaderOnly(0, 5), 0, 0, "size"},
        {"zero height", pngHeaderOnly(5, 0), 0, 0, "size"},
        {"too wide", pngHeaderOnly(8193, 1), 0, 0, "size"},
        {"width with the top bit set", pngHeaderOnly(0x80000001u, 1), 0, 0, "size"},
        {"text", "hello, I am not an image at all", 0, 0, "not a PNG"},
        {"jpeg", std::string(kJpegStart, sizeof kJpegStart - 1), 0, 0, "not a PNG"},
        {"signature only", pngSignature(), 0, 0, "not a PNG"},
        {"header cut short", pngHeaderOnly(4, 4).substr(0, 20), 0, 0, "not a PNG"},
        {"another chunk first", otherChunkFirst, 0, 0, "IHDR"},
        {"empty", "", 0, 0, "not a PNG"},
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = dir.write(std::string(c.name) + ".png", c.bytes);
        // Declared inside the loop, so a message left by an earlier case cannot satisfy the checks
        // of this one.
        std::string error;
        engine::RefPtr<Texture> texture = Texture::createWithPngFile(path, &error);
        if (c.width) {
            ASSERT_TRUE(texture) << error;
            EXPECT_EQ(texture->getPixelsWide(), c.width);
            EXPECT_EQ(texture->getPixelsHigh(), c.height);
            EXPECT_EQ(texture->getPath(), path);
            EXPECT_FALSE(texture->isRenderTarget());
        } else {
            // A refusal must give both the file and the reason, since a null texture alone would
            // also pass if the file were refused for the wrong cause.
            EXPECT_FALSE(texture);
            EXPECT_NE(error.find(path), std::string::npos) << error;
            EXPECT_NE(error.find(c.problem), std::string::npos) << error;
        }
    }
}

TEST_F(TextureTest, MissingFileIsReportedByName) {
    std::string error;
    EXPECT_EQ(Texture::createWithPngFile(dir.file("nowhere.png"), &error), nullptr);
    EXPECT_NE(error.find("nowhere.png"), std::string::npos);
    // This path exists but cannot be read as an image, unlike the one above, which is not there at
    // all. Only the null result counts; the error text is not looked at again.
    EXPECT_EQ(Texture::createWithPngFile(dir.path(), &error), nullptr) << "a folder is no image";
}

// Both sides must lie in 1 to 8192. A refused row spoils one side and keeps the other valid, so
// the bad side alone has to cause the refusal.
TEST_F(TextureTest, RenderTargetSizesAreBounded) {
    const struct { int w, h; bool ok; } cases[] = {
        {1, 1, true}, {480, 800, true}, {8192, 8192, true},
        {0, 10, false}, {10, -1, false}, {8193, 10, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Texture* target = Texture::createRenderTarget(c.w, c.h);
        ASSERT_EQ(target != nullptr, c.ok);
        if (target) {
            EXPECT_TRUE(target->isRenderTarget());
            EXPECT_EQ(target->getPixelsWide(), c.w);
            EXPECT_EQ(target->getPixelsHigh(), c.h);
        }
    }
}

TEST_F(TextureTest, BackendHandleDeleterRunsOncePerHandle) {
    std::vector<int> deleted;
    // A handle is the address of one of the ints below, and the deleter records the number found
    // there, so the list shows which handles went and in what order.
    auto deleter = [&](void* handle) { deleted.push_back(*static_cast<int*>(handle)); };
    int first = 1, second = 2, third = 3;
    {
        engine::RefPtr<Texture> texture = Texture::createRenderTarget(4, 4);
        // Drops the pool's reference and leaves the RefPtr as the last owner. Without this the
        // texture would outlive the block and 3 would be missing from the final list.
        engine::AutoreleasePool::getInstance()->drain();
        texture->setBackendHandle(&first, deleter);
        texture->setBackendHandle(&first, deleter);  // same handle again: not deleted
        EXPECT_TRUE(deleted.empty());
        texture->setBackendHandle(&second, deleter);  // replaced: the old one goes
        EXPECT_EQ(deleted, std::vector<int>({1}));
        texture->releaseBackendHandle();
        // The second release finds no handle and must not call the deleter again, or the list
        // would read 1, 2, 2.
        texture->releaseBackendHandle();
        EXPECT_EQ(deleted, std::vector<int>({1, 2}));
        EXPECT_EQ(texture->getBackendHandle(), nullptr);
        texture->setBackendHandle(&third, deleter);
    }  // the texture dies with a handle
    EXPECT_EQ(deleted, std::vector<int>({1, 2, 3}));
}

TEST_F(TextureTest, CacheLoadsEachResolvedFileOnce) {
    std::string path = dir.write("ui/panel.png", png(6, 4));
    TextureCache* cache = TextureCache::getInstance();
    Texture* byName = cache->addImage("ui/panel.png");
    ASSERT_NE(byName, nullptr);
    // The same pointer for both spellings shows that the cache goes by the resolved file and not
    // by the text it was asked for.
    EXPECT_EQ(cache->addImage(path), byName) << "the full path names the same file";
    EXPECT_EQ(cache->size(), 1u);
    EXPECT_EQ(cache->getTextureForKey("ui/panel.png"), byName);
    EXPECT_EQ(cache->getTextureForKey(path), byName);
    EXPECT_EQ(cache->getTextureForKey("ui/other.png"), nullptr);
    engine::AutoreleasePool::getInstance()->drain();
    EXPECT_EQ(byName->getReferenceCount(), 1u) << "the cache keeps the only reference";

    std::string error;
    EXPECT_EQ(cache->addImage("ui/missing.png", &error), nullptr);
    EXPECT_NE(error.find("ui/missing.png"), std::string::npos) << error;
    // This file is found but its content is refused, while the missing one already fails at the
    // lookup. Neither may leave an entry behind.
    dir.write("broken.png", "GIF89a");
    EXPECT_EQ(cache->addImage("broken.png", &error), nullptr);
    EXPECT_NE(error.find("broken.png"), std::string::npos) << error;
    EXPECT_EQ(cache->size(), 1u) << "failures are not cached";

    int handle = 0, deleted = 0;
    // The deleter refers to a local of this test, but the cache lives on, so the handle has to be
    // released before the test returns.
    byName->setBackendHandle(&handle, [&](void*) { ++deleted; });
    cache->releaseBackendHandles();
    EXPECT_EQ(deleted, 1);
    // The cache held the only reference, so byName dangles from here on.
    cache->removeAllTextures();
    EXPECT_EQ(cache->size(), 0u);
}

}  // namespace
