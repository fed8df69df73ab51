// bench_peers: every workload on palette8, Allegro 4 and SDL2 in one process,
// timed in interleaved batches, with the median of many rounds per row.
//
//   bench_peers [--rounds N] [--batch-ms M] [--cpu C] [--only TEXT]
//
// Each round runs one batch of every row, workload after workload, starting
// each workload's rows at a different one every round, so that drift in the
// machine's speed falls on all rows alike. The process is pinned to one core.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <sched.h>

#include "bench/peers/peers.h"

namespace peers {
namespace {

// What a workload is called and how palette8 is judged on it. With a goal of 0.5 against the
// fastest peer, palette8 may take at most half that peer's time.
struct WorkloadInfo {
    Workload id;
    const char* title;
    double goal;       // palette8 time over the reference's, at most
    bool goalIsLimit;  // the reference is the memset/memcpy limit, else the fastest peer
};

// The order here is the order of both printed tables. A workload that has rows needs an entry,
// because main finds its title here for --only and prints by walking this list.
const WorkloadInfo workloads[] = {
    {Workload::Clear, "clear 640x480 (fillRect)", 1.05, true},
    {Workload::Rects, "100x100 rectangle", 1.2, true},
    {Workload::Opaque, "opaque 64x64 image", 1.1, true},
    {Workload::Transparent, "transparent 64x64 sprite (40 % zeros)", 0.33, false},
    {Workload::Packed, "the sprite, run-length packed", 0.8, false},
    {Workload::Edge, "the sprite half outside the left edge", 0.33, false},
    {Workload::Scaled, "the sprite scaled to 150x150, transparent", 0.5, false},
    {Workload::Blend, "the sprite through a 256x256 blend table", 0.7, false},
    {Workload::Remap, "the sprite through a remap table", 0.7, false},
    {Workload::TexturedQuad, "64x64 texture on a ~200x200 quad", 0.5, false},
    {Workload::FlatQuad, "the same quad in one colour", 1.0, false},
    {Workload::Lines, "1000 random lines", 0.5, false},
    {Workload::DecodePcx, "decode a 640x480 8-bit PCX", 0.33, false},
    {Workload::DecodeBmp8, "decode an 8-bit BMP", 1.0, false},
    {Workload::DecodeBmp24, "decode a 24-bit BMP", 1.0, false},
    {Workload::DecodeRle8, "decode an RLE8 BMP", 0.33, false},
    {Workload::DecodeBmp32, "decode a 32-bit BMP (version 5, alpha)", 1.0, false},
    {Workload::DecodeGif, "decode a 640x480 GIF", 1.0, false},
    {Workload::EncodePcx, "encode the picture as PCX", 0.15, false},
    {Workload::CircleFill, "filled circle of radius 100", 0.8, false},
    {Workload::FloodFill, "flood fill of a 640x480 region", 0.8, false},
    {Workload::RotatedSprite, "the sprite turned 30 degrees", 0.8, false},
    {Workload::ColouredText, "600 characters of coloured 8x8 text", 1.2, true},
};

// The pixel count behind the Mpixel/s column. It is nominal: sprites count their full 64x64 area,
// zeros included, and the half-outside sprite counts 2048. Lines and quads use the figures worked
// out with the inputs.
double pixelsOf(Workload w, const Inputs& in) {
    switch (w) {
        case Workload::Clear: return canvasWidth * canvasHeight;
        case Workload::Rects: return rectSize * rectSize;
        case Workload::Opaque:
        case Workload::Transparent:
        case Workload::Packed:
        case Workload::Blend:
        case Workload::Remap: return spriteSize * spriteSize;
        case Workload::Edge: return spriteSize * spriteSize / 2;
        case Workload::Scaled: return scaledSize * scaledSize;
        case Workload::TexturedQuad:
        case Workload::FlatQuad: return static_cast<double>(in.quadPixels);
        case Workload::Lines: return static_cast<double>(in.linePixels);
        case Workload::CircleFill: return 31417;
        case Workload::RotatedSprite: return spriteSize * spriteSize;
        // Each character cell is 8x8, so 600 characters make 38400 pixels.
        case Workload::ColouredText: return textLineCount * textLineLength * 64;
        // The decodes, the encode and the flood fill all cover the whole picture.
        default: return canvasWidth * canvasHeight;
    }
}

using Clock = std::chrono::steady_clock;

// Reads the clock once on each side of the whole batch, so its cost and resolution are spread over
// count runs. The steady clock is not moved by changes to the system time.
double secondsOf(const Row& row, int64_t count) {
    const auto start = Clock::now();
    for (int64_t i = 0; i < count; ++i) row.run();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Doubles the count until one batch lasts the target time.
int64_t batchCount(const Row& row, double target) {
    // For an operation of about 1 us and a target of 2 ms the trials go 1, 2, 4 and so on up to
    // 2048. A batch thus lasts from one to roughly two targets. The trials also warm the caches
    // before the measured rounds.
    int64_t count = 1;
    // The cap ends the search for an operation too short to reach the target.
    while (count < (int64_t{1} << 30)) {
        if (secondsOf(row, count) >= target) return count;
        count *= 2;
    }
    return count;
}

// Restricts the process to one core. If the affinity cannot be read or the requested core is not
// allowed, it returns and the benchmark runs unpinned.
void pinToOneCore(int requested) {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
    int chosen = -1;
    for (int c = 0; c < CPU_SETSIZE; ++c) {
        // With no request each allowed core replaces the one before, so the highest-numbered wins:
        // cores 0 to 7 give 7. A request matches only its own number.
        if (CPU_ISSET(c, &allowed) && (requested < 0 || c == requested)) chosen = c;
    }
    if (chosen < 0) return;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(chosen, &one);
    if (sched_setaffinity(0, sizeof one, &one) == 0) std::printf("pinned to core %d\n", chosen);
}

std::string formatTime(double seconds) {
    char text[32];
    if (seconds < 1e-6) {
        std::snprintf(text, sizeof text, "%.1f ns", seconds * 1e9);
    } else if (seconds < 1e-3) {
        std::snprintf(text, sizeof text, "%.2f us", seconds * 1e6);
    } else {
        std::snprintf(text, sizeof text, "%.3f ms", seconds * 1e3);
    }
    return text;
}

}  // namespace
}  // namespace peers

int main(int argc, char** argv) {
    using namespace peers;
    // An odd number of rounds gives the median a true middle sample.
    int rounds = 31;
    double batchSeconds = 0.002;
    int cpu = -1;
    std::string only;
    // Options come in pairs of name and value, and the bound guarantees that argv[i + 1] is a
    // value.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        // The lower bound of one also covers text that atoi turns into 0. At least one round is
        // needed for each row to have a time to take the median of.
        if (option == "--rounds")
            rounds = std::max(1, std::atoi(argv[i + 1]));
        else if (option == "--batch-ms")
            batchSeconds = std::atof(argv[i + 1]) / 1000;
        else if (option == "--cpu")
            cpu = std::atoi(argv[i + 1]);
        else if (option == "--only")
            only = argv[i + 1];
        else {
            std::fprintf(stderr, "usage: bench_peers [--rounds N] [--batch-ms M] [--cpu C] [--only TEXT]\n");
            return 2;
        }
    }
    // Done before the rows are built, so that calibration and timing run on the same core.
    pinToOneCore(cpu);

    // Rows keep references into these inputs, so they are declared before the rows and outlive
    // them.
    const Inputs in = makeInputs();
    std::vector<Row> all;
    addPalette8Rows(in, all);
    addAllegroRows(in, all);
    addSdlRows(in, all);
    addGiflibRows(in, all);
    addLimitRows(in, all);
    addDrawingRows(in, all);

    // Holds pointers into all, so no row may be added from here on: growing the vector would move
    // the rows. Grouping by workload is what lets each round rotate the rows that are compared
    // with each other.
    std::map<Workload, std::vector<Row*>> byWorkload;
    for (Row& row : all) {
        const WorkloadInfo* info = nullptr;
        for (const WorkloadInfo& w : workloads) {
            if (w.id == row.workload) info = &w;
        }
        // The filter is a case-sensitive search in the title, so "--only GIF" keeps the GIF
        // decode. It drops or keeps all rows of a workload together, and the ratios keep their
        // references.
        if (!only.empty() && std::string(info->title).find(only) == std::string::npos) continue;
        byWorkload[row.workload].push_back(&row);
    }

    std::map<const Row*, uint64_t> checksums;
    std::map<const Row*, int64_t> counts;
    // Checksums are taken once, outside the timing, so that hashing does not count. Each row gets
    // its own batch count, which gives fast and slow implementations batches of similar length.
    for (auto& [w, rows] : byWorkload) {
        for (Row* row : rows) {
            if (row->checksum) checksums[row] = row->checksum();
            counts[row] = batchCount(*row, batchSeconds);
        }
    }

    std::map<const Row*, std::vector<double>> times;
    for (int round = 0; round < rounds; ++round) {
        for (auto& [w, rows] : byWorkload) {
            for (size_t k = 0; k < rows.size(); ++k) {
                // With three rows, round 0 runs them as 0, 1, 2 and round 1 as 1, 2, 0.
                const Row* row = rows[(k + static_cast<size_t>(round)) % rows.size()];
                // Dividing by the row's own count gives seconds per operation, which makes rows
                // with different counts comparable.
                times[row].push_back(secondsOf(*row, counts[row]) / static_cast<double>(counts[row]));
            }
        }
    }
    std::map<const Row*, double> median;
    for (auto& [row, t] : times) {
        std::sort(t.begin(), t.end());
        // Sorting first puts the middle sample at size / 2: index 15 of 31. An even number takes
        // the upper of the two middle ones. A few disturbed rounds do not move the result.
        median[row] = t[t.size() / 2];
    }

    std::printf("\nmedians of %d interleaved rounds, batches of about %.1f ms per row\n\n", rounds, batchSeconds * 1e3);
    std::printf("%-44s %-22s %11s %10s %9s %9s  %s\n", "workload", "implementation", "time/op", "Mpixel/s", "/peer",
                "/limit", "checksum");
    struct Summary {
        const WorkloadInfo* info;
        double vsPeer, vsLimit;
    };
    std::vector<Summary> summary;
    for (const WorkloadInfo& info : workloads) {
        auto found = byWorkload.find(info.id);
        if (found == byWorkload.end()) continue;
        // Zero stands for "no such row", which the tests below rely on. Among peers the smallest
        // median is kept. Should a workload have several limit or palette8 rows, the last one
        // counts.
        double fastestPeer = 0, limit = 0, ours = 0;
        for (const Row* row : found->second) {
            const double t = median[row];
            if (row->role == Role::Peer && (fastestPeer == 0 || t < fastestPeer)) fastestPeer = t;
            if (row->role == Role::Limit) limit = t;
            if (row->role == Role::Palette8) ours = t;
        }
        const char* title = info.title;
        for (const Row* row : found->second) {
            const double t = median[row];
            // For example, 307200 pixels in 20 us are 15360 Mpixel/s.
            const double mpixels = pixelsOf(info.id, in) / t / 1e6;
            // The strings start empty, so a column without a reference prints as blank. Limit rows
            // get no ratios, while the fastest peer shows 1.00 in its own column.
            char vsPeer[16] = "", vsLimit[16] = "", sum[24] = "";
            if (row->role != Role::Limit && fastestPeer > 0)
                std::snprintf(vsPeer, sizeof vsPeer, "%.2f", t / fastestPeer);
            if (row->role != Role::Limit && limit > 0) std::snprintf(vsLimit, sizeof vsLimit, "%.2f", t / limit);
            if (row->checksum)
                std::snprintf(sum, sizeof sum, "%016llx", static_cast<unsigned long long>(checksums[row]));
            std::printf("%-44s %-22s %11s %10.0f %9s %9s  %s\n", title, row->name.c_str(), formatTime(t).c_str(),
                        mpixels, vsPeer, vsLimit, sum);
            // The title appears only on the first row of its group.
            title = "";
        }
        // A ratio of 0 carries on the meaning of "no reference", and also results when palette8
        // has no row for the workload.
        summary.push_back(Summary{&info, fastestPeer > 0 ? ours / fastestPeer : 0, limit > 0 ? ours / limit : 0});
    }

    std::printf("\n%-44s %12s %12s %10s  %s\n", "palette8 against the goals", "/peer", "/limit", "goal",
                "(L: over the limit, P: over the fastest peer)");
    for (const Summary& s : summary) {
        // The table's flag decides which of the two ratios is held against the goal; the other is
        // only shown.
        const double measured = s.info->goalIsLimit ? s.vsLimit : s.vsPeer;
        char peer[16] = "-", lim[16] = "-";
        if (s.vsPeer > 0) std::snprintf(peer, sizeof peer, "%.2f x", s.vsPeer);
        if (s.vsLimit > 0) std::snprintf(lim, sizeof lim, "%.2f x", s.vsLimit);
        // The verdict uses the unrounded ratio, so against a goal of 1.05 a ratio of 1.054 prints
        // as "1.05 x" and still counts as not met.
        std::printf("%-44s %12s %12s %6s%.2f  %s\n", s.info->title, peer, lim,
                    s.info->goalIsLimit ? "L<=" : "P<=", s.info->goal,
                    measured <= 0              ? "no reference"
                    : measured <= s.info->goal ? "met"
                                               : "NOT MET");
    }
    // This is fixed text, not derived from the run. It has to be kept in step by hand when an
    // implementation or its row changes.
    std::printf(
        "\nWhere the implementations differ (so their checksums differ):\n"
        " - scaling: Allegro's stretch_sprite picks other source columns and rows than palette8's 24.8\n"
        "   stepping; SDL cannot scale an 8-bit surface with a colour key (\"Blit combination not\n"
        "   supported\"), so it has no row there.\n"
        " - lines: Allegro and SDL (its software renderer on the 8-bit surface) draw Bresenham lines;\n"
        "   palette8 steps 24.8 fixed point from the start point.\n"
        " - quads: Allegro's polygon and quad3d have their own edge and texel rules; SDL has no polygon fill.\n"
        " - remap: Allegro's draw_lit_sprite through one row of a colour map. Blend: Allegro's 8-bit\n"
        "   draw_trans_sprite looks up map[source][target] for every pixel, zeros too; its map's row 0 is\n"
        "   the identity so that the output is palette8's transparent blend. SDL has neither.\n"
        " - palette8 draws inside the canvas with its unclipped calls (the half-outside sprite and the\n"
        "   lines with the clipped ones); Allegro and SDL always clip.\n"
        " - PCX encode: Allegro gathers runs of values 0xC0 and above and writes its 6-bit palette times 4;\n"
        "   palette8 writes each such value as its own pair. SDL has no PCX writer.\n"
        " - decodes run from memory for every implementation: palette8 with loadImageMemory, which reads\n"
        "   the bytes in place, Allegro through a packfile over them, SDL through SDL_RWFromConstMem.\n"
        "   SDL's surfaces are cleared when made; palette8's rasters are not (every byte is read).\n"
        " - circle: Allegro's midpoint circle and palette8's pixel-centre rule differ at a few edge pixels.\n"
        "   The flood fill and the turned sprite give the same pixels on both. Text: Allegro's built-in\n"
        "   font against palette8's, both 8x8; the coloured text's reference (/limit) is palette8 drawing\n"
        "   the same glyphs in their own colours.\n"
        " - limits: memset/memcpy of the same bytes (rows where the draw has rows; the picture for decodes).\n");
    // Missed goals do not change the exit status; they show only in the table.
    return 0;
}
