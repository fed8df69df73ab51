// Reading from memory: the same readers as files, so a buffer gives exactly
// what its file gives; the extension code chooses the reader.
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/anim/animation_file.h"
#include "graphics/core/image_list.h"
#include "graphics/core/palette.h"
#include "graphics/imagefiles/file_extension.h"
#include "graphics/imagefiles/image_file.h"
#include "support/build_features.h"
#include "support/temp_dir.h"

namespace palette8_test {
namespace {

using graphics::ErrorCode;
using graphics::extensionCode;
using graphics::RasterInfo;
using Bytes = std::vector<uint8_t>;

// Root of the seed files, set when the tests are built. Seeds are named relative to it, and the
// same names supply the extension codes.
const std::filesystem::path regressions = PALETTE8_FUZZ_REGRESSIONS_DIR;

// Copies the visible bytes of each row and drops what lies between rowBytes and pitch, so two
// pictures compare equal whatever their padding holds. Three pixels of 3 bytes in a row with a
// pitch of 12 give 9 bytes, and the last 3 are left out.
Bytes rowsOf(const RasterInfo& picture) {
    Bytes rows;
    const int rowBytes = graphics::bytesPerPixel(picture.format) * picture.width;
    for (int y = 0; y < picture.height; ++y) {
        const uint8_t* row = picture.pixels + y * picture.pitch;
        rows.insert(rows.end(), row, row + rowBytes);
    }
    return rows;
}

// The unqualified call is found through the namespace of its argument, graphics.
void release(RasterInfo& picture) { releasePicture(picture); }

// Loads each seed twice, by path and from a buffer, and compares format, size, pixels and palette.
// Both results belong to the test and are released at the end of each round.
TEST(MemoryReaders, APictureInMemoryIsThePictureOfItsFile) {
    for (const char* seed :
         {"pcx/plain_indexed.pcx", "pcx/bgr_rle_across_planes.pcx", "bmp/seed_card_rle8.bmp", "bmp/plain16.bmp",
          "png/grey2_trns.png", "cells/seed_cells_24_bit.bmp", "gif/gif_interlaced.gif", "tga/tga_rgb16.tga",
          "tga/tga_mapped_rle.tga", "lbm/ilbm_mask_plane.lbm"}) {
        // Passes over this one seed rather than skipping the test, so the other formats are still
        // compared.
        if (!testing_support::formatInThisBuild(seed)) continue;
        const std::string path = (regressions / seed).string();
        const Bytes bytes = testing_support::readFile(path);
        RasterInfo fromFile;
        ASSERT_EQ(graphics::loadImageFile(path.c_str(), fromFile), ErrorCode::Ok) << seed;
        RasterInfo fromMemory;
        ASSERT_EQ(graphics::loadImageMemory(bytes.data(), bytes.size(), graphics::fileExtensionCode(seed), fromMemory),
                  ErrorCode::Ok)
            << seed;
        EXPECT_EQ(fromMemory.format, fromFile.format) << seed;
        EXPECT_EQ(fromMemory.width, fromFile.width) << seed;
        EXPECT_EQ(fromMemory.height, fromFile.height) << seed;
        EXPECT_EQ(rowsOf(fromMemory), rowsOf(fromFile)) << seed;
        // Must stop the test on a mismatch: the comparison below follows both pointers after
        // checking only the file's.
        ASSERT_EQ(fromMemory.palette == nullptr, fromFile.palette == nullptr) << seed;
        if (fromFile.palette != nullptr) {
            EXPECT_EQ(0, std::memcmp(fromMemory.palette->colours, fromFile.palette->colours,
                                     sizeof fromFile.palette->colours))
                << seed;
        }
        release(fromFile);
        release(fromMemory);
    }
}

// Gives PCX bytes to other readers to show that the code decides, not the contents: an unknown
// code is BadFileName, while a known but wrong one reaches the BMP reader and is BadFormat.
TEST(MemoryReaders, TheCodeChoosesThePictureReader) {
    const Bytes pcx = testing_support::readFile((regressions / "pcx/plain_indexed.pcx").string());
    RasterInfo picture;
    // Address 1 stands for leftover garbage. The load must overwrite it without reading or freeing
    // it, even when it fails before choosing a reader.
    picture.pixels = reinterpret_cast<uint8_t*>(1);  // out needs no preparation
    EXPECT_EQ(graphics::loadImageMemory(pcx.data(), pcx.size(), extensionCode("JPG"), picture), ErrorCode::BadFileName);
    EXPECT_EQ(picture.pixels, nullptr);
    EXPECT_EQ(graphics::loadImageMemory(pcx.data(), pcx.size(), extensionCode("BMP"), picture), ErrorCode::BadFormat);
    EXPECT_EQ(picture.pixels, nullptr);
    EXPECT_EQ(picture.palette, nullptr);
    // An empty buffer reads as an empty file.
    for (const char* ext : {"PCX", "BMP", "PNG"}) {
        const uint32_t code = graphics::fileExtensionCode((std::string("x.") + ext).c_str());
        const ErrorCode empty = graphics::loadImageMemory(nullptr, 0, code, picture);
        // Only failure is required here; the code is left open, as the readers may check length or
        // opening mark first.
        EXPECT_NE(empty, ErrorCode::Ok) << ext;
        EXPECT_EQ(picture.pixels, nullptr) << ext;
    }
}

// Compares animations frame by frame, then checks the failures for an empty buffer. The frame
// lists are freed by unique_ptr, but the palettes come back separately and are deleted by hand.
TEST(MemoryReaders, AnAnimationInMemoryIsTheAnimationOfItsFile) {
    for (const char* seed :
         {"asa/seed_packed_transparent.asa", "asa/seed_mixed_formats.asa", "flic/flc_delta_flc_words.flc",
          "flic/fli_byte_run_delta_fli.fli", "gif_anim/anim_disposal.gif", "gif_anim/anim_local_tables.gif"}) {
        const std::string path = (regressions / seed).string();
        const Bytes bytes = testing_support::readFile(path);
        // Starts as a failure, so the check for Ok passes only if the loader sets it.
        ErrorCode fileResult = ErrorCode::BadFormat;
        graphics::Palette* fileColours = nullptr;
        std::unique_ptr<graphics::ImageList> fromFile(graphics::loadAnimation(path.c_str(), fileResult, fileColours));
        ASSERT_EQ(fileResult, ErrorCode::Ok) << seed;
        ErrorCode memoryResult = ErrorCode::BadFormat;
        graphics::Palette* memoryColours = nullptr;
        std::unique_ptr<graphics::ImageList> fromMemory(graphics::loadAnimationMemory(
            bytes.data(), bytes.size(), graphics::fileExtensionCode(seed), memoryResult, memoryColours));
        ASSERT_EQ(memoryResult, ErrorCode::Ok) << seed;
        // The loop below indexes both lists by the file's capacity, so a difference has to end the
        // test here.
        ASSERT_EQ(fromMemory->capacity, fromFile->capacity) << seed;
        for (int i = 0; i < fromFile->capacity; ++i) {
            const graphics::RasterImage* a = fromFile->imageAt(i);
            const graphics::RasterImage* b = fromMemory->imageAt(i);
            ASSERT_NE(a, nullptr);
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->format, a->format) << seed << " frame " << i;
            EXPECT_EQ(b->hotX, a->hotX) << seed << " frame " << i;
            // Compares the whole stored block instead of rows as rowsOf does. Each vector uses its
            // own image's size, so a difference in size shows as unequal and neither block is read
            // past its end.
            EXPECT_EQ(Bytes(b->pixels, b->pixels + b->size), Bytes(a->pixels, a->pixels + a->size))
                << seed << " frame " << i;
        }
        // Some animations may come without a palette; deleting a null pointer does nothing, so
        // both cases share the lines below.
        ASSERT_EQ(memoryColours == nullptr, fileColours == nullptr) << seed;
        delete fileColours;
        delete memoryColours;
    }
    ErrorCode result = ErrorCode::Ok;
    // The extension is judged before the data: even with no bytes at all, an unknown code gives
    // BadFileName.
    EXPECT_EQ(graphics::loadAnimationMemory(nullptr, 0, extensionCode("JPG"), result), nullptr);
    EXPECT_EQ(result, ErrorCode::BadFileName);
    EXPECT_EQ(graphics::loadAnimationMemory(nullptr, 0, extensionCode("FLC"), result), nullptr);
    EXPECT_NE(result, ErrorCode::Ok);
}

}  // namespace
}  // namespace palette8_test
