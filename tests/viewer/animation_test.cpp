// lumora playing FLIC and ASA files on the headless backend: every millisecond
// of the virtual clock shows the frame the file's speed makes due, in the
// file's own colours, and the loop starts over after the last frame.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "anim/flic_bytes.h"
#include "graphics/anim/animation_file.h"
#include "graphics/core/image_list.h"
#include "graphics/core/palette.h"
#include "graphics/display/display_window.h"
#include "platform/headless/headless_control.h"
#include "programs/viewer/viewer.h"
#include "support/bounded_child.h"
#include "support/build_features.h"
#include "support/program_process.h"
#include "support/temp_dir.h"

namespace lumora {
namespace {

namespace headless = platform::headless;
using graphics::ColourTriple;
using graphics::ErrorCode;
using graphics::PixelFormat;
using graphics::RasterImage;
using graphics::RasterInfo;
using palette8_test::Bytes;

constexpr int width = 8;
constexpr int height = 6;

// A picture the test expects on screen: 0x00RRGGBB per pixel.
using Screen = std::vector<uint32_t>;

uint32_t rgb(ColourTriple c) { return (uint32_t{c.red} << 16) | (uint32_t{c.green} << 8) | c.blue; }

// Colour i of the test animations, unlike every static colour of the display.
ColourTriple colourOf(int i) {
    return ColourTriple{static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i ^ 0x3C), static_cast<uint8_t>(i)};
}

Screen screenOf(platform::Window* window) {
    Screen shown;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) shown.push_back(headless::screenPixel(window, x, y));
    }
    return shown;
}

class Animations : public ::testing::Test {
protected:
    void SetUp() override { testing_support::freshProgramProcess(); }
    void TearDown() override {
        headless::setIdleHandler(nullptr);
        testing_support::freshProgramProcess();
    }

    // Plays the file from a clock just short of wrapping and compares the
    // screen with expected[k], k the frame the clock says (frameAt), at every
    // millisecond up to duration; then closes the window. Played again without
    // waking the loop, it must sleep from one frame's start (the first
    // millisecond not before k times the frame time) to the next.
    void expectPlayed(const std::string& name, int duration, const std::function<int(int)>& frameAt,
                      const std::function<int(int)>& frameStart, const std::vector<Screen>& expected) {
        for (const bool wake : {true, false}) {
            SCOPED_TRACE(wake ? "woken every millisecond" : "left to sleep");
            headless::reset();
            const uint32_t start = 0xFFFFFF80u;  // the clock wraps during play
            headless::setTickCount(start);
            std::vector<int> seen;
            int wrong = 0;
            headless::setIdleHandler([&] {
                const auto open = headless::windows();
                if (open.size() != 1) return;
                const int elapsed = static_cast<int>(platform::tickCount() - start);
                if (elapsed > duration) {
                    headless::requestClose(open[0]);
                    return;
                }
                if (seen.empty() || seen.back() != elapsed) {
                    const int k = frameAt(elapsed) % static_cast<int>(expected.size());
                    if (screenOf(open[0]) != expected[static_cast<size_t>(k)] && ++wrong <= 5) {
                        ADD_FAILURE() << "at " << elapsed << " ms the screen is not frame " << k;
                    }
                    seen.push_back(elapsed);
                }
                if (wake) {
                    headless::advanceClock(1);
                    headless::mouseMessage(open[0], platform::MessageId::MouseMove, 1, 1);
                }
            });
            EXPECT_EQ(runViewer(name.c_str()), 0);
            std::vector<int> wanted;
            for (int k = 0; (wake ? k : frameStart(k)) <= duration; ++k) wanted.push_back(wake ? k : frameStart(k));
            EXPECT_EQ(seen, wanted) << "the moments the loop woke";
            EXPECT_TRUE(headless::messageBoxes().empty());
        }
        const headless::LiveObjects live = headless::liveObjects();
        EXPECT_EQ(live.windows, 0);
        EXPECT_EQ(live.classes, 0);
        EXPECT_EQ(live.bitmaps, 0);
    }

    testing_support::TempDir dir;
};

// The colour chunk that sets colour i to colourOf(i).
Bytes flicColours() {
    palette8_test::ColourPacket all{0, {}, 0};
    for (int i = 0; i < 256; ++i) {
        const ColourTriple c = colourOf(i);
        all.rgb.push_back({c.red, c.green, c.blue});
    }
    return palette8_test::chunk(4, palette8_test::colourPayload({all}));
}

TEST_F(Animations, FlicFramesBuildOnEachOtherAtTheFilesSpeed) {
    // Frame 0 is the picture, in colours that include the display's static
    // entries; frame 1 changes two pixels of row 2 (a delta); frame 2
    // has no chunks and changes nothing; frame 3 changes one pixel of row 5.
    std::vector<uint8_t> indices(width * height);
    for (int i = 0; i < width * height; ++i) indices[i] = static_cast<uint8_t>(i % 2 == 0 ? 1 + i : 250 - i);
    // Frame 0 sets rows 0-4 only: row 5 shows colour 0 until frame 3, and
    // again once the loop starts over.
    Bytes rows;
    palette8_test::put16(rows, 0);
    palette8_test::put16(rows, 5);
    for (int y = 0; y < 5; ++y) {
        rows.insert(rows.end(), {1, 0, width});
        rows.insert(rows.end(), indices.begin() + y * width, indices.begin() + (y + 1) * width);
    }
    const Bytes first = palette8_test::frame({flicColours(), palette8_test::chunk(12, rows)});
    // DELTA_FLI: skip 2 rows, 1 changed row, 1 packet: skip 3 pixels, copy 2.
    Bytes delta1;
    palette8_test::put16(delta1, 2);
    palette8_test::put16(delta1, 1);
    delta1.insert(delta1.end(), {1, 3, 2, 7, 248});
    Bytes delta3;
    palette8_test::put16(delta3, 5);
    palette8_test::put16(delta3, 1);
    delta3.insert(delta3.end(), {1, 0, 1, 9});
    const Bytes file =
        palette8_test::flicFile({0xAF11, 4, width, height, 8, 0, 5, 0, 0},
                                {first, palette8_test::frame({palette8_test::chunk(12, delta1)}),
                                 palette8_test::frame({}), palette8_test::frame({palette8_test::chunk(12, delta3)})});
    const std::string name = dir.write("walk.fli", file);

    std::vector<Screen> expected;
    for (int x = 0; x < width; ++x) indices[5 * width + x] = 0;
    const auto picture = [&] {
        Screen s;
        for (uint8_t index : indices) s.push_back(rgb(colourOf(index)));
        return s;
    };
    expected.push_back(picture());
    indices[2 * width + 3] = 7;
    indices[2 * width + 4] = 248;
    expected.push_back(picture());
    expected.push_back(picture());
    indices[5 * width + 0] = 9;
    expected.push_back(picture());

    // Speed 5 is 5/70 s a frame: frame k from k * 71.43 ms on; 2.5 loops.
    expectPlayed(
        name, 720, [](int ms) { return ms * 70 / 5000; }, [](int k) { return (k * 5000 + 69) / 70; }, expected);
}

TEST_F(Animations, AsaFramesAreWholePicturesAnchoredAtTheirHotSpots) {
    graphics::Palette palette;
    ColourTriple colours[256];
    for (int i = 0; i < 256; ++i) colours[i] = colourOf(i);
    palette.setColours(colours, 0, 256);

    // Frame 0: opaque, the window's size, hot spot (2, 1). Frame 1: 3x2,
    // transparent, hot spot (0, 0), so drawn at (2, 1) with its zeros showing
    // colour 0. Frame 2: the window's size in long runs (stored packed),
    // transparent, hot spot (2, 1) like frame 0.
    std::vector<uint8_t> p0(width * height), p1 = {5, 0, 251, 0, 6, 0}, p2(width * height);
    for (int i = 0; i < width * height; ++i) {
        p0[i] = static_cast<uint8_t>(i % 3 == 0 ? 2 + i : 253 - i);
        p2[i] = static_cast<uint8_t>(i / width % 2 == 0 ? 0 : 249);
    }
    graphics::ImageList list;
    RasterImage f0(RasterInfo(p0.data(), PixelFormat::Indexed8, 0, width, height));
    f0.hotX = 2;
    f0.hotY = 1;
    RasterImage f1(RasterInfo(p1.data(), PixelFormat::Indexed8, 1, 3, 2));
    RasterImage f2(RasterInfo(p2.data(), PixelFormat::Indexed8, 1, width, height));
    f2.hotX = 2;
    f2.hotY = 1;
    ASSERT_EQ(list.setImage(f0, true, 0), ErrorCode::Ok);
    ASSERT_EQ(list.setImage(f1, true, 1), ErrorCode::Ok);
    ASSERT_EQ(list.setImage(f2, true, 2), ErrorCode::Ok);
    const std::string name = dir.file("spin.asa");
    // 25/256 s a frame: frame k from k * 97.66 ms on.
    ASSERT_EQ(graphics::saveAnimation(name.c_str(), list, 25, palette), ErrorCode::Ok);

    const uint32_t background = rgb(colourOf(0));
    std::vector<Screen> expected(3, Screen(width * height, background));
    for (int i = 0; i < width * height; ++i) expected[0][i] = rgb(colourOf(p0[i]));
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            const uint8_t v = p1[y * 3 + x];
            if (v != 0) expected[1][(y + 1) * width + x + 2] = rgb(colourOf(v));
        }
    }
    for (int i = 0; i < width * height; ++i) {
        if (p2[i] != 0) expected[2][i] = rgb(colourOf(p2[i]));
    }
    expectPlayed(
        name, 700, [](int ms) { return ms * 256 / 25000; }, [](int k) { return (k * 25000 + 255) / 256; }, expected);
}

TEST_F(Animations, FlicOfEveryColourIsReducedClosely) {
    // 256 colours, more than the window's 236 entries: one full frame, then a
    // frame without chunks.
    Bytes copy;
    std::vector<uint8_t> indices;
    const int side = 16;
    for (int i = 0; i < side * side; ++i) indices.push_back(static_cast<uint8_t>(i == 0 ? 1 : i));
    copy.insert(copy.end(), indices.begin(), indices.end());
    const Bytes file = palette8_test::flicFile(
        {0xAF12, 2, side, side, 8, 3, 100, 0, 0},
        {palette8_test::frame({flicColours(), palette8_test::chunk(16, copy)}), palette8_test::frame({})});
    const std::string name = dir.write("all.flc", file);
    double error = -1;
    headless::setIdleHandler([&] {
        const auto open = headless::windows();
        if (open.size() != 1) return;
        long total = 0;
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                const uint32_t want = rgb(colourOf(indices[y * side + x]));
                const uint32_t got = headless::screenPixel(open[0], x, y);
                for (int shift : {0, 8, 16}) {
                    total +=
                        std::abs(static_cast<int>((want >> shift) & 0xFF) - static_cast<int>((got >> shift) & 0xFF));
                }
            }
        }
        error = static_cast<double>(total) / (side * side * 3);
        headless::requestClose(open[0]);
    });
    EXPECT_EQ(runViewer(name.c_str()), 0);
    EXPECT_GE(error, 0.0);
    EXPECT_LT(error, 4.0);
}

TEST_F(Animations, ThirtyTwoThousandFramesPlayInTheMemoryOfAFew) {
    SKIP_WITHOUT_PROCESSES();
    // 32767 frames of 640 x 480 in 524 KB: a picture, then bare frame headers.
    // Held whole, the frames take 10 GB; played, the viewer keeps about one.
    constexpr int wide = 640, tall = 480, frames = 32767;
    Bytes rows;  // BYTE_RUN: every row a run of 127 and the rest of colour 5
    for (int y = 0; y < tall; ++y) {
        rows.push_back(0);
        for (int left = wide; left > 0; left -= 127) rows.insert(rows.end(), {uint8_t(std::min(left, 127)), 5});
    }
    std::vector<Bytes> all(frames, palette8_test::frame({}));
    all[0] = palette8_test::frame({flicColours(), palette8_test::chunk(15, rows)});
    const Bytes file = palette8_test::flicFile({0xAF12, frames, wide, tall, 8, 3, 20, 0, 0}, all);
    const std::string name = dir.write("long.flc", file);
    constexpr int64_t megabyte = int64_t{1} << 20;
    const testing_support::BoundedOutcome outcome = testing_support::runBounded(512 * megabyte, 60, [&] {
        headless::reset();
        headless::setTickCount(0);
        const int64_t before = testing_support::residentBytes();
        int64_t most = before;
        // A loop and a half at the file's speed of 20 ms a frame, a second at a step.
        const uint32_t end = frames * 20 * 3 / 2;
        headless::setIdleHandler([&] {
            most = std::max(most, testing_support::residentBytes());
            const auto open = headless::windows();
            if (open.size() != 1) return;
            if (platform::tickCount() > end) {
                headless::requestClose(open[0]);
                return;
            }
            headless::advanceClock(1000);
            headless::mouseMessage(open[0], platform::MessageId::MouseMove, 1, 1);
        });
        if (runViewer(name.c_str()) != 0 || !headless::messageBoxes().empty()) return 1;
        if (platform::tickCount() <= end) return 2;
        // One frame, the window's picture and its screen: a few MB of 300 KB each.
        return most - before < 32 * megabyte ? 0 : 3;
    });
    EXPECT_TRUE(outcome.exited && outcome.code == 0)
        << outcome.describe() << " (1: it failed or showed a problem, 3: it took too much memory)";
}

TEST_F(Animations, FilesThatCannotBeReadShowTheProblem) {
    const Bytes good = palette8_test::flicFile({0xAF11, 2, width, height, 8, 0, 5, 0, 0},
                                               {palette8_test::frame({}), palette8_test::frame({})});
    Bytes badFrame = good;
    badFrame[128 + 16 + 4] = 0;  // the second frame's magic
    Bytes badHeader = good;
    badHeader[4] = 0x12;  // FLC magic with FLI flags
    Bytes noFrames = palette8_test::asaHead({width, height, 8, 0, 25, 0});
    Bytes shortAsa = palette8_test::asaHead({width, height, 8, 1, 25, width * height});
    palette8_test::appendFrame(shortAsa, {0, 0, width, height, width, width * height}, Bytes(10, 1));

    struct Case {
        std::string name;
        std::string reason;
        std::string why;  // the reader's own words, on the next line
    };
    const Case cases[] = {
        {dir.file("missing.flc"), "Can't open file", "\nno such file, or it cannot be read"},
        {dir.write("frame.fli", badFrame), graphics::errorMessage(ErrorCode::BadFormat),
         "\nFLIC frame 2 has type 0xF100, not 0xF1FA"},
        {dir.write("header.fli", badHeader), graphics::errorMessage(ErrorCode::BadFormat), "\nFLIC flags 0 are not 3"},
        {dir.write("empty.asa", noFrames), graphics::errorMessage(ErrorCode::BadFormat), ""},
        {dir.write("short.asa", shortAsa), graphics::errorMessage(ErrorCode::ReadError),
         "\nASA claims 1 frame of up to 48 bytes but the file has 34 left"},
    };
    for (const Case& c : cases) {
        headless::reset();
        EXPECT_EQ(runViewer(c.name.c_str()), 0) << c.name;
        EXPECT_EQ(headless::messageBoxes(),
                  std::vector<std::string>{"Problem with file: " + c.name + " (" + c.reason + ")" + c.why});
        EXPECT_TRUE(headless::windows().empty()) << c.name;
        EXPECT_EQ(headless::liveObjects().bitmaps, 0);
    }
}

}  // namespace
}  // namespace lumora
