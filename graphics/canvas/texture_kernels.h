// Vector kernels for one run of a texture span on an 8-bit surface, chosen at
// run time by what the CPU has; the span's own loop stays the fallback.
#pragma once

#include <cstdint>

#include "graphics/canvas/spans.h"

namespace graphics {

enum class TextureKernel : uint8_t {
    Portable,  // none: the span's loop does every pixel
    Avx2,      // sixteen texel offsets at once, the texels put together for one store
};

// Whether this CPU can run kernel (Portable always).
bool textureKernelAvailable(TextureKernel kernel);
// The fastest kernel this CPU runs, decided once.
TextureKernel bestTextureKernel();

// Stores texel (at.u + k by.u) >> 8, (at.v + k by.v) >> 8 of the texture at
// texels (rows pitch bytes apart) into target[k], for k from 0 on; returns how
// many pixels it did, the rest being the caller's (Avx2: all of them, or none
// for runs shorter than its block of 16). Every
// one of the count positions must lie inside the texture, as within a run of
// forEachTextureRun. The kernel must be available.
int32_t textureRun(TextureKernel kernel, uint8_t* target, int32_t count, const uint8_t* texels, int16_t pitch,
                   TexCoord at, TexCoord by);

}  // namespace graphics
