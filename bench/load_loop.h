// The timed loop shared by the picture-loading benchmarks: load, free, repeat.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "graphics/core/palette.h"
#include "graphics/imagefiles/image_file.h"

// Loads the file at path once per iteration, counts pixels per item, and
// removes the file afterwards.
inline void benchmarkLoading(benchmark::State& state, const std::string& path, int64_t pixelsPerPicture) {
    for (auto _ : state) {
        graphics::RasterInfo picture;
        if (graphics::loadImageFile(path.c_str(), picture) != graphics::ErrorCode::Ok) {
            state.SkipWithError("load failed");
            break;
        }
        benchmark::DoNotOptimize(picture.pixels);
        graphics::releasePicture(picture);
    }
    state.SetItemsProcessed(state.iterations() * pixelsPerPicture);
    std::filesystem::remove(path);
}
