// Row kernels for transparent draws through the one block of source rows of a
// ColorRemapSet, chosen at run time by what the CPU has.
#pragma once

#include <cstdint>

namespace graphics {

enum class BlendKernel : uint8_t {
    Portable,  // one index a pixel, worked out in plain integers
    Sse41,     // sixteen indices at once, the entries gathered into one store
};

// Whether this CPU can run kernel (Portable always).
bool blendKernelAvailable(BlendKernel kernel);
// The fastest kernel this CPU runs, decided once.
BlendKernel bestBlendKernel();

// One transparent draw through ColorRemapSet::sourceRows(): width by height
// pixels, rows of each a pitch apart.
struct BlendRows {
    uint8_t* target = nullptr;
    const uint8_t* source = nullptr;
    intptr_t targetPitch = 0;
    intptr_t sourcePitch = 0;
    int32_t width = 0;
    int32_t height = 0;
    const uint8_t* rows = nullptr;  // the set's block
};

// Puts rows[((s - 1) & 255) * 256 + t] in place of every target byte t under
// source byte s. The block's last row is the identity, so a source 0 leaves
// its target byte as it was. Target and source must not overlap. The kernel
// must be available.
void blendRows(BlendKernel kernel, const BlendRows& rows);

}  // namespace graphics
