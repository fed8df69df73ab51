// The progress hook: the rows a reader reports, in order, and nothing once it is taken away.
#include "graphics/core/progress_hook.h"

#include <vector>

#include <gtest/gtest.h>

#include "graphics/core/palette.h"
#include "graphics/imagefiles/image_file.h"
#include "support/temp_dir.h"

namespace graphics {
namespace {

// Saves a small picture, loads it back with a hook installed and compares the reported rows with 0
// to 29. The hook is a function plus a context pointer, and the pointer carries this record to the
// callback. Both stay registered until they are replaced, so the hook is taken away before the
// record goes out of scope.
struct Seen {
    std::vector<int32_t> done;
    int32_t total = 0;
};

// The context is cast without a check, so this function must be registered together with a pointer
// to a Seen.
void record(void* context, int32_t done, int32_t total) {
    auto& seen = *static_cast<Seen*>(context);
    seen.done.push_back(done);
    seen.total = total;
}

TEST(ProgressHook, AReaderReportsEveryRowInOrder) {
    testing_support::TempDir dir;
    std::vector<uint8_t> pixels(5 * 30, 7);
    RasterInfo raster(pixels.data(), PixelFormat::Indexed8, 0, 5, 30);
    Palette colours;
    raster.palette = &colours;
    for (const char* leaf : {"rows.pcx", "rows.bmp"}) {
        const std::string name = dir.file(leaf);
        ASSERT_EQ(saveImageFile(name.c_str(), raster), ErrorCode::Ok) << leaf;
        Seen seen;
        EXPECT_EQ(setProgressHook(&record, &seen), nullptr);
        RasterInfo loaded;
        ASSERT_EQ(loadImageFile(name.c_str(), loaded), ErrorCode::Ok) << leaf;
        releasePicture(loaded);
        // Setting a hook returns the previous one, which shows that record was still installed
        // after the load.
        EXPECT_EQ(setProgressHook(nullptr, nullptr), &record);
        ASSERT_EQ(seen.done.size(), 30u) << leaf;
        // The number reported is the row's index, so the last report is 29 of 30.
        for (int32_t y = 0; y < 30; ++y) EXPECT_EQ(seen.done[static_cast<size_t>(y)], y) << leaf;
        EXPECT_EQ(seen.total, 30) << leaf;

        // Without a hook nothing is called.
        RasterInfo again;
        ASSERT_EQ(loadImageFile(name.c_str(), again), ErrorCode::Ok);
        releasePicture(again);
        EXPECT_EQ(seen.done.size(), 30u);
    }
}

}  // namespace
}  // namespace graphics
