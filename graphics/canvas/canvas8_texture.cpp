// Canvas8 texture span: texels stored straight into the row.
#include <cstring>

#include "graphics/canvas/canvas8.h"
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
        forEachTextureRun(texture, n, position, step, [&](int32_t offset, int32_t count, TexCoord at, TexCoord by) {
            uint8_t* __restrict target = row + offset;
            const uint8_t* __restrict source = texels;
            // Inside a run the coordinates never go below 0, so unsigned
            // arithmetic gives the same texels without sign extensions; a
            // negative step wraps as it would add.
            uint32_t u = static_cast<uint32_t>(at.u);
            uint32_t v = static_cast<uint32_t>(at.v);
            const uint32_t du = static_cast<uint32_t>(by.u);
            const uint32_t dv = static_cast<uint32_t>(by.v);
            auto next = [&] {
                const uint8_t t = source[intptr_t{v >> 8} * pitch + intptr_t{u >> 8}];
                u += du;
                v += dv;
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
