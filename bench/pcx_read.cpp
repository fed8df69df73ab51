// Loading a 640 x 480 PCX picture: plain rows as the baseline, run-length coded
// one-plane, and run-length coded three-plane (which also interleaves planes).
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

// Writes a PCX file with a synthetic pattern to the temporary directory and hands it to
// benchmarkLoading, which times the loads and removes the file. The three benchmarks differ only
// in the plane count and in whether rows are run-length coded.
constexpr int width = 640;
constexpr int height = 480;

// Rows of short runs and literals, like drawn artwork.
std::vector<uint8_t> pcxFile(int planes, bool coded) {
    std::vector<uint8_t> file(128, 0);
    file[0] = 10;
    file[1] = 5;
    file[2] = coded ? 1 : 0;
    file[3] = 8;
    // PCX stores the last column and row, not the size: 639 is 0x7F and 2.
    file[8] = (width - 1) & 0xFF;
    file[9] = (width - 1) >> 8;
    file[10] = (height - 1) & 0xFF;
    file[11] = (height - 1) >> 8;
    file[65] = static_cast<uint8_t>(planes);
    file[66] = width & 0xFF;
    file[67] = width >> 8;
    for (int y = 0; y < height; ++y) {
        for (int p = 0; p < planes; ++p) {
            for (int x = 0; x < width;) {
                // Values stay below 0xC0 because a coded byte with its top two bits set is a run
                // count; a literal can then stand alone.
                const auto value = static_cast<uint8_t>((x / 8 + y + p * 40) % 0xC0);
                if (!coded) {
                    file.push_back(value);
                    ++x;
                } else if (x % 16 < 8) {
                    // 0xC0 marks a run and the low six bits give its length, 8. Since x / 8 is
                    // constant over these pixels, coded and plain files hold the same picture.
                    file.push_back(0xC8);
                    file.push_back(value);
                    x += 8;
                } else {
                    file.push_back(value);
                    ++x;
                }
            }
        }
    }
    // A one-plane picture takes its colours from the file's last 769 bytes: the marker 0x0C and
    // 256 RGB triples.
    if (planes == 1) {
        file.push_back(0x0C);
        file.resize(file.size() + 768, 0x40);
    }
    return file;
}

void loadLoop(benchmark::State& state, int planes, bool coded) {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("palette8-bench-" + std::to_string(::getpid()) + ".pcx")).string();
    const std::vector<uint8_t> bytes = pcxFile(planes, coded);
    std::FILE* out = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
    benchmarkLoading(state, path, width * height);
}

void BM_PcxPlainIndexed(benchmark::State& state) { loadLoop(state, 1, false); }
void BM_PcxCodedIndexed(benchmark::State& state) { loadLoop(state, 1, true); }
void BM_PcxCodedBgr(benchmark::State& state) { loadLoop(state, 3, true); }

BENCHMARK(BM_PcxPlainIndexed);
BENCHMARK(BM_PcxCodedIndexed);
BENCHMARK(BM_PcxCodedBgr);

}  // namespace

BENCHMARK_MAIN();
