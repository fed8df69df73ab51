// The physical limits: memset and memcpy of the bytes a workload writes.
#include <cstring>
#include <memory>

#include "bench/peers/peers.h"

namespace peers {

// The rows share one set of buffers, which the closures keep alive after this function returns.
// Their empty checksum tells main to call none and to leave that column blank.
void addLimitRows(const Inputs& in, std::vector<Row>& rows) {
    struct Buffers {
        // Three bytes a pixel, 921600 in all, so that the 24-bit copies fit. The 8-bit rows use
        // only the first third.
        std::vector<uint8_t> canvas = std::vector<uint8_t>(static_cast<size_t>(canvasWidth) * canvasHeight * 3);
        std::vector<uint8_t> sprite;
        std::vector<uint8_t> picture24;
        volatile size_t runtimeWidth = spriteSize;  // so the row copies are not specialised
    };
    auto b = std::make_shared<Buffers>();
    b->sprite = in.sprite;
    b->picture24 = in.picture24;
    rows.push_back(Row{Workload::Clear,
                       "memset",
                       Role::Limit,
                       [b] { std::memset(b->canvas.data(), drawColour, canvasWidth * canvasHeight); },
                       {}});
    rows.push_back(Row{Workload::Rects,
                       "memset of the rows",
                       Role::Limit,
                       [b] {
                           uint8_t* p = b->canvas.data() + rectTop * canvasWidth + rectLeft;
                           // Dividing first gives 64 / 64 = 1, then 100: the plain rectangle
                           // width, but computed from the volatile so that the compiler cannot
                           // treat it as a constant.
                           const size_t w = b->runtimeWidth / spriteSize * rectSize;
                           for (int y = 0; y < rectSize; ++y, p += canvasWidth) std::memset(p, drawColour, w);
                       },
                       {}});
    rows.push_back(Row{Workload::Opaque,
                       "memcpy of the rows",
                       Role::Limit,
                       [b] {
                           // The target advances by a canvas row and the source by a sprite row,
                           // since the sprite's rows lie end to end.
                           uint8_t* target = b->canvas.data() + spriteY * canvasWidth + spriteX;
                           const uint8_t* source = b->sprite.data();
                           const size_t w = b->runtimeWidth;
                           for (int y = 0; y < spriteSize; ++y, target += canvasWidth, source += spriteSize) {
                               std::memcpy(target, source, w);
                           }
                       },
                       {}});
    // An 8-bit decode yields one byte a pixel, so 307200 bytes are copied. Only the amount
    // matters, and the front of the 24-bit picture serves as the source.
    for (Workload w : {Workload::DecodePcx, Workload::DecodeBmp8, Workload::DecodeRle8}) {
        rows.push_back(Row{w,
                           "memcpy of the picture",
                           Role::Limit,
                           [b] { std::memcpy(b->canvas.data(), b->picture24.data(), canvasWidth * canvasHeight); },
                           {}});
    }
    rows.push_back(Row{Workload::DecodeBmp24,
                       "memcpy of the picture",
                       Role::Limit,
                       [b] { std::memcpy(b->canvas.data(), b->picture24.data(), b->picture24.size()); },
                       {}});
    // The 32-bit file is held to the same three bytes a pixel as the 24-bit one, not to four.
    rows.push_back(Row{Workload::DecodeBmp32,
                       "memcpy of the picture",
                       Role::Limit,
                       [b] { std::memcpy(b->canvas.data(), b->picture24.data(), b->picture24.size()); },
                       {}});
}

}  // namespace peers
