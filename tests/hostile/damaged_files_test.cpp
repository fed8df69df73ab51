// Damaged files: every fixture and corpus file, cut short at every offset (at
// 200 offsets spread over larger files) and with single bytes changed at a
// sample of places, loads from memory or fails with a clean code and nothing
// left allocated. The sanitizer build turns any bad access or leak into a
// failure; the test's time limit catches a hang.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/anim/animation_file.h"
#include "graphics/core/failure_reason.h"
#include "graphics/core/image_list.h"
#include "graphics/core/palette.h"
#include "graphics/imagefiles/file_extension.h"
#include "graphics/imagefiles/image_file.h"
#include "support/build_features.h"
#include "support/corpus_manifest.h"
#include "support/largest_picture.h"
#include "support/temp_dir.h"

namespace palette8_test {
namespace {

using graphics::ErrorCode;
using Bytes = std::vector<uint8_t>;

constexpr size_t cutsPerFile = 200;
constexpr size_t changedPlaces = 48;  // spread over the file, besides the first 32 bytes

bool isAnimation(uint32_t code) {
    for (const char* ext : {"ASA", "FLC", "FLI", "CEL", "GIF"}) {
        if (code == graphics::fileExtensionCode((std::string("x.") + ext).c_str())) return true;
    }
    return false;
}

bool isPicture(uint32_t code) {
    for (const char* ext : {"PCX", "BMP", "DIB", "RLE", "PNG", "GIF", "TGA", "LBM", "IFF"}) {
        if (code == graphics::fileExtensionCode((std::string("x.") + ext).c_str())) return true;
    }
    return false;
}

// Loads the bytes and checks the outcome is clean; what loads is given back.
// A GIF file is both a picture and an animation, and is loaded as both.
void loadOnceAs(const uint8_t* data, size_t size, uint32_t code, const std::string& what, bool asAnimation) {
    if (asAnimation) {
        ErrorCode result = ErrorCode::Ok;
        graphics::Palette* colours = nullptr;
        std::unique_ptr<graphics::ImageList> frames(graphics::loadAnimationMemory(data, size, code, result, colours));
        if (frames == nullptr) {
            ASSERT_NE(result, ErrorCode::Ok) << what;
            ASSERT_EQ(colours, nullptr) << what;
            ASSERT_STRNE(graphics::failureReason(), "") << what << ": a failure must say why";
            return;
        }
        ASSERT_EQ(result, ErrorCode::Ok) << what;
        ASSERT_STREQ(graphics::failureReason(), "") << what << ": a success leaves no reason";
        for (int i = 0; i < frames->capacity; ++i) {
            const graphics::RasterImage* frame = frames->imageAt(i);
            ASSERT_NE(frame, nullptr) << what << ": slot " << i << " of a loaded animation is empty";
            ASSERT_NE(frame->pixels, nullptr) << what;
        }
        delete colours;
        return;
    }
    graphics::RasterInfo picture;
    const ErrorCode result = graphics::loadImageMemory(data, size, code, picture);
    if (result != ErrorCode::Ok) {
        ASSERT_EQ(picture.pixels, nullptr) << what;
        ASSERT_EQ(picture.palette, nullptr) << what;
        ASSERT_STRNE(graphics::failureReason(), "") << what << ": a failure must say why";
        return;
    }
    ASSERT_STREQ(graphics::failureReason(), "") << what << ": a success leaves no reason";
    ASSERT_NE(picture.pixels, nullptr) << what;
    ASSERT_GT(picture.width, 0) << what;
    ASSERT_GT(picture.height, 0) << what;
    // Every byte of a loaded picture is defined: reading it all is clean under the sanitizers.
    volatile uint8_t sum = 0;
    for (int32_t i = 0; i < picture.size; ++i) sum = static_cast<uint8_t>(sum + picture.pixels[i]);
    graphics::releasePicture(picture);
}

void loadOnce(const uint8_t* data, size_t size, uint32_t code, const std::string& what) {
    if (isAnimation(code)) loadOnceAs(data, size, code, what, true);
    if (isPicture(code)) loadOnceAs(data, size, code, what, false);
}

// Offsets 0, 1, ..., n - 1 for short files; else count offsets spread evenly
// over the file, the first and the last included.
std::vector<size_t> spread(size_t n, size_t count) {
    std::vector<size_t> at;
    if (n <= count) {
        for (size_t i = 0; i < n; ++i) at.push_back(i);
        return at;
    }
    for (size_t i = 0; i < count; ++i) at.push_back(i * (n - 1) / (count - 1));
    return at;
}

void sweepFile(const std::filesystem::path& path) {
    const std::string name = path.string();
    const uint32_t code = graphics::fileExtensionCode(name.c_str());
    const Bytes bytes = testing_support::readFile(name);
    for (size_t cut : spread(bytes.size(), cutsPerFile)) {
        // The cut copy lives in a buffer of its own size, so that a read past
        // its end is caught.
        const Bytes shorter(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        loadOnce(shorter.data(), shorter.size(), code, name + " cut at " + std::to_string(cut));
        if (testing::Test::HasFatalFailure()) return;
    }
    std::vector<size_t> places = spread(std::min<size_t>(bytes.size(), 32), 32);
    for (size_t at : spread(bytes.size(), changedPlaces)) places.push_back(at);
    Bytes changed = bytes;
    for (size_t at : places) {
        for (uint8_t flip : {uint8_t{0xFF}, uint8_t{0x80}, uint8_t{0x01}}) {
            changed[at] = static_cast<uint8_t>(bytes[at] ^ flip);
            loadOnce(changed.data(), changed.size(), code,
                     name + " with byte " + std::to_string(at) + " xor " + std::to_string(flip));
            changed[at] = bytes[at];
            if (testing::Test::HasFatalFailure()) return;
        }
    }
}

// The files of a folder and its subfolders that a reader takes, by extension.
std::vector<std::filesystem::path> readableFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        const uint32_t code = graphics::fileExtensionCode(entry.path().string().c_str());
        if (isPicture(code) || isAnimation(code)) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

void sweepFolder(const std::filesystem::path& folder) {
    // Pictures that claim the largest size take long to fill at every cut; the
    // limit itself is tested on its own.
    testing_support::ScopedLargestPicture limit(int64_t{1} << 20);
    const std::vector<std::filesystem::path> files = readableFiles(folder);
    ASSERT_FALSE(files.empty()) << "no files in " << folder;
    for (const auto& file : files) {
        SCOPED_TRACE(file.string());
        sweepFile(file);
        if (testing::Test::HasFatalFailure()) return;
    }
}

class DamagedRegressions : public testing::TestWithParam<const char*> {};

TEST_P(DamagedRegressions, LoadOrFailCleanly) {
    if (!testing_support::formatInThisBuild(GetParam())) GTEST_SKIP() << "this build has no PNG";
    sweepFolder(std::filesystem::path(PALETTE8_FUZZ_REGRESSIONS_DIR) / GetParam());
}

INSTANTIATE_TEST_SUITE_P(Readers, DamagedRegressions,
                         testing::Values("pcx", "bmp", "png", "asa", "flic", "cells", "gif", "gif_anim", "tga", "lbm"));

class DamagedCorpus : public testing::TestWithParam<const char*> {};

TEST_P(DamagedCorpus, LoadOrFailCleanly) {
    SKIP_WITHOUT_CORPUS();
    const std::filesystem::path folder = std::filesystem::path(testing_support::corpusDir()) / GetParam();
    if (!std::filesystem::exists(folder)) GTEST_SKIP() << "no folder " << folder << " in the corpus";
    sweepFolder(folder);
}

// One test per part of the corpus, so that they run side by side.
INSTANTIATE_TEST_SUITE_P(Folders, DamagedCorpus,
                         testing::Values("allegro-pas", "bmpsuite", "eos-archive", "pillow/bmp", "pillow/flic",
                                         "pillow/pcx", "sdl_image"));

}  // namespace
}  // namespace palette8_test
