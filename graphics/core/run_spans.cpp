// Building and drawing skip/copy spans, and the per-thread cache that keeps them.
#include "graphics/core/run_spans.h"

#include <array>
#include <cstring>

#include "graphics/core/run_decoder.h"
#include "graphics/core/short_moves.h"

namespace graphics {

bool RunSpans::build(const RasterInfo& image) {
    spans.clear();
    rowSpans.assign(1, 0);
    rowBytes.assign(1, 0);
    bytes.clear();
    std::vector<uint8_t> row(static_cast<size_t>(image.width));
    RunDecoder decoder{image.pixels, image.width, 0};
    for (int32_t r = 0; r < image.height && !decoder.atEnd(); ++r) {
        decoder.decodeRow(row.data());
        int32_t x = 0;
        int32_t spanEnd = 0;
        while (x < image.width) {
            while (x < image.width && row[static_cast<size_t>(x)] == 0) ++x;
            const int32_t start = x;
            while (x < image.width && row[static_cast<size_t>(x)] != 0) ++x;
            if (x == start) break;
            spans.push_back(static_cast<uint16_t>(start - spanEnd));
            spans.push_back(static_cast<uint16_t>(x - start));
            bytes.insert(bytes.end(), row.begin() + start, row.begin() + x);
            spanEnd = x;
        }
        const size_t formBytes =
            bytes.size() + spans.size() * sizeof spans[0] + (rowSpans.size() + rowBytes.size()) * sizeof rowSpans[0];
        if (formBytes > static_cast<size_t>(maxFormBytes)) return false;
        rowSpans.push_back(static_cast<uint32_t>(spans.size() / 2));
        rowBytes.push_back(static_cast<uint32_t>(bytes.size()));
    }
    return true;
}

void RunSpans::draw(uint8_t* target, intptr_t pitch) const {
    const uint16_t* span = spans.data();
    const uint8_t* source = bytes.data();
    const int32_t rowCount = rows();
    for (int32_t r = 0; r < rowCount; ++r, target += pitch) {
        const uint16_t* rowEnd = spans.data() + 2 * size_t{rowSpans[static_cast<size_t>(r) + 1]};
        uint8_t* out = target;
        for (; span != rowEnd; span += 2) {
            out += span[0];
            copyShort(out, source, span[1]);
            out += span[1];
            source += span[1];
        }
    }
}

void RunSpans::drawPart(uint8_t* target, intptr_t pitch, int32_t firstRow, int32_t endRow, int32_t left,
                        int32_t right) const {
    if (endRow > rows()) endRow = rows();
    for (int32_t r = firstRow; r < endRow; ++r, target += pitch) {
        const uint16_t* span = spans.data() + 2 * size_t{rowSpans[static_cast<size_t>(r)]};
        const uint16_t* rowEnd = spans.data() + 2 * size_t{rowSpans[static_cast<size_t>(r) + 1]};
        const uint8_t* source = bytes.data() + rowBytes[static_cast<size_t>(r)];
        int32_t x = 0;
        for (; span != rowEnd; span += 2) {
            const int32_t start = x + span[0];
            const int32_t end = start + span[1];
            if (start >= right) break;
            const int32_t from = start > left ? start : left;
            const int32_t to = end < right ? end : right;
            if (from < to) copyShort(target + (from - left), source + (from - start), to - from);
            source += span[1];
            x = end;
        }
    }
}

namespace {

enum class EntryState : uint8_t { Seen, Built, Refused };

struct Entry {
    const uint8_t* pixels = nullptr;
    int32_t size = 0;
    int16_t width = 0;
    int16_t height = 0;
    EntryState state = EntryState::Seen;
    uint8_t changes = 0;          // times the bytes were found rewritten under the same key
    std::vector<uint8_t> packed;  // the bytes the spans were made from
    RunSpans spans;
};

// Two entries a set, so that two sprites drawn in turn whose addresses meet
// in a set both stay; memory is at most setCount * 2 * (maxPackedBytes +
// maxFormBytes) a thread.
constexpr size_t setCount = 16;
// Bytes found changed this often under one key stop being cached: the owner
// rewrites the buffer each frame, and building would cost more than it saves.
constexpr uint8_t changeLimit = 2;

struct Set {
    std::array<Entry, 2> ways;
    uint8_t recent = 0;  // the way used last; a new key takes the other
};

// Set when this thread's cache has been destroyed, so that a draw from a
// later destructor decodes instead of touching it. Trivially destructible,
// so it outlives the cache.
thread_local bool cacheGone = false;

struct Cache {
    std::array<Set, setCount> sets;
    Cache() = default;
    Cache(const Cache&) = delete;
    Cache& operator=(const Cache&) = delete;
    ~Cache() { cacheGone = true; }
};

thread_local Cache cache;

size_t setOf(const uint8_t* pixels, int32_t size) {
    const uint64_t key = (static_cast<uint64_t>(reinterpret_cast<uintptr_t>(pixels)) >> 4) ^
                         static_cast<uint64_t>(static_cast<uint32_t>(size));
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 60) % setCount;
}

bool sameKey(const Entry& entry, const RasterInfo& image) {
    return entry.pixels == image.pixels && entry.size == image.size && entry.width == image.width &&
           entry.height == image.height;
}

// The bytes RunDecoder reads for image: each row it decodes and the end byte
// where it stops early. Past size (a descriptor that does not cover its data),
// or over the limit, gives 0. Comparing these bytes later reads no more than
// the descriptor's size, the packed length the caller vouches for.
int32_t packedLength(const RasterInfo& image) {
    RunDecoder decoder{image.pixels, image.width, 0};
    int32_t r = 0;
    for (; r < image.height && !decoder.atEnd(); ++r) {
        decoder.skipRows(1);
        const intptr_t read = decoder.next - image.pixels;
        if (read > image.size || read > RunSpans::maxPackedBytes) return 0;
    }
    const intptr_t length = decoder.next - image.pixels + (r < image.height ? 1 : 0);
    return length <= image.size && length <= RunSpans::maxPackedBytes ? static_cast<int32_t>(length) : 0;
}

bool rebuild(Entry& entry, const RasterInfo& image) {
    const int32_t length = packedLength(image);
    if (length == 0 || !entry.spans.build(image)) {
        entry.packed.clear();
        entry.packed.shrink_to_fit();
        entry.spans = RunSpans();
        entry.state = EntryState::Refused;
        return false;
    }
    entry.packed.assign(image.pixels, image.pixels + length);
    entry.state = EntryState::Built;
    return true;
}

}  // namespace

const RunSpans* cachedRunSpans(const RasterInfo& image) {
    if (image.pixels == nullptr || image.width <= 0 || image.height <= 0 || image.size <= 0 || !fitsRowBuffer(image)) {
        return nullptr;
    }
    if (cacheGone) return nullptr;
    Set& set = cache.sets[setOf(image.pixels, image.size)];
    uint8_t way = set.recent;
    if (!sameKey(set.ways[way], image)) way ^= 1;
    Entry& entry = set.ways[way];
    set.recent = way;
    if (!sameKey(entry, image)) {
        entry.pixels = image.pixels;
        entry.size = image.size;
        entry.width = image.width;
        entry.height = image.height;
        entry.state = EntryState::Seen;
        entry.changes = 0;
        entry.packed.clear();
        entry.spans = RunSpans();
        return nullptr;
    }
    switch (entry.state) {
        case EntryState::Refused: return nullptr;
        case EntryState::Seen: return rebuild(entry, image) ? &entry.spans : nullptr;
        case EntryState::Built:
            if (std::memcmp(entry.packed.data(), image.pixels, entry.packed.size()) == 0) return &entry.spans;
            if (++entry.changes >= changeLimit) {
                entry.packed.clear();
                entry.packed.shrink_to_fit();
                entry.spans = RunSpans();
                entry.state = EntryState::Refused;
                return nullptr;
            }
            return rebuild(entry, image) ? &entry.spans : nullptr;
    }
    return nullptr;
}

void clearRunSpansCache() {
    if (cacheGone) return;
    for (Set& set : cache.sets) set = Set();
}

}  // namespace graphics
