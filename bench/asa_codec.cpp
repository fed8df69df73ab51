// ASA animations: loading packed frames (with their checks) against unpacked
// ones; the packed-data check against a plain copy and an unpacking of the same
// bytes; the packer against a copy of the frame.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "graphics/anim/animation_file.h"
#include "graphics/anim/asa_layout.h"
#include "graphics/anim/run_packer.h"
#include "graphics/core/run_decoder.h"

namespace {

// The benchmarks share one kind of input: spriteFrame draws 128 x 128 indexed pixels,
// animationFile writes 16 such frames to a temporary file for the load loops, and packedFrame
// packs frame 0 in memory for the copy, check and decode loops. Input is built before the timed
// loop starts. Loading, frame copying and packing report pixels per second, the loops over packed
// bytes report packed bytes per second, so rates compare only within one of these two groups.
constexpr int side = 128;
constexpr int frames = 16;

// A sprite-like frame: a disc of short runs and noise on a transparent 0 ground.
std::vector<uint8_t> spriteFrame(int phase) {
    std::vector<uint8_t> pixels(side * side, 0);
    // The seed depends on phase alone, so the packed and the unpacked file are made from the same
    // 16 frames and differ only in how these are stored.
    uint32_t noise = 12345u + static_cast<uint32_t>(phase);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const int dx = x - side / 2, dy = y - side / 2;
            // Comparing squares avoids a root: the radius is 64 - 4 = 60, so a pixel is kept up to
            // 3600. With dy = 0 that means x from 4 to 124.
            if (dx * dx + dy * dy > (side / 2 - 4) * (side / 2 - 4)) continue;
            noise = noise * 1103515245u + 12345u;
            const bool speckle = (noise >> 28) == 0;
            // Neither branch yields 0, the ground value: a speckle has its lowest bit set, and the
            // rest lies in 16 to 55. For x = y = 64 and phase 0 the plain value is 16 + (10 + 12)
            // % 40 = 38.
            pixels[static_cast<size_t>(y * side + x)] =
                static_cast<uint8_t>(speckle ? (noise >> 16) | 1 : 16 + ((x + phase) / 6 + y / 5) % 40);
        }
    }
    return pixels;
}

std::string animationFile(bool packed) {
    // The process id and the -p or -u mark keep two running benchmarks, and the two storage kinds,
    // from sharing a file.
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("palette8-bench-" + std::to_string(::getpid()) + (packed ? "-p" : "-u") + ".asa"))
                                 .string();
    graphics::ErrorCode result = graphics::ErrorCode::Ok;
    graphics::AnimCodec* codec = graphics::openAnimation(path.c_str(), false, result);
    if (codec == nullptr) return path;
    for (int i = 0; i < frames; ++i) {
        std::vector<uint8_t> frame = spriteFrame(i);
        graphics::RasterImage image(frame.data(), graphics::PixelFormat::Indexed8, 1, side, side);
        codec->writeFrameImage(image, packed);
    }
    delete codec;
    return path;
}

void loadLoop(benchmark::State& state, bool packed) {
    const std::string path = animationFile(packed);
    for (auto _ : state) {
        graphics::ErrorCode result = graphics::ErrorCode::Ok;
        graphics::ImageList* list = graphics::loadAnimation(path.c_str(), result);
        if (list == nullptr) {
            // SkipWithError does not end a range-based loop, so the break must follow. It leaves
            // only the loop, and the file is still removed below.
            state.SkipWithError("load failed");
            break;
        }
        benchmark::DoNotOptimize(list->entries);
        // Freeing the list is timed too, as part of one load.
        delete list;
    }
    state.SetItemsProcessed(state.iterations() * frames * side * side);
    std::filesystem::remove(path);
}

void BM_AsaLoadUnpacked(benchmark::State& state) { loadLoop(state, false); }
void BM_AsaLoadPacked(benchmark::State& state) { loadLoop(state, true); }

std::vector<uint8_t> packedFrame() {
    const std::vector<uint8_t> pixels = spriteFrame(0);
    std::vector<uint8_t> packed(pixels.size());
    graphics::RunPacker packer(packed.data(), static_cast<int32_t>(packed.size()), side, true);
    // The buffer starts at the unpacked size, 16384 bytes; the length that pack returns then cuts
    // it to the bytes used.
    packed.resize(static_cast<size_t>(packer.pack(pixels.data(), side, side)));
    return packed;
}

void BM_CopyPackedBytes(benchmark::State& state) {
    const std::vector<uint8_t> packed = packedFrame();
    std::vector<uint8_t> copy(packed.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), packed.data(), packed.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(packed.size()));
}

void BM_CheckPackedBytes(benchmark::State& state) {
    const std::vector<uint8_t> packed = packedFrame();
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            graphics::asa::isWellFormedPacked(packed.data(), static_cast<int32_t>(packed.size()), side, side));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(packed.size()));
}

// What every draw of the frame does: unpack all its rows.
void BM_DecodePackedBytes(benchmark::State& state) {
    const std::vector<uint8_t> packed = packedFrame();
    std::vector<uint8_t> pixels(side * side);
    for (auto _ : state) {
        // A new decoder each round starts again at the first packed byte. decodeRow returns where
        // the next row goes, so rows come out in order from the top.
        graphics::RunDecoder decoder{packed.data(), side, 0};
        uint8_t* row = pixels.data();
        for (int y = 0; y < side; ++y) row = decoder.decodeRow(row);
        benchmark::ClobberMemory();
    }
    // Counts the packed input, not the 16384 pixels produced, so that the rate can stand beside
    // those of the copy and the check.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(packed.size()));
}

void BM_CopyFrame(benchmark::State& state) {
    const std::vector<uint8_t> pixels = spriteFrame(0);
    std::vector<uint8_t> copy(pixels.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), pixels.data(), pixels.size());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * side * side);
}

void BM_PackFrame(benchmark::State& state) {
    const std::vector<uint8_t> pixels = spriteFrame(0);
    std::vector<uint8_t> packed(pixels.size());
    for (auto _ : state) {
        graphics::RunPacker packer(packed.data(), static_cast<int32_t>(packed.size()), side, true);
        benchmark::DoNotOptimize(packer.pack(pixels.data(), side, side));
    }
    state.SetItemsProcessed(state.iterations() * side * side);
}

BENCHMARK(BM_AsaLoadUnpacked);
BENCHMARK(BM_AsaLoadPacked);
BENCHMARK(BM_CopyPackedBytes);
BENCHMARK(BM_CheckPackedBytes);
BENCHMARK(BM_DecodePackedBytes);
BENCHMARK(BM_CopyFrame);
BENCHMARK(BM_PackFrame);

}  // namespace

BENCHMARK_MAIN();
