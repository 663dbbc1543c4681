#include "engine/render/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <new>
#include <tuple>
#include <utility>

#include "engine/core/AtomicFile.h"
#include "engine/core/PictureFit.h"
#include "engine/render/ArtResampler.h"
#include "engine/render/PixelBlender.h"
#include "engine/render/TurnedSpriteRasterizer.h"
#include "engine/scene/Texture.h"
#include "engine/scene/TextureCache.h"

namespace engine {

// What a texture's backend handle points at while this renderer holds its pixels. `owner`
// tells a handle of another renderer apart (a test or the platform may replace the renderer).
struct SdlRenderer::TextureEntry {
    SdlRenderer* owner = nullptr;
    Texture* texture = nullptr;
    SDL_Texture* sdl = nullptr;  // none when the image failed to load: drawn as nothing
    bool opaque = false;         // every pixel fully opaque
    // Its pixels can be read where they lie (software renderer, streaming access): turned
    // sprites of it are drawn by TurnedSpriteRasterizer.
    bool lockable = false;
    // Resampled to the screen's pixels per design unit when it loaded: upright quads of it at
    // their own size are copied 1:1 (see drawUprightCopy).
    bool resampled = false;
    int wide = 0, high = 0;  // its pixels, as SDL holds them
    // A render target: the rectangles (its pixels) drawn into since it was last cleared to
    // transparent, outside which every pixel is transparent; unknown after a clear to a colour,
    // or once there are too many to be worth keeping apart.
    bool paintedKnown = false;
    std::vector<SDL_Rect> painted;
};

namespace {

// A few particles or labels drawn into a screen-sized target: more than this and the target
// is drawn whole.
constexpr size_t MAX_PAINTED_PARTS = 24;

constexpr Uint32 FRAME_FORMAT = SDL_PIXELFORMAT_ARGB8888;

// The screen's pixels per design unit, for pictures decoded ahead on the worker (the software
// renderer of the screen sets it; 0: pictures are decoded as their files have them).
std::atomic<float> g_artPixelsPerUnit{0.0f};

// What a picture of `contentScale` pixels a unit is resampled by to show at `pixelsPerUnit`:
// 0 when it is shown as it is.
float resampleFactor(float pixelsPerUnit, float contentScale) {
    if (!(pixelsPerUnit > 0) || !(contentScale > 0)) return 0;
    const float factor = pixelsPerUnit / contentScale;
    return ArtResampler::needed(factor) ? factor : 0;
}

// `image` resampled by `factor` into a new ARGB surface; none when that cannot be done. Leaves
// `image` to the caller.
SDL_Surface* resampled(SDL_Surface* image, float factor) {
    // In the screen's own order of channels, so that the renderer's own blend (PixelBlender)
    // can copy it.
    SDL_Surface* source = image->format->format == FRAME_FORMAT ? image : SDL_ConvertSurfaceFormat(image, FRAME_FORMAT, 0);
    if (!source) return nullptr;
    const int wide = ArtResampler::scaledSide(source->w, factor), high = ArtResampler::scaledSide(source->h, factor);
    SDL_Surface* result = nullptr;
    std::vector<uint8_t> bytes;
    if (wide <= Texture::MAX_SIZE && high <= Texture::MAX_SIZE && SDL_LockSurface(source) == 0) {
        const ArtResampler::Picture picture{source->w, source->h, source->pitch, static_cast<const uint8_t*>(source->pixels)};
        const bool done = ArtResampler::resample(picture, wide, high, bytes);
        SDL_UnlockSurface(source);
        if (done) result = SDL_CreateRGBSurfaceWithFormat(0, wide, high, 32, source->format->format);
        if (result) {
            for (int y = 0; y < high; ++y)
                std::copy_n(bytes.data() + static_cast<size_t>(y) * static_cast<size_t>(wide) * 4, static_cast<size_t>(wide) * 4,
                            static_cast<Uint8*>(result->pixels) + static_cast<size_t>(y) * static_cast<size_t>(result->pitch));
        }
    }
    if (source != image) SDL_FreeSurface(source);
    return result;
}

void setError(std::string* error, const std::string& text) {
    if (error) *error = text;
}

SDL_BlendMode sdlBlend(BlendMode blend) {
    return blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

// Whether the four corners (0 bl, 1 br, 2 tl, 3 tr) lie on a rectangle parallel to the
// screen's edges, rows across.
bool isUprightRectangle(const SDL_Vertex* v) {
    auto p = [&](int i) { return v[i].position; };
    return p(0).y == p(1).y && p(2).y == p(3).y && p(0).x == p(2).x && p(1).x == p(3).x;
}

// SDL's software renderer turns two triangles that form an axis-aligned rectangle into a
// plain blit, taking the source rectangle from the texture coordinates of two opposite
// corners. That is only right when u follows x and v follows y; a frame stored turned in its
// atlas, or a sprite turned by exactly 90°, would come out mirrored instead of turned.
bool blitWouldMisplaceTexture(const SDL_Vertex* v) {
    auto p = [&](int i) { return v[i].position; };
    auto t = [&](int i) { return v[i].tex_coord; };
    const bool rowsAcross = isUprightRectangle(v);
    const bool rowsDown = p(0).x == p(1).x && p(2).x == p(3).x && p(0).y == p(2).y &&
                          p(1).y == p(3).y;
    if (rowsAcross == rowsDown) return false;  // not a rectangle on screen, or degenerate
    if (rowsAcross)
        return !(t(0).y == t(1).y && t(2).y == t(3).y && t(0).x == t(2).x && t(1).x == t(3).x);
    return !(t(0).x == t(1).x && t(2).x == t(3).x && t(0).y == t(2).y && t(1).y == t(3).y);
}

// Whether the element of `v` at each corner is the same.
bool sameColour(const SDL_Vertex* v) {
    for (int i = 1; i < 4; ++i) {
        if (v[i].color.r != v[0].color.r || v[i].color.g != v[0].color.g ||
            v[i].color.b != v[0].color.b || v[i].color.a != v[0].color.a)
            return false;
    }
    return true;
}

// Whether every pixel of the image is fully opaque (checked in a 32-bit copy, so that colour
// keys and palettes with translucent entries count as what they show).
bool isOpaque(SDL_Surface* image) {
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(image, FRAME_FORMAT, 0);
    if (!argb) return false;
    bool opaque = SDL_LockSurface(argb) == 0;
    for (int y = 0; opaque && y < argb->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x) {
            if ((row[x] >> 24) != 0xff) {
                opaque = false;
                break;
            }
        }
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return opaque;
}

// The image with the annex of upright copies of its turned frames below it (see
// Texture::addUprightCopy). Takes `image`; none when memory runs out.
SDL_Surface* withUprightCopies(SDL_Surface* image, const Texture& texture) {
    SDL_Surface* whole = SDL_CreateRGBSurfaceWithFormat(0, texture.getPixelsWide(),
                                                        texture.getPixelsHigh(), 32, FRAME_FORMAT);
    const bool sameImage =
        image->w == texture.getImagePixelsWide() && image->h == texture.getImagePixelsHigh();
    SDL_Surface* argb = whole ? SDL_ConvertSurfaceFormat(image, FRAME_FORMAT, 0) : nullptr;
    SDL_FreeSurface(image);
    if (!argb) {
        SDL_FreeSurface(whole);
        return nullptr;
    }
    SDL_FillRect(whole, nullptr, 0);
    SDL_SetSurfaceBlendMode(argb, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(argb, nullptr, whole, nullptr);
    SDL_FreeSurface(argb);
    // A file changed since its header was read: its frames are not where the atlas says.
    if (!sameImage) return whole;
    SDL_LockSurface(whole);
    texture.makeUprightCopies(static_cast<Uint32*>(whole->pixels), whole->pitch / 4);
    SDL_UnlockSurface(whole);
    return whole;
}

// Nearest whole pixel, half away from zero; a plain conversion, as this runs for every corner.
float wholePixel(float v) {
    if (!(std::fabs(v) < 1.0e9f)) return v;  // far off any screen, or NaN: left alone
    return static_cast<float>(static_cast<long long>(v + std::copysign(0.5f, v)));
}

}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::createForWindow(SDL_Window* window, bool vsync,
                                                          std::string* error) {
    if (!window) {
        setError(error, "no window to draw into");
        return nullptr;
    }
    Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
    if (vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        setError(error, std::string("cannot create a renderer for the window: ") + SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<SdlRenderer> result(new SdlRenderer());
    if (!result->initWith(renderer, nullptr, error)) return nullptr;
    return result;
}

std::unique_ptr<SdlRenderer> SdlRenderer::createForWindowWith(SDL_Window* window, const std::string& driver, bool vsync,
                                                              std::string* error) {
    if (!window) {
        setError(error, "no window to draw into");
        return nullptr;
    }
    int index = -1;
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info{};
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && info.name && driver == info.name) index = i;
    }
    if (index < 0) {
        setError(error, "SDL has no render driver '" + driver + "'");
        return nullptr;
    }
    Uint32 flags = driver == "software" ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
    if (vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, index, flags);
    if (!renderer) {
        setError(error, "cannot draw into the window with SDL's " + driver + " renderer: " + SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<SdlRenderer> result(new SdlRenderer());
    if (!result->initWith(renderer, nullptr, error)) return nullptr;
    return result;
}

std::unique_ptr<SdlRenderer> SdlRenderer::createOffscreen(int pixelsWide, int pixelsHigh,
                                                          std::string* error) {
    if (pixelsWide <= 0 || pixelsHigh <= 0 || pixelsWide > Texture::MAX_SIZE ||
        pixelsHigh > Texture::MAX_SIZE) {
        setError(error, "off-screen size " + std::to_string(pixelsWide) + "x" +
                            std::to_string(pixelsHigh) + " is outside 1.." +
                            std::to_string(Texture::MAX_SIZE));
        return nullptr;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, pixelsWide, pixelsHigh, 32, FRAME_FORMAT);
    if (!surface) {
        setError(error, std::string("cannot create an off-screen surface: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        setError(error, std::string("cannot create a software renderer: ") + SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    std::unique_ptr<SdlRenderer> result(new SdlRenderer());
    if (!result->initWith(renderer, surface, error)) return nullptr;
    return result;
}

bool SdlRenderer::initWith(SDL_Renderer* renderer, SDL_Surface* surface, std::string* error) {
    _renderer = renderer;
    _surface = surface;
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0) {
        setError(error, std::string("cannot query the renderer: ") + SDL_GetError());
        return false;
    }
    _software = surface != nullptr || (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    _vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    _driverName = info.name ? info.name : "";
    _vertices.reserve(4 * 1024);
    _indices.reserve(6 * 1024);
    useScreenMapping();
    return true;
}

SdlRenderer::~SdlRenderer() {
    // Every texture this renderer loaded gives its pixels back now, while the SDL renderer
    // that made them still exists; the textures themselves may live on and load again later.
    std::vector<Texture*> loaded;
    loaded.reserve(_textures.size());
    for (auto& [texture, entry] : _textures) loaded.push_back(texture);
    for (Texture* texture : loaded) texture->releaseBackendHandle();
    _textures.clear();
    if (_lastFrame) SDL_FreeSurface(_lastFrame);
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_surface) SDL_FreeSurface(_surface);
}

SDL_Texture* SdlRenderer::textureFor(Texture* texture) {
    if (texture == _lastTexture) return _lastSdl;
    auto* entry = static_cast<TextureEntry*>(texture->getBackendHandle());
    if (entry) {
        auto known = _textures.find(texture);
        if (known != _textures.end() && known->second.get() == entry) {
            _lastTexture = texture;
            _lastSdl = entry->sdl;
            _lastOpaque = entry->opaque;
            _lastLockable = entry->lockable;
            _lastEntry = entry;
            return entry->sdl;
        }
        // Pixels of another renderer: drop them and load our own.
        texture->releaseBackendHandle();
    }

    SDL_Texture* sdl = nullptr;
    bool opaque = false, lockable = false, resampledArt = false;
    // The software renderer keeps the art at the screen's own scale (the GPU ones filter as they draw).
    const float factor = _software && !texture->isRenderTarget() ? resampleFactor(_screenScale, texture->getContentScale()) : 0;
    std::unique_ptr<Texture::Pixels> decoded = texture->isRenderTarget() ? nullptr : texture->takeDecodedPixels();
    // Decoded ahead at another scale than this screen's (another renderer's), or resampled
    // before the upright copies of its turned frames could be made: decoded again from the file.
    if (decoded && decoded->pixelsPerUnit != 0 &&
        (decoded->pixelsPerUnit != _screenScale || factor == 0 || !texture->getUprightCopies().empty()) &&
        !texture->getPath().empty())
        decoded.reset();
    if (texture->isRenderTarget()) {
        sdl = SDL_CreateTexture(_renderer, FRAME_FORMAT, SDL_TEXTUREACCESS_TARGET,
                                texture->getPixelsWide(), texture->getPixelsHigh());
        if (sdl) {
            // A fresh target shows nothing until something is drawn into it.
            flush();
            SDL_Texture* previous = SDL_GetRenderTarget(_renderer);
            SDL_SetRenderTarget(_renderer, sdl);
            SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 0);
            SDL_RenderClear(_renderer);
            SDL_SetRenderTarget(_renderer, previous);
        }
    } else if (std::unique_ptr<Texture::Pixels> pixels = std::move(decoded)) {
        // Decoded ahead on another thread: only the copy into the renderer is left.
        const int depth = static_cast<int>(SDL_BITSPERPIXEL(pixels->format));
        if (SDL_Surface* image = SDL_CreateRGBSurfaceWithFormatFrom(pixels->bytes.data(), pixels->wide, pixels->high,
                                                                     depth, pixels->pitch, pixels->format)) {
            opaque = pixels->opaque;
            if (!texture->getUprightCopies().empty()) {
                image = withUprightCopies(image, *texture);
                opaque = false;  // the annex around the copies is transparent
            }
            resampledArt = pixels->pixelsPerUnit != 0;
            if (image && factor != 0 && !resampledArt) {
                if (SDL_Surface* scaled = resampled(image, factor)) {
                    SDL_FreeSurface(image);
                    image = scaled;
                    opaque = opaque && isOpaque(image);
                    resampledArt = true;
                }
            }
            if (image) {
                sdl = makeTexture(image, opaque, lockable);
                SDL_FreeSurface(image);
            }
        }
    } else if (!texture->getPath().empty()) {
        ++_frameDecodes;
        SDL_Surface* loaded = IMG_Load(texture->getPath().c_str());
        if (loaded && !texture->getUprightCopies().empty())
            loaded = withUprightCopies(loaded, *texture);
        if (loaded && factor != 0) {
            if (SDL_Surface* scaled = resampled(loaded, factor)) {
                SDL_FreeSurface(loaded);
                loaded = scaled;
                resampledArt = true;
            }
        }
        if (SDL_Surface* image = loaded) {
            opaque = isOpaque(image);
            sdl = makeTexture(image, opaque, lockable);
            SDL_FreeSurface(image);
        }
    }
    if (sdl) {
        SDL_SetTextureBlendMode(sdl, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(sdl, _software ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    }

    auto owned = std::make_unique<TextureEntry>();
    entry = owned.get();
    entry->owner = this;
    entry->texture = texture;
    entry->sdl = sdl;
    entry->opaque = sdl && opaque;
    entry->lockable = sdl && lockable;
    entry->resampled = sdl && resampledArt;
    if (sdl) SDL_QueryTexture(sdl, nullptr, nullptr, &entry->wide, &entry->high);
    entry->paintedKnown = texture->isRenderTarget();  // cleared to transparent when made
    _textures[texture] = std::move(owned);
    texture->setBackendHandle(entry, [this](void* handle) {
        forget(static_cast<TextureEntry*>(handle));
    });
    _lastTexture = texture;
    _lastSdl = sdl;
    _lastOpaque = entry->opaque;
    _lastLockable = entry->lockable;
    _lastEntry = entry;
    return sdl;
}

SDL_Texture* SdlRenderer::makeTexture(SDL_Surface* image, bool opaque, bool& lockable) {
    lockable = false;
    // The software renderer keeps a texture's pixels in a surface of its own. With streaming
    // access they can be read there (SDL_LockTexture hands out the pixels, no copy), which
    // turned sprites need; pictures without alpha stay static, where SDL run-length encodes them.
    // The format is the one SDL_CreateTextureFromSurface would pick, so that SDL blends the
    // texture with the same code (and the same rounding) as a static one.
    if (_software && !opaque) {
        const Uint32 format = image->format->format;
        const bool kept = format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_ABGR8888;
        SDL_Surface* argb = kept ? image : SDL_ConvertSurfaceFormat(image, FRAME_FORMAT, 0);
        SDL_Texture* sdl =
            argb ? SDL_CreateTexture(_renderer, argb->format->format, SDL_TEXTUREACCESS_STREAMING, argb->w, argb->h) : nullptr;
        if (sdl && SDL_UpdateTexture(sdl, nullptr, argb->pixels, argb->pitch) != 0) {
            SDL_DestroyTexture(sdl);
            sdl = nullptr;
        }
        if (argb && argb != image) SDL_FreeSurface(argb);
        if (sdl) {
            lockable = true;
            return sdl;
        }
    }
    return SDL_CreateTextureFromSurface(_renderer, image);
}

void SdlRenderer::prepareTexture(Texture* texture) {
    if (texture) textureFor(texture);
}

std::unique_ptr<Texture::Pixels> SdlRenderer::decodePixels(const std::string& path, float contentScale) {
    SDL_Surface* image = IMG_Load(path.c_str());
    if (!image) return nullptr;
    // Resampled here, off the frame thread, to the scale the screen shows it at.
    const float pixelsPerUnit = g_artPixelsPerUnit.load();
    float resampledTo = 0;
    if (const float factor = resampleFactor(pixelsPerUnit, contentScale)) {
        if (SDL_Surface* scaled = resampled(image, factor)) {
            SDL_FreeSurface(image);
            image = scaled;
            resampledTo = pixelsPerUnit;
        }
    }
    // A palette cannot travel in the pixels: such a picture comes over as ARGB.
    if (SDL_ISPIXELFORMAT_INDEXED(image->format->format)) {
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(image, FRAME_FORMAT, 0);
        SDL_FreeSurface(image);
        if (!argb) return nullptr;
        image = argb;
    }
    auto pixels = std::make_unique<Texture::Pixels>();
    pixels->wide = image->w;
    pixels->high = image->h;
    pixels->pitch = image->pitch;
    pixels->format = image->format->format;
    pixels->opaque = isOpaque(image);
    pixels->pixelsPerUnit = resampledTo;
    if (SDL_LockSurface(image) == 0) {
        const auto* bytes = static_cast<const uint8_t*>(image->pixels);
        pixels->bytes.assign(bytes, bytes + static_cast<size_t>(image->pitch) * static_cast<size_t>(image->h));
        SDL_UnlockSurface(image);
    } else {
        pixels.reset();
    }
    SDL_FreeSurface(image);
    return pixels;
}

void SdlRenderer::installPixelDecoder() {
    // SDL_image sets its PNG support up on first use; doing that here, on the frame thread,
    // keeps the worker's first decode from racing the frame thread's.
    IMG_Init(IMG_INIT_PNG);
    TextureCache::getInstance()->setPixelDecoder(&SdlRenderer::decodePixels);
}

void SdlRenderer::forget(TextureEntry* entry) {
    if (entry == _targetEntry) _targetEntry = nullptr;
    if (entry->texture == _lastTexture) {
        _lastTexture = nullptr;
        _lastSdl = nullptr;
        _lastOpaque = false;
        _lastEntry = nullptr;
    }
    if (entry->sdl) {
        if (entry->sdl == _batchTexture) {
            flush();
            _batchTexture = nullptr;
        }
        SDL_DestroyTexture(entry->sdl);
    }
    _textures.erase(entry->texture);
}

void SdlRenderer::useScreenMapping() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(_renderer, &w, &h) != 0 && _surface) {
        w = _surface->w;
        h = _surface->h;
    }
    Size visible = _screenDesignSize;
    if (visible.width <= 0) visible.width = 480.0f;
    if (visible.height <= 0) visible.height = visible.width * static_cast<float>(h) / static_cast<float>(w > 0 ? w : 1);
    const PictureFit fit =
        PictureFit::compute(Size(static_cast<float>(w), static_cast<float>(h)), visible, _safeInsets);
    _scale = fit.scale;
    _screenScale = fit.scale;
    _outputPixels = static_cast<float>(w) * static_cast<float>(h);
    if (_software) g_artPixelsPerUnit.store(fit.scale);
    _outputLeft = fit.left;
    _outputHigh = fit.bottom;
    // Whatever lies outside the visible area stays off the bars.
    if (fit.left > 0 || fit.bottom < static_cast<float>(h) || !_safeInsets.isZero()) {
        const SDL_Rect picture{static_cast<int>(fit.left), static_cast<int>(std::lround(fit.bottom - fit.high)),
                               static_cast<int>(std::lround(fit.wide)), static_cast<int>(std::lround(fit.high))};
        SDL_RenderSetClipRect(_renderer, &picture);
    } else {
        SDL_RenderSetClipRect(_renderer, nullptr);
    }
}

void SdlRenderer::beginFrame(const Size& designSize, const Color4B& clearColor) {
    _frameStart = SDL_GetPerformanceCounter();
    if (_inTarget) endTarget();
    flush();
    _screenDesignSize = designSize;
    SDL_SetRenderTarget(_renderer, nullptr);
    useScreenMapping();
    SDL_SetRenderDrawColor(_renderer, clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    // The bars are cleared too (the clip rectangle would keep the clear off them).
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_RenderClear(_renderer);
    useScreenMapping();
}

void SdlRenderer::drawQuad(Texture* texture, const Quad& quad, BlendMode blend) {
    SDL_Texture* sdl = nullptr;
    if (texture) {
        sdl = textureFor(texture);
        if (!sdl) {
            ++_quads;
            return;
        }
        if (_software && !_drawingParts && texture->isRenderTarget() && drawPaintedParts(texture, quad, blend)) {
            ++_quads;
            return;
        }
    }
    if (!_drawingParts) ++_quads;
    if (_software && sdl && _lastEntry && _lastEntry->sdl == sdl && _lastEntry->resampled &&
        drawUprightCopy(sdl, *_lastEntry, quad, blend))
        return;
    if (sdl != _batchTexture || blend != _batchBlend) {
        flush();
        _batchTexture = sdl;
        _batchBlend = blend;
        _batchTextureOpaque = sdl && _lastOpaque;
        _batchOpaque = _batchTextureOpaque;
    }
    if (_batchOpaque) {
        for (const QuadVertex& c : quad.corners) _batchOpaque = _batchOpaque && c.a == 255;
    }

    SDL_Vertex corners[4];
    const float scale = _scale, high = _outputHigh, left = _outputLeft;
    if (_software) {
        // The software renderer cuts fractional rectangles short (a row or column goes
        // missing at scales like 2.25); whole pixels come out the same on every path.
        for (int i = 0; i < 4; ++i) {
            const QuadVertex& c = quad.corners[i];
            corners[i] = SDL_Vertex{{wholePixel(left + c.x * scale), wholePixel(high - c.y * scale)},
                                    {c.r, c.g, c.b, c.a},
                                    {c.u, c.v}};
        }
    } else {
        for (int i = 0; i < 4; ++i) {
            const QuadVertex& c = quad.corners[i];
            corners[i] = SDL_Vertex{{left + c.x * scale, high - c.y * scale}, {c.r, c.g, c.b, c.a}, {c.u, c.v}};
        }
    }

    if (_inTarget && _targetEntry && _targetEntry->paintedKnown) notePainted(corners);

    // An opaque solid rectangle (a flash at its height) is a fill: blending at full alpha
    // gives the same pixels, at the cost of a multiply per channel and pixel.
    // A translucent one (a flash fading, a dialog's dim) is blended by the renderer itself, with
    // SDL's arithmetic.
    // Large ones on the screen only (a flash, a dim): small solid quads, and any inside a render
    // target, stay one run of geometry, one draw call.
    if (_software && !sdl && !_inTarget && blend == BlendMode::Alpha && isUprightRectangle(corners) &&
        sameColour(corners) && corners[0].color.a > 0) {
        const float x0 = std::min(corners[0].position.x, corners[1].position.x), x1 = std::max(corners[0].position.x, corners[1].position.x);
        const float y0 = std::min(corners[0].position.y, corners[2].position.y), y1 = std::max(corners[0].position.y, corners[2].position.y);
        if (std::fabs(x0) < 1.0e7f && std::fabs(x1) < 1.0e7f && std::fabs(y0) < 1.0e7f && std::fabs(y1) < 1.0e7f &&
            (x1 - x0) * (y1 - y0) >= _outputPixels / 8) {
            flush();
            const SDL_Rect area{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
            if (area.w > 0 && area.h > 0 && corners[0].color.a != 255) {
                if (fillOwn(area, corners[0].color)) {
                    ++_drawCalls;
                    return;
                }
                // The screen's pixels out of reach: SDL blends it as it would have.
                SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(_renderer, corners[0].color.r, corners[0].color.g, corners[0].color.b, corners[0].color.a);
                SDL_RenderFillRect(_renderer, &area);
                ++_drawCalls;
            } else if (area.w > 0 && area.h > 0) {
                SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(_renderer, corners[0].color.r, corners[0].color.g, corners[0].color.b, 255);
                SDL_RenderFillRect(_renderer, &area);
                ++_drawCalls;
            }
            return;
        }
    }

    // SDL's software renderer fills triangles pixel by pixel at several times the cost of a
    // turned copy of the same rectangle: spinning fragments and leaping sprites go that way.
    if (_software && sdl && !isUprightRectangle(corners)) {
        // Measured before the corners were made whole: a small turned quad is no rectangle after.
        SDL_Vertex exact[4];
        for (int i = 0; i < 4; ++i) {
            const QuadVertex& c = quad.corners[i];
            exact[i] = SDL_Vertex{{left + c.x * scale, high - c.y * scale}, {c.r, c.g, c.b, c.a}, {c.u, c.v}};
        }
        if (drawTurnedCopy(sdl, exact, blend)) return;
    }

    const int base = static_cast<int>(_vertices.size());
    // The software renderer's rectangle shortcut also fills solid rectangles with alpha
    // blending whatever the blend mode asked for.
    if (_software && ((!sdl && blend != BlendMode::Alpha) || blitWouldMisplaceTexture(corners))) {
        // Two triangles that share no vertex index are never taken for a rectangle.
        for (int i : {0, 1, 2, 2, 1, 3}) _vertices.push_back(corners[i]);
        for (int i = 0; i < 6; ++i) _indices.push_back(base + i);
        return;
    }
    _vertices.insert(_vertices.end(), corners, corners + 4);
    const int pattern[6] = {base, base + 1, base + 2, base + 2, base + 1, base + 3};
    _indices.insert(_indices.end(), pattern, pattern + 6);
}

bool SdlRenderer::drawUprightCopy(SDL_Texture* sdl, const TextureEntry& entry, const Quad& quad, BlendMode blend) {
    const QuadVertex* c = quad.corners;
    // Corners 0 bl, 1 br, 2 tl, 3 tr on a rectangle, u along x and v along y, neither mirrored.
    if (!(c[0].y == c[1].y && c[2].y == c[3].y && c[0].x == c[2].x && c[1].x == c[3].x)) return false;
    if (!(c[0].u == c[2].u && c[1].u == c[3].u && c[0].v == c[1].v && c[2].v == c[3].v)) return false;
    if (!(c[1].x > c[0].x && c[2].y > c[0].y && c[1].u > c[0].u && c[0].v > c[2].v)) return false;
    for (int i = 1; i < 4; ++i) {
        if (c[i].r != c[0].r || c[i].g != c[0].g || c[i].b != c[0].b || c[i].a != c[0].a) return false;
    }
    // On the screen (y down) and in the texture's pixels.
    const float left = _outputLeft + c[0].x * _scale, right = _outputLeft + c[1].x * _scale;
    const float top = _outputHigh - c[2].y * _scale, bottom = _outputHigh - c[0].y * _scale;
    const float textureWide = static_cast<float>(entry.wide), textureHigh = static_cast<float>(entry.high);
    const float u0 = c[0].u * textureWide, u1 = c[1].u * textureWide;
    const float v0 = c[2].v * textureHigh, v1 = c[0].v * textureHigh;
    for (float value : {left, right, top, bottom, u0, u1, v0, v1})
        if (!(std::fabs(value) < 1.0e7f)) return false;  // far off any screen, or NaN
    auto whole = [](float v) { return static_cast<int>(wholePixel(v)); };
    // At its own size (the art resampled to this scale) the copy is 1:1, whole pixels to whole
    // pixels, where SDL copies rows instead of scaling each pixel.
    const bool oneToOne = std::fabs((u1 - u0) - (right - left)) < 0.5f && std::fabs((v1 - v0) - (bottom - top)) < 0.5f;
    SDL_Rect source{whole(u0), whole(v0), 0, 0};
    SDL_Rect target{whole(left), whole(top), 0, 0};
    if (oneToOne) {
        source.w = target.w = whole(u1 - u0);
        source.h = target.h = whole(v1 - v0);
        // Rounding may put a frame that reaches the texture's edge a pixel past it: shifted
        // back, it still covers all of its quad (a backdrop must leave no row unpainted).
        source.x = std::max(0, std::min(source.x, entry.wide - source.w));
        source.y = std::max(0, std::min(source.y, entry.high - source.h));
    } else {
        source.w = whole(u1) - source.x;
        source.h = whole(v1) - source.y;
        target.w = whole(right) - target.x;
        target.h = whole(bottom) - target.y;
    }
    // What can be seen: the clip rectangle (the picture between the bars), or the whole output.
    SDL_Rect view{0, 0, 0, 0};
    if (_inTarget) {
        view.w = _target->getPixelsWide();
        view.h = _target->getPixelsHigh();
    } else {
        SDL_GetRendererOutputSize(_renderer, &view.w, &view.h);
    }
    if (SDL_RenderIsClipEnabled(_renderer)) {
        SDL_Rect clip{};
        SDL_RenderGetClipRect(_renderer, &clip);
        SDL_IntersectRect(&view, &clip, &view);
    }
    // The texture's own edge too: a frame never reaches past it, but rounding might.
    const SDL_Rect pixels{0, 0, entry.wide, entry.high};
    SDL_Rect seen{};
    if (source.w <= 0 || source.h <= 0 || target.w <= 0 || target.h <= 0 || !SDL_IntersectRect(&target, &view, &seen))
        return true;  // nothing of it on the screen
    // The source cut as the target was: shifted alike at 1:1, in proportion when scaled (so
    // that a backdrop reaching far past the screen is scaled only where it is seen, and never
    // through a temporary surface of its whole size).
    const double alongX = static_cast<double>(source.w) / target.w, alongY = static_cast<double>(source.h) / target.h;
    auto cut = [](int from, int length, double along, int seenFrom, int seenLength, int targetFrom) {
        const double a = from + (seenFrom - targetFrom) * along, b = a + seenLength * along;
        const int first = static_cast<int>(std::floor(a + 1.0e-6)), last = static_cast<int>(std::ceil(b - 1.0e-6));
        (void)length;
        return std::pair<int, int>(first, std::max(1, last - first));
    };
    if (oneToOne) {
        source.x += seen.x - target.x;
        source.y += seen.y - target.y;
        source.w = seen.w;
        source.h = seen.h;
    } else {
        std::tie(source.x, source.w) = cut(source.x, source.w, alongX, seen.x, seen.w, target.x);
        std::tie(source.y, source.h) = cut(source.y, source.h, alongY, seen.y, seen.h, target.y);
    }
    SDL_Rect inside{};
    if (!SDL_IntersectRect(&source, &pixels, &inside)) return true;
    if (oneToOne && (inside.w != source.w || inside.h != source.h)) {
        seen.x += inside.x - source.x;
        seen.y += inside.y - source.y;
        seen.w = inside.w;
        seen.h = inside.h;
    }
    source = inside;

    flush();
    const bool copy = entry.opaque && blend == BlendMode::Alpha && c[0].a == 255;
    const bool tinted = c[0].r != 255 || c[0].g != 255 || c[0].b != 255 || c[0].a != 255;
    if (oneToOne && !copy && !tinted && blend == BlendMode::Alpha && entry.lockable && blendOwn(sdl, source, seen)) {
        ++_drawCalls;
        return true;
    }
    SDL_SetTextureBlendMode(sdl, copy ? SDL_BLENDMODE_NONE : sdlBlend(blend));
    if (tinted) {
        SDL_SetTextureColorMod(sdl, c[0].r, c[0].g, c[0].b);
        SDL_SetTextureAlphaMod(sdl, c[0].a);
    }
    SDL_RenderCopy(_renderer, sdl, &source, &seen);
    if (tinted) {
        SDL_SetTextureColorMod(sdl, 255, 255, 255);
        SDL_SetTextureAlphaMod(sdl, 255);
    }
    if (_inTarget) _targetGotResampled = true;
    if (_inTarget && _targetEntry && _targetEntry->paintedKnown) {
        const float x0 = static_cast<float>(seen.x), x1 = static_cast<float>(seen.x + seen.w);
        const float y0 = static_cast<float>(seen.y), y1 = static_cast<float>(seen.y + seen.h);
        SDL_Vertex corners[4]{};
        corners[0].position = {x0, y1};
        corners[1].position = {x1, y1};
        corners[2].position = {x0, y0};
        corners[3].position = {x1, y0};
        notePainted(corners);
    }
    ++_drawCalls;
    return true;
}

bool SdlRenderer::blendOwn(SDL_Texture* sdl, const SDL_Rect& source, const SDL_Rect& seen) {
    if (_inTarget) return false;
    Uint32 format = 0;
    if (SDL_QueryTexture(sdl, &format, nullptr, nullptr, nullptr) != 0 || format != FRAME_FORMAT) return false;
    SDL_RenderFlush(_renderer);
    SDL_Surface* screen = screenPixels();
    if (!screen) return false;
    void* texels = nullptr;
    int texelPitch = 0;
    if (SDL_LockTexture(sdl, nullptr, &texels, &texelPitch) != 0) return false;
    const auto* from = reinterpret_cast<const uint32_t*>(static_cast<const Uint8*>(texels) +
                                                         static_cast<long>(source.y) * texelPitch + source.x * 4);
    auto* to = reinterpret_cast<uint32_t*>(static_cast<Uint8*>(screen->pixels) + static_cast<long>(seen.y) * screen->pitch +
                                           seen.x * 4);
    PixelBlender::blendCopy(from, texelPitch, {to, screen->pitch}, seen.w, seen.h);
    SDL_UnlockTexture(sdl);
    return true;
}

bool SdlRenderer::fillOwn(const SDL_Rect& area, const SDL_Color& colour) {
    if (_inTarget) return false;
    SDL_RenderFlush(_renderer);
    SDL_Surface* screen = screenPixels();
    if (!screen) return false;
    SDL_Rect view{0, 0, screen->w, screen->h};
    if (SDL_RenderIsClipEnabled(_renderer)) {
        SDL_Rect clip{};
        SDL_RenderGetClipRect(_renderer, &clip);
        SDL_IntersectRect(&view, &clip, &view);
    }
    SDL_Rect seen{};
    if (!SDL_IntersectRect(&area, &view, &seen)) return true;
    auto* to = reinterpret_cast<uint32_t*>(static_cast<Uint8*>(screen->pixels) + static_cast<long>(seen.y) * screen->pitch +
                                           seen.x * 4);
    PixelBlender::blendSolid({to, screen->pitch}, seen.w, seen.h, colour.r, colour.g, colour.b, colour.a,
                             screen->format->format == FRAME_FORMAT);
    return true;
}

void SdlRenderer::notePainted(const SDL_Vertex* v) {
    float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, v[i].position.x);
        x1 = std::max(x1, v[i].position.x);
        y0 = std::min(y0, v[i].position.y);
        y1 = std::max(y1, v[i].position.y);
    }
    const int wide = _target->getPixelsWide(), high = _target->getPixelsHigh();
    // Whole pixels around it (a turned or scaled quad may touch a pixel it only partly covers).
    const int left = std::max(0, static_cast<int>(std::floor(x0)) - 1);
    const int top = std::max(0, static_cast<int>(std::floor(y0)) - 1);
    const int right = std::min(wide, static_cast<int>(std::ceil(x1)) + 1);
    const int bottom = std::min(high, static_cast<int>(std::ceil(y1)) + 1);
    if (!(x1 >= x0) || !(y1 >= y0)) {  // NaN corners: anything may have been touched
        _targetEntry->paintedKnown = false;
        return;
    }
    if (right <= left || bottom <= top) return;  // all of it outside the target
    std::vector<SDL_Rect>& painted = _targetEntry->painted;
    if (painted.size() >= MAX_PAINTED_PARTS || (left == 0 && top == 0 && right == wide && bottom == high)) {
        _targetEntry->paintedKnown = false;
        painted.clear();
        return;
    }
    painted.push_back(SDL_Rect{left, top, right - left, bottom - top});
}

bool SdlRenderer::drawPaintedParts(Texture* texture, const Quad& quad, BlendMode blend) {
    auto found = _textures.find(texture);
    if (found == _textures.end() || !found->second->paintedKnown) return false;
    if (found->second.get() == _targetEntry && _inTarget) return false;  // drawn into itself
    const QuadVertex* c = quad.corners;
    // Upright: corners 0 bl, 1 br, 2 tl, 3 tr on a rectangle, u along x and v along y.
    if (!(c[0].y == c[1].y && c[2].y == c[3].y && c[0].x == c[2].x && c[1].x == c[3].x)) return false;
    if (!(c[0].u == c[2].u && c[1].u == c[3].u && c[0].v == c[1].v && c[2].v == c[3].v)) return false;
    if (c[1].u == c[0].u || c[2].v == c[0].v) return false;
    const float wide = static_cast<float>(texture->getPixelsWide()), high = static_cast<float>(texture->getPixelsHigh());
    const float uLow = std::min(c[0].u, c[1].u) * wide, uHigh = std::max(c[0].u, c[1].u) * wide;
    const float vLow = std::min(c[0].v, c[2].v) * high, vHigh = std::max(c[0].v, c[2].v) * high;
    // Design x at texture column px, design y at texture row py.
    auto xAt = [&](float px) { return c[0].x + (px / wide - c[0].u) / (c[1].u - c[0].u) * (c[1].x - c[0].x); };
    auto yAt = [&](float py) { return c[0].y + (py / high - c[0].v) / (c[2].v - c[0].v) * (c[2].y - c[0].y); };
    // The pieces go through drawQuad one by one; the list is copied, as drawing may end a pass.
    const std::vector<SDL_Rect> parts = found->second->painted;
    // Each corner keeps its side of the quad: the columns and rows of a part at that side.
    const bool columnsRight = c[1].u > c[0].u, rowsDown = c[0].v > c[2].v;
    _drawingParts = true;
    for (const SDL_Rect& part : parts) {
        const float px0 = std::max(uLow, static_cast<float>(part.x)), px1 = std::min(uHigh, static_cast<float>(part.x + part.w));
        const float py0 = std::max(vLow, static_cast<float>(part.y)), py1 = std::min(vHigh, static_cast<float>(part.y + part.h));
        if (px1 <= px0 || py1 <= py0) continue;
        const float leftColumn = columnsRight ? px0 : px1, rightColumn = columnsRight ? px1 : px0;
        const float bottomRow = rowsDown ? py1 : py0, topRow = rowsDown ? py0 : py1;
        const float columns[4] = {leftColumn, rightColumn, leftColumn, rightColumn};
        const float rows[4] = {bottomRow, bottomRow, topRow, topRow};
        Quad piece = quad;
        for (int i = 0; i < 4; ++i) {
            piece.corners[i].x = xAt(columns[i]);
            piece.corners[i].y = yAt(rows[i]);
            piece.corners[i].u = columns[i] / wide;
            piece.corners[i].v = rows[i] / high;
        }
        drawQuad(texture, piece, blend);
    }
    _drawingParts = false;
    return true;
}

bool SdlRenderer::drawTurnedCopy(SDL_Texture* sdl, const SDL_Vertex* v, BlendMode blend) {
    auto t = [&](int i) { return v[i].tex_coord; };
    // The frame upright in its texture: u along the bottom edge, v along the left one.
    if (!(t(0).y == t(1).y && t(2).y == t(3).y && t(0).x == t(2).x && t(1).x == t(3).x)) return false;
    if (!sameColour(v)) return false;
    const float ax = v[1].position.x - v[0].position.x, ay = v[1].position.y - v[0].position.y;
    const float bx = v[2].position.x - v[0].position.x, by = v[2].position.y - v[0].position.y;
    const float wide = std::sqrt(ax * ax + ay * ay), high = std::sqrt(bx * bx + by * by);
    if (!(wide >= 0.5f) || !(high >= 0.5f) || wide > 1.0e6f || high > 1.0e6f) return false;
    // A rectangle: the two edges at a right angle, the far corner where they meet.
    if (std::fabs(ax * bx + ay * by) > 1.0e-3f * wide * high) return false;
    const float cx = v[0].position.x + ax + bx, cy = v[0].position.y + ay + by;
    if (std::fabs(cx - v[3].position.x) > 0.01f * (wide + high) ||
        std::fabs(cy - v[3].position.y) > 0.01f * (wide + high))
        return false;
    Uint32 format = 0;
    int textureWide = 0, textureHigh = 0;
    if (SDL_QueryTexture(sdl, &format, nullptr, &textureWide, &textureHigh) != 0) return false;
    const float u0 = std::min(t(0).x, t(1).x), u1 = std::max(t(0).x, t(1).x);
    const float v0 = std::min(t(0).y, t(2).y), v1 = std::max(t(0).y, t(2).y);
    const SDL_Rect source{static_cast<int>(std::lround(u0 * static_cast<float>(textureWide))),
                          static_cast<int>(std::lround(v0 * static_cast<float>(textureHigh))),
                          static_cast<int>(std::lround((u1 - u0) * static_cast<float>(textureWide))),
                          static_cast<int>(std::lround((v1 - v0) * static_cast<float>(textureHigh)))};
    if (source.w <= 0 || source.h <= 0) return false;

    if (_lastLockable && drawTurnedOwn(sdl, v, source, format, textureWide, textureHigh, blend)) {
        ++_drawCalls;
        return true;
    }

    // Unturned, the bottom edge runs right and the left edge up (towards smaller y on the
    // screen): the cross product of the two is then negative. Positive, the picture is mirrored
    // top to bottom; texture coordinates running backwards mirror it too.
    int flip = SDL_FLIP_NONE;
    const bool mirroredOnScreen = ax * by - ay * bx > 0;
    const bool rowsBackwards = t(2).y > t(0).y;
    if (mirroredOnScreen != rowsBackwards) flip |= SDL_FLIP_VERTICAL;
    if (t(0).x > t(1).x) flip |= SDL_FLIP_HORIZONTAL;
    const double angle = std::atan2(static_cast<double>(ay), static_cast<double>(ax)) * 180.0 / M_PI;
    const float middleX = (v[0].position.x + v[3].position.x) / 2, middleY = (v[0].position.y + v[3].position.y) / 2;
    const SDL_FRect target{middleX - wide / 2, middleY - high / 2, wide, high};

    flush();
    // Blended even when the frame is opaque: the turned copy's corners are transparent.
    SDL_SetTextureBlendMode(sdl, sdlBlend(blend));
    SDL_SetTextureColorMod(sdl, v[0].color.r, v[0].color.g, v[0].color.b);
    SDL_SetTextureAlphaMod(sdl, v[0].color.a);
    SDL_RenderCopyExF(_renderer, sdl, &source, &target, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
    SDL_SetTextureColorMod(sdl, 255, 255, 255);
    SDL_SetTextureAlphaMod(sdl, 255);
    ++_drawCalls;
    return true;
}

SDL_Surface* SdlRenderer::screenPixels() const {
    if (!_software) return nullptr;
    SDL_Surface* screen = _surface;
    if (!screen) {
        // The software renderer of a window draws into the window's surface.
        SDL_Window* window = SDL_RenderGetWindow(_renderer);
        screen = window ? SDL_GetWindowSurface(window) : nullptr;
    }
    if (!screen || !screen->pixels || SDL_MUSTLOCK(screen)) return nullptr;
    const Uint32 format = screen->format->format;
    if (format != FRAME_FORMAT && format != SDL_PIXELFORMAT_RGB888) return nullptr;
    int wide = 0, high = 0;
    if (SDL_GetRendererOutputSize(_renderer, &wide, &high) != 0 || wide != screen->w || high != screen->h) return nullptr;
    return screen;
}

bool SdlRenderer::drawTurnedOwn(SDL_Texture* sdl, const SDL_Vertex* v, const SDL_Rect& source, Uint32 format,
                                int textureWide, int textureHigh, BlendMode blend) {
    if (_inTarget || (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_ABGR8888)) return false;
    // What is queued lands first, then SDL's surface is ours until the next draw.
    flush();
    SDL_RenderFlush(_renderer);
    SDL_Surface* screen = screenPixels();
    if (!screen) return false;
    void* texels = nullptr;
    int texelPitch = 0;
    if (SDL_LockTexture(sdl, nullptr, &texels, &texelPitch) != 0) return false;

    SDL_Rect clip{0, 0, screen->w, screen->h};
    if (SDL_RenderIsClipEnabled(_renderer)) SDL_RenderGetClipRect(_renderer, &clip);
    const TurnedSpriteRasterizer::Pixels target{static_cast<uint32_t*>(screen->pixels), screen->pitch, screen->w, screen->h};
    const TurnedSpriteRasterizer::Pixels texture{static_cast<uint32_t*>(texels), texelPitch, textureWide, textureHigh,
                                                 format == SDL_PIXELFORMAT_ABGR8888};
    const TurnedSpriteRasterizer::Corner corners[3] = {
        {v[0].position.x, v[0].position.y}, {v[1].position.x, v[1].position.y}, {v[2].position.x, v[2].position.y}};
    // Texture rows run down: a frame upright on screen has v falling from corner 0 to corner 2.
    const bool mirrorColumns = v[1].tex_coord.x < v[0].tex_coord.x, mirrorRows = v[2].tex_coord.y > v[0].tex_coord.y;
    TurnedSpriteRasterizer::draw(target, screen->format->format == FRAME_FORMAT, {clip.x, clip.y, clip.w, clip.h},
                                 texture, {source.x, source.y, source.w, source.h}, corners, mirrorColumns, mirrorRows,
                                 {v[0].color.r, v[0].color.g, v[0].color.b, v[0].color.a}, blend);
    SDL_UnlockTexture(sdl);
    return true;
}

void SdlRenderer::flush() {
    if (_indices.empty()) return;
    const bool copy = _batchOpaque && _batchBlend == BlendMode::Alpha;
    if (_batchTexture)
        SDL_SetTextureBlendMode(_batchTexture, copy ? SDL_BLENDMODE_NONE : sdlBlend(_batchBlend));
    else
        SDL_SetRenderDrawBlendMode(_renderer, sdlBlend(_batchBlend));
    SDL_RenderGeometry(_renderer, _batchTexture, _vertices.data(),
                       static_cast<int>(_vertices.size()), _indices.data(),
                       static_cast<int>(_indices.size()));
    ++_drawCalls;
    _vertices.clear();
    _indices.clear();
    _batchOpaque = _batchTextureOpaque;
}

void SdlRenderer::endFrame() {
    if (_inTarget) endTarget();
    flush();
    if (_keepFrames && !_surface) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(_renderer, &w, &h);
        if (_lastFrame && (_lastFrame->w != w || _lastFrame->h != h)) {
            SDL_FreeSurface(_lastFrame);
            _lastFrame = nullptr;
        }
        if (!_lastFrame && w > 0 && h > 0)
            _lastFrame = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, FRAME_FORMAT);
        if (_lastFrame)
            SDL_RenderReadPixels(_renderer, nullptr, FRAME_FORMAT, _lastFrame->pixels,
                                 _lastFrame->pitch);
    }
    if (_frameStart != 0)
        _lastSubmitSeconds = static_cast<double>(SDL_GetPerformanceCounter() - _frameStart) /
                             static_cast<double>(SDL_GetPerformanceFrequency());
    _frameStart = 0;
    SDL_RenderPresent(_renderer);
    _lastDrawCalls = _drawCalls;
    _lastQuads = _quads;
    _drawCalls = 0;
    _quads = 0;
}

void SdlRenderer::beginTarget(Texture* target, const Size& designSize, bool clear,
                              const Color4B& clearColor) {
    if (_inTarget) endTarget();  // nesting is not supported: the outer target ends here
    flush();
    SDL_Texture* sdl = target && target->isRenderTarget() ? textureFor(target) : nullptr;
    if (!sdl) return;  // drawing goes on to the screen; nothing to capture into
    SDL_SetRenderTarget(_renderer, sdl);
    _inTarget = true;
    if (clear) _targetGotResampled = false;
    _target = target;
    auto targetFound = _textures.find(target);
    _targetEntry = targetFound != _textures.end() ? targetFound->second.get() : nullptr;
    if (_targetEntry && clear) {
        _targetEntry->paintedKnown = clearColor.a == 0;
        _targetEntry->painted.clear();
    }
    const float designWide = designSize.width > 0 ? designSize.width : 1.0f;
    _scale = static_cast<float>(target->getPixelsWide()) / designWide;
    _outputLeft = 0;
    _outputHigh = static_cast<float>(target->getPixelsHigh());
    if (clear) {
        SDL_SetRenderDrawColor(_renderer, clearColor.r, clearColor.g, clearColor.b, clearColor.a);
        SDL_RenderClear(_renderer);
    }
}

void SdlRenderer::endTarget() {
    if (!_inTarget) return;
    flush();
    _inTarget = false;
    // A target the pass left opaque (a dialog's capture of the screen behind it) is copied
    // rather than blended when drawn, like an opaque image: checked once per pass. Blending
    // rounds an alpha of 255 down to 254 here and there; such pixels are made whole, which
    // changes their colour by at most one level.
    // Known to be partly transparent (it was cleared so, and not painted all over): not opaque.
    if (_targetEntry && _targetEntry->paintedKnown) {
        _targetEntry->opaque = false;
        if (_lastTexture == _target) _lastOpaque = false;
    } else if (_target && _software) {
        auto found = _textures.find(_target);
        if (found != _textures.end() && found->second->sdl) {
            TextureEntry& entry = *found->second;
            entry.opaque = false;
            // Read into memory of our own, not zeroed first (the read fills every pixel).
            const int wide = _target->getPixelsWide(), high = _target->getPixelsHigh();
            const size_t count = static_cast<size_t>(wide) * static_cast<size_t>(high);
            std::unique_ptr<Uint32[]> pixels(new (std::nothrow) Uint32[count]);
            if (pixels && SDL_RenderReadPixels(_renderer, nullptr, FRAME_FORMAT, pixels.get(), wide * 4) == 0) {
                // All the pixels ANDed together: alpha 255 everywhere leaves 255, 254 or 255
                // everywhere leaves at least 254. One plain pass the compiler can vectorise.
                Uint32 common = 0xffffffffu;
                for (size_t i = 0; i < count; ++i) common &= pixels[i];
                // Resampled art is copied into the target 1:1, where SDL's blend (>> 8 for / 255)
                // takes a level of alpha from each translucent sprite it lays over another: a
                // capture of the screen comes out at 248 or so all over, opaque in all but name.
                const Uint32 nearlyOpaque = _targetGotResampled ? 0xf0u : 0xfeu;
                const bool whole = (common >> 24) == 0xff;
                bool nearly = (common >> 24) >= nearlyOpaque;
                if (nearly && !whole) {
                    for (size_t i = 0; i < count; ++i) pixels[i] |= 0xff000000u;
                    nearly = SDL_UpdateTexture(entry.sdl, nullptr, pixels.get(), wide * 4) == 0;
                }
                entry.opaque = nearly;
            }
            if (_lastTexture == _target) _lastOpaque = entry.opaque;
        }
    }
    _target = nullptr;
    _targetEntry = nullptr;
    SDL_SetRenderTarget(_renderer, nullptr);
    useScreenMapping();
}

void SdlRenderer::setKeepFrames(bool keep) {
    _keepFrames = keep;
    if (!keep && _lastFrame) {
        SDL_FreeSurface(_lastFrame);
        _lastFrame = nullptr;
    }
}

SDL_Surface* SdlRenderer::getLastFrame() const { return _surface ? _surface : _lastFrame; }

bool SdlRenderer::saveScreenshot(const std::string& path, std::string* error) {
    SDL_Surface* frame = getLastFrame();
    if (!frame) {
        setError(error, path + ": not written: no frame kept (a window renderer keeps frames "
                               "only after setKeepFrames(true) and one finished frame)");
        return false;
    }
    // Encoded in memory, then written whole: the encoder does not notice a short write (a full
    // disk), which would leave a cut-off picture behind a success.
    std::string png;
    SDL_RWops* memory = SDL_AllocRW();
    if (!memory) {
        setError(error, path + ": cannot be written: " + SDL_GetError());
        return false;
    }
    memory->hidden.unknown.data1 = &png;
    memory->write = [](SDL_RWops* context, const void* data, size_t size, size_t count) -> size_t {
        static_cast<std::string*>(context->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
        return count;
    };
    memory->close = [](SDL_RWops* context) -> int {
        SDL_FreeRW(context);
        return 0;
    };
    if (IMG_SavePNG_RW(frame, memory, 1) != 0) {
        setError(error, path + ": cannot be written: " + SDL_GetError());
        return false;
    }
    std::string why;
    if (!AtomicFile::write(path, png, &why)) {
        setError(error, path + ": not written: " + why);
        return false;
    }
    return true;
}

}  // namespace engine
