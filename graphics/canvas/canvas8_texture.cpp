// Canvas8 texture span: texels stored straight into the row.
#include <cstring>

#include "graphics/canvas/canvas8.h"
#include "graphics/canvas/texture_kernels.h"
#include "graphics/canvas/texture_runs.h"

namespace graphics {

// The caller keeps columns x1 .. x2 - 1 of row y inside the raster; the span is
// cut into runs that sample only inside the texture, so each pixel is one
// texel fetch, one store and two additions.
void Canvas8::textureSpan(int32_t y, int32_t x1, int32_t x2, const RasterInfo& texture, TexCoord& position,
                          TexCoord step) {
    const int32_t n = x2 - x1;
    if (n <= 0) return;
    if (isSampleableTexture(texture)) {
        uint8_t* const row = pixelAt(x1, y);
        const uint8_t* const texels = texture.pixels;
        const intptr_t pitch = texture.pitch;
        const TextureKernel kernel = bestTextureKernel();
        forEachTextureRun(texture, n, position, step, [&](int32_t offset, int32_t count, TexCoord at, TexCoord by) {
            // The vector kernel takes whole blocks; the loop below does the rest
            // from where it stopped, which inside a run is exactly done steps on.
            const int32_t done = textureRun(kernel, row + offset, count, texels, texture.pitch, at, by);
            at.u += done * by.u;
            at.v += done * by.v;
            uint8_t* __restrict target = row + offset + done;
            count -= done;
            const uint8_t* __restrict source = texels;
            // A copy, not the captured one: the byte stores could alias a
            // captured variable, which would reload it every pixel.
            const intptr_t stride = pitch;
            // Inside a run both coordinates stay in 0 .. 2^31, so one 64-bit
            // sum v * 2^32 + u carries both: each pixel costs one addition,
            // and the halves are exactly v and u.
            uint64_t at64 = (uint64_t{static_cast<uint32_t>(at.v)} << 32) + static_cast<uint32_t>(at.u);
            const uint64_t by64 = static_cast<uint64_t>(int64_t{by.v} * (int64_t{1} << 32) + by.u);
            auto next = [&] {
                const auto column = static_cast<intptr_t>(static_cast<uint32_t>(at64) >> 8);
                const uint8_t t = source[intptr_t(at64 >> 40) * stride + column];
                at64 += by64;
                return t;
            };
            int32_t i = 0;
            // Four texels leave as one store.
            for (; i + 4 <= count; i += 4) {
                const uint8_t group[4] = {next(), next(), next(), next()};
                std::memcpy(target + i, group, 4);
            }
            for (; i < count; ++i) target[i] = next();
        });
    }
    advanceTexCoord(position, step, n);
}

}  // namespace graphics
