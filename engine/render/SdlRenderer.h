#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Insets.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Texture.h"

struct SDL_Color;
struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;
struct SDL_Vertex;

namespace engine {

// The SDL2 renderer: draws the engine's quads with SDL_RenderGeometry, one call per run of
// quads that share a texture and a blend mode. With SDL's software renderer a turned sprite is
// drawn on its own, by TurnedSpriteRasterizer straight into the screen's pixels where they can
// be reached, by SDL's turned copy otherwise (inside a render target). Design units map to pixels with one scale
// (output pixel width / design width) and y flipped, bottom row at design y = 0; render
// targets use the same mapping, so their pictures are stored top row first like loaded images.
// Texture pixels are loaded lazily with SDL2_image and kept in the texture's backend handle.
class SdlRenderer : public Renderer {
public:
    // Draws into a window: accelerated where a GPU driver works, SDL's software renderer
    // otherwise. None, with `error`, when neither can be created.
    static std::unique_ptr<SdlRenderer> createForWindow(SDL_Window* window, bool vsync,
                                                        std::string* error = nullptr);
    // Draws into a window with SDL's render driver `driver` ("opengl", "software", ...). None,
    // with `error`, when the driver is not there or cannot draw into the window.
    static std::unique_ptr<SdlRenderer> createForWindowWith(SDL_Window* window, const std::string& driver, bool vsync,
                                                            std::string* error = nullptr);
    // Draws into an off-screen ARGB surface with SDL's software renderer; needs no video
    // subsystem. For headless screenshots, tests and benchmarks.
    static std::unique_ptr<SdlRenderer> createOffscreen(int pixelsWide, int pixelsHigh,
                                                        std::string* error = nullptr);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void beginFrame(const Size& designSize, const Color4B& clearColor) override;
    void drawQuad(Texture* texture, const Quad& quad, BlendMode blend) override;
    void endFrame() override;
    void beginTarget(Texture* target, const Size& designSize, bool clear,
                     const Color4B& clearColor) override;
    void endTarget() override;
    int getDrawCallCount() const override { return _lastDrawCalls; }
    int getQuadCount() const override { return _lastQuads; }
    bool isDrawing() const override { return true; }
    // Off-screen: the surface as last drawn. Window: the copy kept before the last present,
    // when setKeepFrames(true) was called first.
    bool saveScreenshot(const std::string& path, std::string* error) override;

    // Window renderers only: read the finished frame back before each present so that
    // saveScreenshot has pixels (GPU back buffers are undefined after presenting).
    void setKeepFrames(bool keep);
    // Pixels at the screen's edges the picture stays clear of (a phone's safe area); the bars
    // there are cleared like the letterbox's.
    void setSafeInsets(const Insets& insets) { _safeInsets = insets; }
    // The pixels of the last finished frame (ARGB8888), or none; owned by the renderer.
    SDL_Surface* getLastFrame() const;

    SDL_Renderer* getSdlRenderer() const { return _renderer; }
    bool isSoftware() const { return _software; }
    bool hasVsync() const { return _vsync; }
    const std::string& getDriverName() const { return _driverName; }
    // Textures this renderer holds pixels for (including ones that failed to load).
    size_t getTextureCount() const { return _textures.size(); }
    void prepareTexture(Texture* texture) override;
    // Pictures this renderer decoded itself, on the frame thread, at their first draw: what
    // decoding ahead (TextureCache::preload) is there to avoid.
    long getFrameDecodeCount() const { return _frameDecodes; }
    // Decodes a PNG into ARGB pixels; safe on any thread. With the software renderer the
    // picture is resampled to the screen's pixels per design unit (from its `contentScale`).
    static std::unique_ptr<Texture::Pixels> decodePixels(const std::string& path, float contentScale);
    // Makes the texture cache decode ahead with decodePixels.
    static void installPixelDecoder();

    // Seconds the last finished frame spent from beginFrame to just before presenting:
    // building and issuing its geometry (for the render benchmark).
    double getLastSubmitSeconds() const { return _lastSubmitSeconds; }

private:
    struct TextureEntry;

    SdlRenderer() = default;
    bool initWith(SDL_Renderer* renderer, SDL_Surface* surface, std::string* error);
    SDL_Texture* textureFor(Texture* texture);
    // The texture of a decoded picture; `lockable` tells whether its pixels can be locked.
    SDL_Texture* makeTexture(SDL_Surface* image, bool opaque, bool& lockable);
    // The screen's pixels when the software renderer draws into memory we can reach (the
    // off-screen surface or the window's surface), or none.
    SDL_Surface* screenPixels() const;
    // A turned sprite of a lockable texture drawn on the screen with TurnedSpriteRasterizer;
    // false when that cannot be done here (then SDL turns it). `format` and the size are the
    // texture's, as SDL_QueryTexture gives them.
    bool drawTurnedOwn(SDL_Texture* sdl, const SDL_Vertex* corners, const SDL_Rect& source, uint32_t format,
                       int textureWide, int textureHigh, BlendMode blend);
    void forget(TextureEntry* entry);
    void useScreenMapping();
    void flush();
    // A textured quad turned on the screen, drawn as one turned copy of its frame; false when
    // the quad is not a plain turned rectangle of an upright frame (then it goes as triangles).
    bool drawTurnedCopy(SDL_Texture* sdl, const SDL_Vertex* corners, BlendMode blend);
    // A render target shown by an upright quad, drawn only where a pass painted it since it
    // was cleared to transparent (elsewhere its pixels would leave the screen as it is); false
    // when that is not known or the quad is not such a quad (then it is drawn whole).
    bool drawPaintedParts(Texture* texture, const Quad& quad, BlendMode blend);
    // An upright quad of a resampled texture (software renderer), copied with one SDL_RenderCopy
    // of whole-pixel rectangles cut to what can be seen: 1:1 when it is drawn at its own size,
    // through SDL's scaler otherwise; false when the quad is not such a quad (mirrored, turned,
    // shaded unevenly), which then goes the general way.
    bool drawUprightCopy(SDL_Texture* sdl, const TextureEntry& entry, const Quad& quad, BlendMode blend);
    // `source` of a lockable ARGB texture blended onto the screen's pixels at `seen` (same size)
    // by PixelBlender; false when the screen's pixels cannot be reached (then SDL copies it).
    bool blendOwn(SDL_Texture* sdl, const SDL_Rect& source, const SDL_Rect& seen);
    // A translucent solid rectangle blended onto the screen's pixels by PixelBlender; false
    // when they cannot be reached.
    bool fillOwn(const SDL_Rect& area, const SDL_Color& colour);
    // Notes the pixels `quad` covers in the target of the pass in progress.
    void notePainted(const SDL_Vertex* corners);

    SDL_Renderer* _renderer = nullptr;
    SDL_Surface* _surface = nullptr;     // off-screen target, owned
    SDL_Surface* _lastFrame = nullptr;   // window read-back, owned
    bool _software = false;
    bool _vsync = false;
    bool _keepFrames = false;
    std::string _driverName;

    // Current mapping from design units to output pixels.
    float _scale = 1;
    float _screenScale = 1;  // the screen's, which the art is resampled to (not a target's)
    float _outputPixels = 0;  // the screen's pixels in all
    float _outputLeft = 0;  // the pillarbox bar, in pixels
    float _outputHigh = 0;
    Size _screenDesignSize{480, 800};
    Insets _safeInsets;
    bool _inTarget = false;
    Texture* _target = nullptr;  // the render target of the pass in progress
    TextureEntry* _targetEntry = nullptr;
    bool _drawingParts = false;
    bool _targetGotResampled = false;  // resampled art copied into the target since its clear  // drawPaintedParts is feeding its pieces through drawQuad

    SDL_Texture* _batchTexture = nullptr;
    BlendMode _batchBlend = BlendMode::Alpha;
    // An image without a single translucent pixel, drawn at full opacity, comes out the same
    // copied as blended: such a batch is sent without blending, which is much cheaper for the
    // software renderer (a full-screen backdrop, say).
    bool _batchTextureOpaque = false;
    bool _batchOpaque = false;
    // The texture of the last quad, so runs of one texture skip the lookup.
    Texture* _lastTexture = nullptr;
    SDL_Texture* _lastSdl = nullptr;
    bool _lastOpaque = false;
    bool _lastLockable = false;
    TextureEntry* _lastEntry = nullptr;
    std::vector<SDL_Vertex> _vertices;
    std::vector<int> _indices;

    long _frameDecodes = 0;
    int _drawCalls = 0;
    int _quads = 0;
    int _lastDrawCalls = 0;
    int _lastQuads = 0;
    unsigned long long _frameStart = 0;
    double _lastSubmitSeconds = 0;

    std::unordered_map<Texture*, std::unique_ptr<TextureEntry>> _textures;
};

}  // namespace engine
