#include "engine/render/ArtResampler.h"

#include <cmath>

// Android draws with SDL's GPU renderer, which filters as it draws, and its NDK build has no
// stb: there art is scaled at draw time, as before, and this resampler is left out.
#ifndef __ANDROID__
#define STB_IMAGE_RESIZE_IMPLEMENTATION
// Debian's libstb-dev: the build names its folder (a cross build sees nothing else of
// /usr/include); a plain native compile finds it under stb/.
#if __has_include(<stb_image_resize.h>)
#include <stb_image_resize.h>
#else
#include <stb/stb_image_resize.h>
#endif
#endif

namespace engine {

int ArtResampler::scaledSide(int pixels, float factor) {
    const long side = std::lround(static_cast<double>(pixels) * static_cast<double>(factor));
    return side < 1 ? 1 : static_cast<int>(side);
}

bool ArtResampler::needed(float factor) {
#ifdef __ANDROID__
    (void)factor;
    return false;
#endif
    return factor > 0 && std::fabs(factor - 1.0f) > 1.0e-4f && factor < MAX_FACTOR;
}

bool ArtResampler::resample(const Picture& picture, int wide, int high, std::vector<uint8_t>& out) {
#ifdef __ANDROID__
    (void)picture, (void)wide, (void)high, (void)out;
    return false;
#else
    if (!picture.bytes || picture.wide <= 0 || picture.high <= 0 || wide <= 0 || high <= 0 ||
        picture.pitch < picture.wide * 4)
        return false;
    out.resize(static_cast<size_t>(wide) * static_cast<size_t>(high) * 4);
    // Four channels in memory order (B, G, R, A or R, G, B, A on a little-endian machine): the
    // alpha is the fourth either way, and the filter treats the other three alike.
    constexpr int kAlphaChannel = 3;
    return stbir_resize_uint8_generic(picture.bytes, picture.wide, picture.high, picture.pitch, out.data(), wide,
                                      high, wide * 4, 4, kAlphaChannel, 0, STBIR_EDGE_CLAMP, STBIR_FILTER_DEFAULT,
                                      STBIR_COLORSPACE_LINEAR, nullptr) != 0;
#endif
}

}  // namespace engine
