// Loading and saving 640 x 480 bitmaps against a baseline that only reads the
// same file's bytes: plain 8- and 24-bit rows, RLE8 and RLE4 data, 32-bit bit
// fields with alpha, and saving
// as bitmap and as PCX.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "graphics/core/palette.h"
#include "graphics/imagefiles/image_file.h"
#include "load_loop.h"

namespace {

// Test pictures come from artwork, rleFile or bitFields32File and reach the disk through
// savedPicture or writtenBytes. The resulting path goes to readBytesLoop for the baseline or to
// loadLoop for a real load, while saveLoop times the writing itself. All rates count 640 x 480
// pixels per round and not file bytes, so a compressed file compares with a plain one.
constexpr int width = 640;
constexpr int height = 480;

std::string scratch(const char* leaf) {
    return (std::filesystem::temp_directory_path() / ("palette8-bench-" + std::to_string(::getpid()) + leaf)).string();
}

// Drawn-artwork-like pixels: stretches of equal values between changing ones.
std::vector<uint8_t> artwork(int bytesPerPixel) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width * height * bytesPerPixel));
    for (size_t i = 0; i < pixels.size(); ++i) {
        const size_t x = i % (width * bytesPerPixel);
        // In each 16 bytes of a row the first 8 share a value and the other 8 step by 7. With one
        // byte per pixel, i = 643 gives x = 3 and the value 0 + 1 = 1, while i = 649 gives x = 9
        // and 63.
        pixels[i] = static_cast<uint8_t>(x % 16 < 8 ? (x / 8 + i / width) % 200 : x * 7);
    }
    return pixels;
}

// Writes the lowest byte first, as bitmap headers need on any machine: 640 in 4 bytes becomes
// 0x80, 0x02, 0, 0.
void putLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Each row: runs of 8 and literals of 8, then an end of row.
std::vector<uint8_t> rleFile(bool fourBit) {
    std::vector<uint8_t> data;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; x += 16) {
            data.insert(data.end(), {8, static_cast<uint8_t>(x + y)});
            data.insert(data.end(), {0, 8});
            // A literal block holds 8 pixels, which take 8 bytes in RLE8 but 4 in RLE4, where a
            // byte carries two. Both counts are even, so the padding to 16 bits that the format
            // asks of literal blocks is not needed.
            for (int i = 0; i < (fourBit ? 4 : 8); ++i) data.push_back(static_cast<uint8_t>(x + i));
        }
        data.insert(data.end(), {0, 0});
    }
    data.insert(data.end(), {0, 1});
    const uint32_t entries = fourBit ? 16 : 256;
    std::vector<uint8_t> file{'B', 'M'};
    // 54 is the 14-byte file header plus the 40-byte info header, and each palette entry takes 4
    // bytes. Pixel data therefore starts at 54 + 1024 = 1078 for RLE8 and at 54 + 64 = 118 for
    // RLE4.
    putLe(file, 54 + 4 * entries + static_cast<uint32_t>(data.size()), 4);
    putLe(file, 0, 4);
    putLe(file, 54 + 4 * entries, 4);
    for (const uint32_t v : {40u, uint32_t{width}, uint32_t{height}}) putLe(file, v, 4);
    putLe(file, 1, 2);
    putLe(file, fourBit ? 4 : 8, 2);
    // The compression field: 1 stands for RLE8 and 2 for RLE4, so it must agree with the bit count
    // written just before.
    putLe(file, fourBit ? 2 : 1, 4);
    for (int i = 0; i < 5; ++i) putLe(file, 0, 4);
    file.resize(file.size() + 4 * entries, 0x40);
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

// 32 bits with a version 5 header and opaque alpha, as painting programs save them.
std::vector<uint8_t> bitFields32File() {
    std::vector<uint8_t> file{'B', 'M'};
    putLe(file, 138 + width * height * 4, 4);
    putLe(file, 0, 4);
    putLe(file, 138, 4);
    for (const uint32_t v : {124u, uint32_t{width}, uint32_t{height}}) putLe(file, v, 4);
    putLe(file, 1, 2);
    putLe(file, 32, 2);
    putLe(file, 3, 4);
    for (int i = 0; i < 5; ++i) putLe(file, 0, 4);
    // Masks for red, green, blue and alpha in that order. Stored lowest byte first, a pixel is
    // blue, green, red, alpha, which is why the loop below sets each fourth byte to 0xFF.
    for (const uint32_t mask : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u}) putLe(file, mask, 4);
    // 14 + 124 header bytes make 138. So far 70 are written, and zeros fill the rest up to the
    // pixel offset stated above.
    file.resize(138, 0);
    const std::vector<uint8_t> pixels = artwork(4);
    for (size_t i = 0; i < pixels.size(); ++i) file.push_back(i % 4 == 3 ? 0xFF : pixels[i]);
    return file;
}

std::string savedPicture(graphics::PixelFormat format, const char* leaf) {
    std::vector<uint8_t> pixels = artwork(graphics::bytesPerPixel(format));
    const graphics::RasterInfo raster(pixels.data(), format, 0, width, height);
    const std::string path = scratch(leaf);
    graphics::saveImageFile(path.c_str(), raster);
    return path;
}

std::string writtenBytes(const std::vector<uint8_t>& bytes, const char* leaf) {
    const std::string path = scratch(leaf);
    std::FILE* out = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
    return path;
}

// Opening and closing are timed along with the read, since a load has to do them too. Only the
// buffer is allocated beforehand.
void readBytesLoop(benchmark::State& state, const std::string& path) {
    std::vector<uint8_t> buffer(std::filesystem::file_size(path));
    for (auto _ : state) {
        std::FILE* in = std::fopen(path.c_str(), "rb");
        benchmark::DoNotOptimize(std::fread(buffer.data(), 1, buffer.size(), in));
        std::fclose(in);
    }
    state.SetItemsProcessed(state.iterations() * width * height);
    std::filesystem::remove(path);
}

void loadLoop(benchmark::State& state, const std::string& path) { benchmarkLoading(state, path, width * height); }

void saveLoop(benchmark::State& state, graphics::PixelFormat format, const char* leaf) {
    std::vector<uint8_t> pixels = artwork(graphics::bytesPerPixel(format));
    const graphics::RasterInfo raster(pixels.data(), format, 0, width, height);
    // saveImageFile is given just a path and a raster, so the ending of leaf is what tells bitmap
    // from PCX. Each round writes over the same file.
    const std::string path = scratch(leaf);
    for (auto _ : state) {
        if (graphics::saveImageFile(path.c_str(), raster) != graphics::ErrorCode::Ok) {
            state.SkipWithError("save failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * width * height);
    std::filesystem::remove(path);
}

using graphics::PixelFormat;

// The file is made as the argument, before the timed loop, and removed by the loop function after
// it. The library may call a benchmark several times while it settles the iteration count, so each
// call makes its file anew. Distinct leaf letters keep the cases apart.
void BM_ReadBytesOnly8(benchmark::State& s) { readBytesLoop(s, savedPicture(PixelFormat::Indexed8, "a.bmp")); }
void BM_LoadPlain8(benchmark::State& s) { loadLoop(s, savedPicture(PixelFormat::Indexed8, "b.bmp")); }
void BM_ReadBytesOnly24(benchmark::State& s) { readBytesLoop(s, savedPicture(PixelFormat::Bgr24, "c.bmp")); }
void BM_LoadPlain24(benchmark::State& s) { loadLoop(s, savedPicture(PixelFormat::Bgr24, "d.bmp")); }
void BM_ReadBytesOnlyRle8(benchmark::State& s) { readBytesLoop(s, writtenBytes(rleFile(false), "e.rle")); }
void BM_LoadRle8(benchmark::State& s) { loadLoop(s, writtenBytes(rleFile(false), "f.rle")); }
void BM_LoadRle4(benchmark::State& s) { loadLoop(s, writtenBytes(rleFile(true), "g.rle")); }
void BM_LoadBitFields32(benchmark::State& s) { loadLoop(s, writtenBytes(bitFields32File(), "k.bmp")); }
void BM_SaveBmp8(benchmark::State& s) { saveLoop(s, PixelFormat::Indexed8, "h.bmp"); }
void BM_SavePcx8(benchmark::State& s) { saveLoop(s, PixelFormat::Indexed8, "i.pcx"); }
void BM_SavePcx24(benchmark::State& s) { saveLoop(s, PixelFormat::Bgr24, "j.pcx"); }

BENCHMARK(BM_ReadBytesOnly8);
BENCHMARK(BM_LoadPlain8);
BENCHMARK(BM_ReadBytesOnly24);
BENCHMARK(BM_LoadPlain24);
BENCHMARK(BM_ReadBytesOnlyRle8);
BENCHMARK(BM_LoadRle8);
BENCHMARK(BM_LoadRle4);
BENCHMARK(BM_LoadBitFields32);
BENCHMARK(BM_SaveBmp8);
BENCHMARK(BM_SavePcx8);
BENCHMARK(BM_SavePcx24);

}  // namespace

BENCHMARK_MAIN();
