// Canvas8 texture span: texels stored straight into the row.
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
            Fixed u = at.u;
            Fixed v = at.v;
            for (int32_t i = 0; i < count; ++i) {
                target[i] = texels[(v >> 8) * pitch + (u >> 8)];
                u += by.u;
                v += by.v;
            }
        });
    }
    advanceTexCoord(position, step, n);
}

}  // namespace graphics
