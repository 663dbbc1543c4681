#include "engine/render/PixelBlender.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

// n / 255 for n up to 255 * 255, without a division (exact over that range).
inline uint32_t divide255(uint32_t n) { return (n + 1 + (n >> 8)) >> 8; }

}  // namespace

namespace {

// One pixel as SDL blends it (its x86 blitter): each channel s * alpha / 256 + d * (255 - alpha)
// / 256, the alpha channel's source weighted by 255; full alpha is a plain copy, none leaves the
// pixel alone.
inline uint32_t blendPixel(uint32_t s, uint32_t d) {
    const uint32_t alpha = s >> 24, keep = 255u - alpha;
    if (alpha == 0) return d;
    if (alpha == 0xffu) return s;
    auto channel = [&](int shift, uint32_t weight) {
        const uint32_t sum = ((((s >> shift) & 0xffu) * weight) >> 8) + ((((d >> shift) & 0xffu) * keep) >> 8);
        return (sum > 255u ? 255u : sum) << shift;
    };
    return channel(24, 255u) | channel(16, alpha) | channel(8, alpha) | channel(0, alpha);
}

#if defined(__SSE2__)
// Four pixels at once, the same arithmetic in 16-bit lanes. Runs of four fully transparent or
// fully opaque pixels (most of a sprite) are skipped or copied without blending.
inline void blendFour(const uint32_t* from, uint32_t* to) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xff000000u));
    const __m128i alphas = _mm_and_si128(s, alphaMask);
    const int none = _mm_movemask_epi8(_mm_cmpeq_epi32(alphas, _mm_setzero_si128()));
    if (none == 0xffff) return;
    const int full = _mm_movemask_epi8(_mm_cmpeq_epi32(alphas, alphaMask));
    if (full == 0xffff) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to), s);
        return;
    }
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to));
    const __m128i zero = _mm_setzero_si128();
    const __m128i ff = _mm_set1_epi16(0xff);
    // The alpha channel of a pixel's source is weighted by 255 (lane 3 of each pixel).
    const __m128i alphaLane = _mm_set_epi16(0xff, 0, 0, 0, 0xff, 0, 0, 0);
    auto half = [&](__m128i source, __m128i under) {
        // Each pixel's alpha in its four lanes.
        __m128i a = _mm_shufflelo_epi16(source, _MM_SHUFFLE(3, 3, 3, 3));
        a = _mm_shufflehi_epi16(a, _MM_SHUFFLE(3, 3, 3, 3));
        const __m128i keep = _mm_xor_si128(a, ff);
        const __m128i weight = _mm_or_si128(a, alphaLane);
        const __m128i mixed = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(source, weight), 8),
                                            _mm_srli_epi16(_mm_mullo_epi16(under, keep), 8));
        return mixed;
    };
    const __m128i low = half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
    const __m128i high = half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
    __m128i blended = _mm_packus_epi16(low, high);
    // Transparent pixels keep what is there, opaque ones are the source.
    const __m128i keepUnder = _mm_cmpeq_epi32(alphas, zero);
    const __m128i takeSource = _mm_cmpeq_epi32(alphas, alphaMask);
    blended = _mm_or_si128(_mm_andnot_si128(_mm_or_si128(keepUnder, takeSource), blended),
                           _mm_or_si128(_mm_and_si128(keepUnder, d), _mm_and_si128(takeSource, s)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), blended);
}
#endif

}  // namespace

void PixelBlender::blendCopy(const uint32_t* source, int sourcePitch, Pixels target, int wide, int high) {
    for (int y = 0; y < high; ++y) {
        const uint32_t* from = reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(source) +
                                                                 static_cast<long>(y) * sourcePitch);
        uint32_t* to = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(target.pixels) +
                                                   static_cast<long>(y) * target.pitch);
        int x = 0;
#if defined(__SSE2__)
        for (; x + 4 <= wide; x += 4) blendFour(from + x, to + x);
#endif
        for (; x < wide; ++x) to[x] = blendPixel(from[x], to[x]);
    }
}

void PixelBlender::blendSolid(Pixels target, int wide, int high, uint8_t r, uint8_t g, uint8_t b, uint8_t a,
                              bool keepsAlpha) {
    // The colour premultiplied once, then each channel of what is there kept by 255 - a.
    const uint32_t red = r * a / 255u, green = g * a / 255u, blue = b * a / 255u, alpha = a;
    const uint32_t keep = 255u - a;
    const uint32_t alphaMask = keepsAlpha ? 0xffffffffu : 0u;
#if defined(__SSE2__)
    // Two pixels in each half of a register, a channel a 16-bit lane (blue, green, red, alpha).
    const __m128i colour = _mm_set_epi16(static_cast<short>(alpha), static_cast<short>(red), static_cast<short>(green),
                                         static_cast<short>(blue), static_cast<short>(alpha), static_cast<short>(red),
                                         static_cast<short>(green), static_cast<short>(blue));
    const __m128i keep16 = _mm_set1_epi16(static_cast<short>(keep));
    const __m128i one = _mm_set1_epi16(1);
    const __m128i zero = _mm_setzero_si128();
    const __m128i outMask = _mm_set1_epi32(static_cast<int>(keepsAlpha ? 0xffffffffu : 0x00ffffffu));
    auto mix = [&](__m128i under) {
        const __m128i n = _mm_mullo_epi16(under, keep16);
        return _mm_add_epi16(_mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(n, one), _mm_srli_epi16(n, 8)), 8), colour);
    };
#endif
    for (int y = 0; y < high; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(target.pixels) +
                                                    static_cast<long>(y) * target.pitch);
        int x = 0;
#if defined(__SSE2__)
        for (; x + 4 <= wide; x += 4) {
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
            const __m128i out = _mm_packus_epi16(mix(_mm_unpacklo_epi8(d, zero)), mix(_mm_unpackhi_epi8(d, zero)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), _mm_and_si128(out, outMask));
        }
#endif
        for (; x < wide; ++x) {
            const uint32_t d = row[x];
            const uint32_t outRed = divide255(keep * ((d >> 16) & 0xffu)) + red;
            const uint32_t outGreen = divide255(keep * ((d >> 8) & 0xffu)) + green;
            const uint32_t outBlue = divide255(keep * (d & 0xffu)) + blue;
            const uint32_t outAlpha = (divide255(keep * (d >> 24)) + alpha) & alphaMask;
            row[x] = (outAlpha << 24) | (outRed << 16) | (outGreen << 8) | outBlue;
        }
    }
}

}  // namespace engine
