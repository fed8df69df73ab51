// Transparent packed images drawn from their cached skip/copy spans: the same
// bytes as the row-buffer path and as the unpacked pixels, clipped at every
// edge, and never from an entry whose packed bytes have changed since.
#include <algorithm>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "canvas_fixtures.h"
#include "graphics/core/run_spans.h"

namespace palette8_test {
namespace {

using graphics::Canvas8;
using graphics::Rect;

constexpr int canvasWidth = 96;
constexpr int canvasHeight = 80;
constexpr Rect innerClip{7, 5, 83, 71};

// The canvas after drawing rows at (x, y) by hand: nonzero pixels inside clip.
std::vector<uint8_t> drawnByHand(const std::vector<uint8_t>& background, const std::vector<std::vector<uint8_t>>& rows,
                                 int x, int y, const Rect& clip) {
    std::vector<uint8_t> out = background;
    for (size_t i = 0; i < rows.size(); ++i) {
        for (size_t j = 0; j < rows[i].size(); ++j) {
            const int64_t px = int64_t{x} + static_cast<int64_t>(j), py = int64_t{y} + static_cast<int64_t>(i);
            if (rows[i][j] == 0 || px < clip.left || px >= clip.right || py < clip.top || py >= clip.bottom) continue;
            out[static_cast<size_t>(py * canvasWidth + px)] = rows[i][j];
        }
    }
    return out;
}

std::vector<uint8_t> randomBackground(std::mt19937& rng) {
    std::vector<uint8_t> bytes(static_cast<size_t>(canvasWidth) * canvasHeight);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(rng());
    return bytes;
}

// Positions that put each edge of a width by height image across each edge of
// the clip, and wholly inside and outside it.
std::vector<std::pair<int, int>> edgePositions(int width, int height) {
    const std::vector<int> xs = {innerClip.left - width - 1,
                                 innerClip.left - width + 1,
                                 innerClip.left - width / 2,
                                 innerClip.left,
                                 innerClip.left + 3,
                                 innerClip.right - width,
                                 innerClip.right - width / 2,
                                 innerClip.right - 1,
                                 innerClip.right};
    const std::vector<int> ys = {innerClip.top - height - 1,
                                 innerClip.top - height + 1,
                                 innerClip.top - height / 2,
                                 innerClip.top,
                                 innerClip.top + 2,
                                 innerClip.bottom - height,
                                 innerClip.bottom - height / 2,
                                 innerClip.bottom - 1,
                                 innerClip.bottom};
    std::vector<std::pair<int, int>> out;
    for (int x : xs) {
        for (int y : ys) out.emplace_back(x, y);
    }
    return out;
}

// Random images, with and without zeros in literals, some with data ending
// before their last rows: each drawn three times (the first decodes, the
// second makes the spans, the third finds them), unclipped where it fits and
// clipped at every edge, byte for byte as by hand and as the row-buffer path.
TEST(PackedSpans, RandomImagesDrawAsTheRowBufferPathClippedAtEveryEdge) {
    std::mt19937 rng(3303);
    graphics::clearRunSpansCache();
    for (int round = 0; round < 60; ++round) {
        const int width = 1 + static_cast<int>(rng() % 90);
        const int height = 1 + static_cast<int>(rng() % 60);
        // Mostly transparent, half and half, and nearly opaque (long spans).
        const double zeroShare[] = {0.7, 0.3, 0.02};
        auto rows = randomRows(rng, width, height, zeroShare[round % 3]);
        std::vector<uint8_t> data = packRows(rows, round % 2 == 0);
        const int claimed = height;
        if (round % 5 == 4 && height > 1) {
            // The data stops after fewer rows than the image claims.
            const int kept = 1 + static_cast<int>(rng() % static_cast<unsigned>(height - 1));
            rows.resize(static_cast<size_t>(kept));
            data = packRows(rows, round % 2 == 0);
        }
        const RasterInfo image = packedImage(data, width, claimed, true);
        const std::vector<uint8_t> background = randomBackground(rng);
        SCOPED_TRACE(testing::Message() << "round " << round << ", " << width << " by " << height);

        if (width <= canvasWidth && claimed <= canvasHeight) {
            const int x = static_cast<int>(rng() % static_cast<unsigned>(canvasWidth - width + 1));
            const int y = static_cast<int>(rng() % static_cast<unsigned>(canvasHeight - claimed + 1));
            const std::vector<uint8_t> expected =
                drawnByHand(background, rows, x, y, Rect{0, 0, canvasWidth, canvasHeight});
            for (int draw = 0; draw < 3; ++draw) {
                Pixels p(PixelFormat::Indexed8, canvasWidth, canvasHeight);
                p.bytes = background;
                Canvas8 direct(p.info);
                direct.drawRunPacked8(image, x, y);
                ASSERT_EQ(p.bytes, expected) << "unclipped, draw " << draw;
            }
        }
        for (const auto& [x, y] : edgePositions(width, claimed)) {
            const std::vector<uint8_t> expected = drawnByHand(background, rows, x, y, innerClip);
            Pixels old(PixelFormat::Indexed8, canvasWidth, canvasHeight);
            old.bytes = background;
            GenericCanvas8 generic(old.info);
            generic.clip = innerClip;
            generic.drawRunPacked8Clipped(image, x, y);
            ASSERT_EQ(old.bytes, expected) << "row-buffer path at " << x << ", " << y;
            for (int draw = 0; draw < 3; ++draw) {
                Pixels p(PixelFormat::Indexed8, canvasWidth, canvasHeight);
                p.bytes = background;
                Canvas8 direct(p.info);
                direct.clip = innerClip;
                direct.drawRunPacked8Clipped(image, x, y);
                ASSERT_EQ(p.bytes, old.bytes) << "at " << x << ", " << y << ", draw " << draw;
            }
        }
        EXPECT_NE(graphics::cachedRunSpans(image), nullptr) << "the spans were made and kept";
    }
}

// Packed bytes rewritten in place under the same pointer, size and
// dimensions, and a buffer whose bytes change before every draw: each draw
// shows the bytes as they are at that draw.
TEST(PackedSpans, ChangedBytesNeverDrawTheOldPixels) {
    std::mt19937 rng(3304);
    graphics::clearRunSpansCache();
    const int width = 40, height = 30;
    // Literals only, every pixel opaque: any two images pack to the same length.
    auto opaqueRows = [&] {
        std::vector<std::vector<uint8_t>> rows(height, std::vector<uint8_t>(width));
        for (auto& row : rows) {
            for (uint8_t& v : row) v = static_cast<uint8_t>(1 + rng() % 255);
            row[5] = 0;
            row[17] = 0;
        }
        return rows;
    };
    auto packLiterals = [](const std::vector<std::vector<uint8_t>>& rows) {
        std::vector<uint8_t> out;
        for (const auto& row : rows) {
            out.push_back(static_cast<uint8_t>(0x80 | row.size()));
            out.insert(out.end(), row.begin(), row.end());
        }
        out.push_back(0);
        return out;
    };
    auto rows = opaqueRows();
    std::vector<uint8_t> data = packLiterals(rows);
    const uint8_t* const address = data.data();
    const RasterInfo image = packedImage(data, width, height, true);
    const std::vector<uint8_t> background = randomBackground(rng);
    for (int change = 0; change < 12; ++change) {
        SCOPED_TRACE(testing::Message() << "change " << change);
        // Once in a while several draws between changes, so that spans get made.
        const int draws = change % 3 == 0 ? 3 : 1;
        for (int draw = 0; draw < draws; ++draw) {
            for (bool clipped : {false, true}) {
                Pixels p(PixelFormat::Indexed8, canvasWidth, canvasHeight);
                p.bytes = background;
                Canvas8 direct(p.info);
                if (clipped) {
                    direct.clip = innerClip;
                    direct.drawRunPacked8Clipped(image, innerClip.left - 3, innerClip.top - 2);
                    ASSERT_EQ(p.bytes, drawnByHand(background, rows, innerClip.left - 3, innerClip.top - 2, innerClip));
                } else {
                    direct.drawRunPacked8(image, 10, 12);
                    ASSERT_EQ(p.bytes, drawnByHand(background, rows, 10, 12, Rect{0, 0, canvasWidth, canvasHeight}));
                }
            }
        }
        rows = opaqueRows();
        const std::vector<uint8_t> next = packLiterals(rows);
        ASSERT_EQ(next.size(), data.size());
        std::copy(next.begin(), next.end(), data.begin());
        ASSERT_EQ(data.data(), address);
    }
}

// The same memory holding a shorter image of other dimensions, as when one
// is freed and another packed where it was.
TEST(PackedSpans, ReusedMemoryWithOtherDimensionsDrawsTheNewImage) {
    std::mt19937 rng(3305);
    graphics::clearRunSpansCache();
    std::vector<uint8_t> data;
    data.reserve(8192);
    const std::vector<uint8_t> background = randomBackground(rng);
    for (int round = 0; round < 20; ++round) {
        const int width = 1 + static_cast<int>(rng() % 60);
        const int height = 1 + static_cast<int>(rng() % 50);
        const auto rows = randomRows(rng, width, height, 0.4);
        const std::vector<uint8_t> packed = packRows(rows, round % 2 == 1);
        data.assign(packed.begin(), packed.end());
        const RasterInfo image = packedImage(data, width, height, true);
        for (int draw = 0; draw < 3; ++draw) {
            Pixels p(PixelFormat::Indexed8, canvasWidth, canvasHeight);
            p.bytes = background;
            Canvas8 direct(p.info);
            direct.drawRunPacked8(image, 2, 3);
            ASSERT_EQ(p.bytes, drawnByHand(background, rows, 2, 3, Rect{0, 0, canvasWidth, canvasHeight}))
                << "round " << round << ", draw " << draw;
        }
    }
}

// More images than the cache holds, drawn in turn: entries are taken over and
// made again, and every draw shows its own image.
TEST(PackedSpans, ManyImagesDrawnInTurnEachDrawThemselves) {
    std::mt19937 rng(3307);
    graphics::clearRunSpansCache();
    struct Image {
        std::vector<std::vector<uint8_t>> rows;
        std::vector<uint8_t> data;
    };
    std::vector<Image> images(48);
    for (size_t i = 0; i < images.size(); ++i) {
        const int width = 1 + static_cast<int>(rng() % 40);
        const int height = 1 + static_cast<int>(rng() % 30);
        images[i].rows = randomRows(rng, width, height, 0.4);
        images[i].data = packRows(images[i].rows, i % 2 == 0);
    }
    const std::vector<uint8_t> background = randomBackground(rng);
    for (int pass = 0; pass < 4; ++pass) {
        for (size_t i = 0; i < images.size(); ++i) {
            // Some drawn twice in a row, so that their spans get made.
            const size_t k = pass % 2 == 0 ? i : (i * 7) % images.size();
            Image& image = images[k];
            const int width = static_cast<int>(image.rows[0].size());
            const int height = static_cast<int>(image.rows.size());
            for (int draw = 0; draw < 1 + static_cast<int>(k % 2); ++draw) {
                Pixels p(PixelFormat::Indexed8, canvasWidth, canvasHeight);
                p.bytes = background;
                Canvas8 direct(p.info);
                direct.clip = innerClip;
                direct.drawRunPacked8Clipped(packedImage(image.data, width, height, true), innerClip.left - 2, 40);
                ASSERT_EQ(p.bytes, drawnByHand(background, image.rows, innerClip.left - 2, 40, innerClip))
                    << "pass " << pass << ", image " << k << ", draw " << draw;
                Pixels q(PixelFormat::Indexed8, canvasWidth, canvasHeight);
                q.bytes = background;
                Canvas8 unclipped(q.info);
                unclipped.drawRunPacked8(packedImage(image.data, width, height, true), 9, 11);
                ASSERT_EQ(q.bytes, drawnByHand(background, image.rows, 9, 11, Rect{0, 0, canvasWidth, canvasHeight}))
                    << "pass " << pass << ", image " << k << ", draw " << draw;
            }
        }
    }
}

// Data longer than the cache takes, and a descriptor whose size does not cover
// its data, still draw, through the decoder.
TEST(PackedSpans, ImagesOutsideTheLimitsDrawThroughTheDecoder) {
    std::mt19937 rng(3306);
    graphics::clearRunSpansCache();
    const int width = 300, height = 90;
    const auto rows = randomRows(rng, width, height, 0.2);
    std::vector<uint8_t> data = packRows(rows, true);
    ASSERT_GT(data.size(), static_cast<size_t>(graphics::RunSpans::maxPackedBytes));
    RasterInfo image = packedImage(data, width, height, true);
    Pixels p(PixelFormat::Indexed8, width, height, 0, 0xEE);
    const std::vector<uint8_t> background = p.bytes;
    for (int32_t size : {image.size, 100}) {
        image.size = size;
        for (int draw = 0; draw < 3; ++draw) {
            p.bytes = background;
            Canvas8 direct(p.info);
            direct.drawRunPacked8(image, 0, 0);
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    const uint8_t v = rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
                    ASSERT_EQ(p.at(x, y), v != 0 ? v : 0xEE) << "pixel " << x << ", " << y;
                }
            }
        }
        EXPECT_EQ(graphics::cachedRunSpans(image), nullptr);
    }
}

}  // namespace
}  // namespace palette8_test
