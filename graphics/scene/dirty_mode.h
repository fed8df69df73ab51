// How a stage records the areas that change between frames.
#pragma once

#include <cstdint>

namespace graphics {

// The recording rule of a stage; see the values.
enum class DirtyMode : int32_t {
    FullRedraw = 0,  // nothing is recorded; every redraw covers the whole canvas
    MergeUnion = 1,  // overlapping areas are replaced by their bounding rectangle
    MergeSplit = 2,  // areas are kept disjoint; any value other than 0 and 1 acts like this
    KeepMode = 3,    // only as an argument when the viewport changes: keep the current mode
};

}  // namespace graphics
