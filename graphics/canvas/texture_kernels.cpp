// The texture run kernels: AVX2 code in a function compiled for it alone, run
// only where the CPU reports it.
#include "graphics/canvas/texture_kernels.h"

#include "graphics/core/cpu_features.h"

// The kernel moves 64-bit words out of vector registers, so it is for x86-64 alone.

namespace graphics {

namespace {

#if PALETTE8_X86_64

#define PALETTE8_AVX2 __attribute__((target("avx2")))

// Texel offsets of eight positions: the texel column (u >> 8) goes in the low
// half of each 32-bit lane and the row (v >> 8) in the high half, and one
// multiply-add by (1, pitch) gives column + row * pitch. Inside the texture
// both fit 15 bits, and the pitch is a 16-bit value, so the signed 16-bit
// products are exact.
PALETTE8_AVX2 inline __m256i offsets8(__m256i u, __m256i v, __m256i weights) {
    const __m256i pairs = _mm256_blend_epi16(_mm256_srli_epi32(u, 8), _mm256_slli_epi32(v, 8), 0xAA);
    return _mm256_madd_epi16(pairs, weights);
}

// The texels at four offsets held in a 128-bit vector, in its low four bytes.
PALETTE8_AVX2 inline __m128i texels4(const uint8_t* texels, __m128i offsets) {
    const auto w0 = static_cast<uint64_t>(_mm_cvtsi128_si64(offsets));
    const auto w1 = static_cast<uint64_t>(_mm_extract_epi64(offsets, 1));
    __m128i out = _mm_cvtsi32_si128(texels[static_cast<int32_t>(w0)]);
    out = _mm_insert_epi8(out, texels[static_cast<int32_t>(w0 >> 32)], 1);
    out = _mm_insert_epi8(out, texels[static_cast<int32_t>(w1)], 2);
    return _mm_insert_epi8(out, texels[static_cast<int32_t>(w1 >> 32)], 3);
}

PALETTE8_AVX2 int32_t textureAvx2(uint8_t* target, int32_t count, const uint8_t* texels, int16_t pitch, TexCoord at,
                                  TexCoord by) {
    if (count < 16) return 0;
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    __m256i u = _mm256_add_epi32(_mm256_set1_epi32(at.u), _mm256_mullo_epi32(lanes, _mm256_set1_epi32(by.u)));
    __m256i v = _mm256_add_epi32(_mm256_set1_epi32(at.v), _mm256_mullo_epi32(lanes, _mm256_set1_epi32(by.v)));
    // Eight steps at a time: within the run these sums stay far from overflow.
    const __m256i du = _mm256_set1_epi32(static_cast<int32_t>(8 * static_cast<uint32_t>(by.u)));
    const __m256i dv = _mm256_set1_epi32(static_cast<int32_t>(8 * static_cast<uint32_t>(by.v)));
    const __m256i weights = _mm256_set1_epi32(static_cast<int32_t>(uint32_t{static_cast<uint16_t>(pitch)} << 16 | 1));
    int32_t i = 0;
    for (;;) {
        const __m256i first = offsets8(u, v, weights);
        u = _mm256_add_epi32(u, du);
        v = _mm256_add_epi32(v, dv);
        const __m256i second = offsets8(u, v, weights);
        u = _mm256_add_epi32(u, du);
        v = _mm256_add_epi32(v, dv);
        const __m128i a = texels4(texels, _mm256_castsi256_si128(first));
        const __m128i b = texels4(texels, _mm256_extracti128_si256(first, 1));
        const __m128i c = texels4(texels, _mm256_castsi256_si128(second));
        const __m128i d = texels4(texels, _mm256_extracti128_si256(second, 1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target + i),
                         _mm_unpacklo_epi64(_mm_unpacklo_epi32(a, b), _mm_unpacklo_epi32(c, d)));
        i += 16;
        if (i == count) return count;
        if (i + 16 > count) {
            // The last block ends at the run's end and overlaps the one
            // before, storing the same texels again where they meet.
            i = count - 16;
            const __m256i k = _mm256_add_epi32(lanes, _mm256_set1_epi32(i));
            u = _mm256_add_epi32(_mm256_set1_epi32(at.u), _mm256_mullo_epi32(k, _mm256_set1_epi32(by.u)));
            v = _mm256_add_epi32(_mm256_set1_epi32(at.v), _mm256_mullo_epi32(k, _mm256_set1_epi32(by.v)));
        }
    }
}

#endif

}  // namespace

bool textureKernelAvailable(TextureKernel kernel) {
    switch (kernel) {
        case TextureKernel::Portable: return true;
#if PALETTE8_X86_64
        case TextureKernel::Avx2: return cpuHas(CpuFeature::Avx2);
#else
        case TextureKernel::Avx2: return false;
#endif
    }
    return false;
}

TextureKernel bestTextureKernel() {
    static const TextureKernel best =
        textureKernelAvailable(TextureKernel::Avx2) ? TextureKernel::Avx2 : TextureKernel::Portable;
    return best;
}

int32_t textureRun(TextureKernel kernel, uint8_t* target, int32_t count, const uint8_t* texels, int16_t pitch,
                   TexCoord at, TexCoord by) {
#if PALETTE8_X86_64
    if (kernel == TextureKernel::Avx2) return textureAvx2(target, count, texels, pitch, at, by);
#endif
    (void)kernel, (void)target, (void)count, (void)texels, (void)pitch, (void)at, (void)by;
    return 0;
}

}  // namespace graphics
