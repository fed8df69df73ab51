// FLIC animations: loading a 320 by 200 FLC of one BYTE_RUN frame and delta
// frames (a moving band of changed rows), against copying the same number of
// frame bytes with memcpy.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "graphics/anim/animation_file.h"

namespace {

// Builds an FLC file in memory, writes it to the temporary directory and times loading it whole.
// The helpers nest: put16 and put32 feed appendChunk, which feeds appendFrame, and animationFile
// stacks the frames behind a 128-byte header. Both benchmarks derive their rate from frameBytes,
// so their bytes per second compare directly.
constexpr int width = 320;
constexpr int height = 200;
constexpr int deltas = 49;

using Bytes = std::vector<uint8_t>;

void put16(Bytes& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

void put32(Bytes& b, uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

void appendChunk(Bytes& frame, uint16_t type, const Bytes& payload) {
    // A chunk's size counts its own six-byte header, so a 10-byte payload is stored as 16.
    put32(frame, static_cast<uint32_t>(payload.size() + 6));
    put16(frame, type);
    frame.insert(frame.end(), payload.begin(), payload.end());
}

void appendFrame(Bytes& file, const std::vector<std::pair<uint16_t, Bytes>>& chunks) {
    // Gathered first because the header in front states the total size, its own 16 bytes included.
    Bytes body;
    for (const auto& [type, payload] : chunks) appendChunk(body, type, payload);
    put32(file, static_cast<uint32_t>(body.size() + 16));
    put16(file, 0xF1FA);
    put16(file, static_cast<uint32_t>(chunks.size()));
    file.resize(file.size() + 8, 0);
    file.insert(file.end(), body.begin(), body.end());
}

std::string animationFile() {
    Bytes file(128, 0);
    file[4] = 0x12;
    file[5] = 0xAF;
    // Only the low bytes of frame count and height are written, so neither 50 nor 200 may grow
    // past 255.
    file[6] = deltas + 1;
    file[8] = width & 0xFF;
    file[9] = width >> 8;
    file[10] = height;
    file[12] = 8;
    file[14] = 3;
    file[16] = 40;
    file[80] = 128;
    Bytes colours;
    put16(colours, 1);
    colours.push_back(0);
    // One packet that skips no colours; a count of 0 stands for 256.
    colours.push_back(0);
    for (int i = 0; i < 256; ++i) colours.insert(colours.end(), {uint8_t(i), uint8_t(255 - i), uint8_t(i / 2)});
    // Frame 0: rows of short runs and literals.
    Bytes runs;
    for (int y = 0; y < height; ++y) {
        // FLC decoders ignore this packet count and read until the row is full: 16 steps of a
        // 10-pixel run and 10 literals make 320.
        runs.push_back(0);
        for (int x = 0; x < width; x += 20) {
            runs.insert(runs.end(), {10, static_cast<uint8_t>(x + y)});
            runs.push_back(static_cast<uint8_t>(256 - 10));
            for (int k = 0; k < 10; ++k) runs.push_back(static_cast<uint8_t>(x * k + y));
        }
    }
    appendFrame(file, {{4, colours}, {15, runs}});
    // Delta frames: 40 changed rows each, words copied and repeated.
    for (int f = 0; f < deltas; ++f) {
        Bytes delta;
        put16(delta, 40);
        // A negative word moves down without counting as a changed row: for f = 10 it is -30, so
        // rows 30 to 69 change.
        put16(delta, static_cast<uint16_t>(-(f * 3 % 150)));
        for (int row = 0; row < 40; ++row) {
            put16(delta, 16);  // two packets per group below
            for (int p = 0; p < 8; ++p) {
                // Skips 8 columns and copies 4 words; the second packet repeats one word 4 times.
                // Each group advances 24 columns, so eight end at 192 of 320.
                delta.insert(delta.end(), {8, 4});
                for (int k = 0; k < 8; ++k) delta.push_back(static_cast<uint8_t>(f + row + p + k));
                delta.insert(delta.end(), {0, static_cast<uint8_t>(256 - 4), static_cast<uint8_t>(f), 7});
            }
        }
        appendFrame(file, {{7, delta}});
    }
    const std::string path =
        (std::filesystem::temp_directory_path() / ("palette8-bench-" + std::to_string(::getpid()) + ".flc")).string();
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out != nullptr) {
        std::fwrite(file.data(), 1, file.size(), out);
        std::fclose(out);
    }
    return path;
}

// 64,000 bytes a frame times 50 frames is 3,200,000, counted in full although a delta stores only
// its changes.
constexpr int64_t frameBytes = int64_t{width} * height * (deltas + 1);

void BM_LoadFlc(benchmark::State& state) {
    const std::string path = animationFile();
    for (auto _ : state) {
        graphics::ErrorCode result = graphics::ErrorCode::Ok;
        graphics::ImageList* list = graphics::loadAnimation(path.c_str(), result);
        if (list == nullptr) {
            state.SkipWithError(graphics::errorMessage(result));
            break;
        }
        delete list;
    }
    std::filesystem::remove(path);
    state.SetBytesProcessed(state.iterations() * frameBytes);
}

void BM_MemcpyFrames(benchmark::State& state) {
    std::vector<uint8_t> from(static_cast<size_t>(width * height), 3);
    std::vector<uint8_t> to(from.size());
    for (auto _ : state) {
        for (int f = 0; f <= deltas; ++f) {
            std::memcpy(to.data(), from.data(), to.size());
            // Makes the compiler treat the copied bytes as read, so that it can't drop the
            // repeated copies.
            benchmark::ClobberMemory();
        }
    }
    state.SetBytesProcessed(state.iterations() * frameBytes);
}

BENCHMARK(BM_MemcpyFrames);
BENCHMARK(BM_LoadFlc);

}  // namespace

BENCHMARK_MAIN();
