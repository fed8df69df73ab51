// lumora start to finish on the headless backend: the start-up failures, the
// window it makes, what its paints show, resizing, and closing.
#include "programs/viewer/viewer.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/colour/quantiser.h"
#include "graphics/colour/rgb555_widening.h"
#include "graphics/core/palette.h"
#include "graphics/display/display_reset.h"
#include "graphics/display/display_window.h"
#include "graphics/imagefiles/image_file.h"
#include "platform/headless/headless_control.h"
#include "platform/key_codes.h"
#include "support/program_process.h"
#include "support/temp_dir.h"

namespace lumora {
namespace {

namespace headless = platform::headless;
using graphics::ColourTriple;
using graphics::ErrorCode;
using graphics::PixelFormat;
using graphics::RasterInfo;

// Drives runViewer on the headless backend and judges it by its exit code, its message boxes and
// the pixels on the screen. Tests build a picture in memory, save it in a temporary folder and
// hand its name to the viewer. Checks run from the idle handler, while runViewer is still inside
// its message loop, and the window is then closed so that the call returns. Expected colours come
// from the test's own pixels and palette, packed as 0xRRGGBB to match the screen's. Backend and
// display state outlast a run, so the fixture renews them around each test and loops reset between
// runs.
uint32_t rgb(ColourTriple c) { return (uint32_t{c.red} << 16) | (uint32_t{c.green} << 8) | c.blue; }

// Pads to six digits, so that a colour without red still reads as RRGGBB: 0x00FF10 gives "00FF10".
std::string hex(uint32_t colour) {
    char text[16];
    std::snprintf(text, sizeof text, "%06X", colour);
    return text;
}

// A picture and the colours it should show, kept together while a test writes it to disk.
struct TestPicture {
    // makeIndexedPicture points raster at this struct's own palette, so the struct must outlive
    // each use of raster, and a copy's raster would still refer to the original's palette.
    std::vector<uint8_t> pixels;
    graphics::Palette palette;
    RasterInfo raster;
};

// An 8-bit picture with a colour table whose every entry differs from the
// display's static colours. It uses usedCount indices, spread over the whole
// range so that the static entries 0-9 and 246-255 are among them.
void makeIndexedPicture(TestPicture& picture, int16_t width, int16_t height, int usedCount = 236) {
    picture.pixels.resize(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int k = (x + 3 * y) % usedCount;
            // Stretches 0..usedCount - 1 over 0..255 without two values meeting. With 236, k = 1
            // gives 1 and k = 235 gives 255; with 20, k = 1 gives 13; with 256, the index is k
            // itself.
            picture.pixels[static_cast<size_t>(y) * width + x] = static_cast<uint8_t>(k * 255 / (usedCount - 1));
        }
    }
    ColourTriple colours[256];
    for (int i = 0; i < 256; ++i) {
        // Red equals the index, so all 256 entries differ from one another and a pixel shown
        // through the wrong entry has the wrong colour.
        colours[i] =
            ColourTriple{static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i ^ 0x5A)};
    }
    picture.palette.setColours(colours, 0, 256);
    picture.raster = RasterInfo(picture.pixels.data(), PixelFormat::Indexed8, 0, width, height);
    // Set by address, so a later setColours on picture.palette also changes what saving the raster
    // writes.
    picture.raster.palette = &picture.palette;
}

// Looks the pixel up in the test's own table, so the answer stays the same however the viewer
// rearranges indices and entries for the display.
uint32_t ownColour(const TestPicture& picture, int x, int y) {
    return rgb(picture.palette.colours[picture.pixels[static_cast<size_t>(y) * picture.raster.width + x]]);
}

// Sum over all pixels and channels of the difference between shown and wanted, per channel.
double meanError(platform::Window* window, int width, int height, const std::function<uint32_t(int, int)>& wanted) {
    long total = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t want = wanted(x, y);
            const uint32_t got = headless::screenPixel(window, x, y);
            // Blue, green and red are compared separately; a difference of the packed values would
            // weigh red 65536 times as much as blue.
            for (int shift : {0, 8, 16}) {
                total += std::abs(static_cast<int>((want >> shift) & 0xFF) - static_cast<int>((got >> shift) & 0xFF));
            }
        }
    }
    // The result is in channel steps of 0 to 255. One pixel in a hundred off by 30 in all three
    // channels gives 0.3.
    return static_cast<double>(total) / (width * height * 3);
}

class Viewer : public ::testing::Test {
protected:
    void SetUp() override { testing_support::freshProgramProcess(); }
    // The handler goes first because it refers to local variables of a function that has already
    // returned; called after that, it would read dead storage.
    void TearDown() override {
        headless::setIdleHandler(nullptr);
        testing_support::freshProgramProcess();
    }

    // A failed save is recorded but does not stop the test, which goes on with the name of a file
    // that may not be there.
    std::string save(const std::string& leaf, const RasterInfo& raster) {
        const std::string name = dir.file(leaf);
        EXPECT_EQ(saveImageFile(name.c_str(), raster), ErrorCode::Ok) << name;
        return name;
    }

    // Runs the viewer with the steps, one per idle moment of its message loop
    // (each comes after the paints that were due; every step but the last must
    // cause a message), and closes the window right after the last.
    int runWith(const std::string& commandLine, std::vector<std::function<void(platform::Window*)>> steps) {
        size_t next = 0;
        // Captures next and steps by reference, which is sound while runViewer runs below, as both
        // live until this function returns.
        headless::setIdleHandler([&] {
            const auto open = headless::windows();
            // Idle moments without exactly one window are skipped and use up no step. Once all
            // steps have run, further idle moments do nothing while the requested close takes
            // effect.
            if (open.size() != 1 || next == steps.size()) return;
            // next advances before the step's body runs. An ASSERT inside a step leaves only that
            // step, so after the last one the close request still follows.
            steps[next++](open[0]);
            if (next == steps.size()) headless::requestClose(open[0]);
        });
        const int exitCode = runViewer(commandLine.c_str());
        // Without this, a viewer that fails at start-up would pass unnoticed, since the checks
        // inside the steps would not have run.
        EXPECT_EQ(next, steps.size()) << "the viewer's loop ended before every step ran";
        return exitCode;
    }

    static void expectEverythingReleased() { testing_support::expectWindowReleased(); }

    testing_support::TempDir dir;
};

// Compares the client area with expected(x, y) and reports the first few differences.
void expectScreen(platform::Window* window, int width, int height, const std::function<uint32_t(int, int)>& expected) {
    int wrong = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t want = expected(x, y);
            const uint32_t got = headless::screenPixel(window, x, y);
            // wrong goes up for each differing pixel, but only the first five are described; the
            // closing check gives the total.
            if (want != got && ++wrong <= 5) {
                ADD_FAILURE() << "pixel (" << x << ", " << y << "): expected " << hex(want) << ", shown " << hex(got);
            }
        }
    }
    EXPECT_EQ(wrong, 0) << "pixels that differ";
}

TEST_F(Viewer, StartupFailuresShowTheirTextAndExit) {
    TestPicture picture;
    makeIndexedPicture(picture, 8, 8);
    const std::string pcx = save("pic.pcx", picture.raster);
    // GIF bytes under a .jpg name: the refusal must come from the extension, although GIF itself
    // is a format that can be read.
    const std::string gif = dir.write("pic.jpg", {'G', 'I', 'F', '8', '9', 'a'});
    // The opposite mismatch: the extension selects the BMP reader, which then rejects the PCX
    // bytes by their first two characters.
    const std::string pcxAsBmp = dir.file("pcx.bmp");
    std::filesystem::copy_file(pcx, pcxAsBmp);
    const std::string missing = dir.file("missing.pcx");

    struct Case {
        std::string commandLine;
        std::string message;
        int exitCode;
    };
    // The reader's reason follows the message on a line of its own.
    const std::string noFile = "\nno such file, or it cannot be read";
    const std::string notRead =
        "\nno picture format reads this extension (PCX, BMP, DIB, RLE, PNG, GIF, TGA, LBM, IFF do)";
    // The command line is taken as the name exactly as it stands: quotes and a leading space
    // become part of it, so these files are not found. A missing .jpg is reported as missing, not
    // as an unknown extension. The expected texts hold whole paths, so the temporary folder's path
    // must be short enough not to be shortened: with "Invalid filename or extension", 127 - 19 -
    // 32 leaves 76 bytes.
    const Case cases[] = {
        {"", "Must supply filename on command line!", 0},
        {missing, "Problem with file: " + missing + " (Can't open file)" + noFile, 0},
        {dir.file("missing.jpg"), "Problem with file: " + dir.file("missing.jpg") + " (Can't open file)" + noFile, 0},
        {gif, "Problem with file: " + gif + " (Invalid filename or extension)" + notRead, 0},
        {pcxAsBmp,
         "Problem with file: " + pcxAsBmp +
             " (File/data format is bad)\nBMP files start with \"BM\", this one does not",
         0},
        {"\"" + pcx + "\"", "Problem with file: \"" + pcx + "\" (Can't open file)" + noFile, 0},
        {" " + pcx, "Problem with file:  " + pcx + " (Can't open file)" + noFile, 0},
    };
    for (const Case& c : cases) {
        // Empties the list of message boxes, which is compared as a whole and must hold this
        // case's box alone.
        headless::reset();
        EXPECT_EQ(runViewer(c.commandLine.c_str()), c.exitCode) << c.commandLine;
        EXPECT_EQ(headless::messageBoxes(), std::vector<std::string>{c.message}) << c.commandLine;
        EXPECT_TRUE(headless::windows().empty()) << c.commandLine;
        expectEverythingReleased();
    }
}

TEST_F(Viewer, ClassThatCannotBeRegistered) {
    TestPicture picture;
    makeIndexedPicture(picture, 8, 8);
    const std::string pcx = save("pic.pcx", picture.raster);
    // Takes the viewer's class name beforehand, so that its own registration fails on the
    // duplicate.
    ASSERT_TRUE(platform::registerClass({className, platform::defaultWindowProc, 0, nullptr}));
    EXPECT_EQ(runViewer(pcx.c_str()), 0);
    EXPECT_EQ(headless::messageBoxes(), std::vector<std::string>{"Can't register class\n"});
    EXPECT_TRUE(headless::windows().empty());
}

TEST_F(Viewer, WindowThatCannotBeMadeUnregistersTheClass) {
    TestPicture picture;
    makeIndexedPicture(picture, 8, 8);
    const std::string pcx = save("pic.pcx", picture.raster);
    // The bitmap and the offscreen context belong to the same step for the user: failing at either
    // must give the same message and exit code as failing to make the window, and leave nothing
    // behind.
    for (platform::Operation failing : {platform::Operation::CreateWindow, platform::Operation::CreateDibBitmap,
                                        platform::Operation::CreateOffscreenContext}) {
        headless::reset();
        // The display state is kept apart from the backend, so headless::reset() alone would let
        // one round's state reach the next.
        graphics::resetDisplayStateForTests();
        // Must come after the reset and right before the run, so that the failure meets the
        // viewer's own call.
        headless::failNext(failing);
        EXPECT_EQ(runViewer(pcx.c_str()), 1) << static_cast<int>(failing);
        EXPECT_EQ(headless::messageBoxes(), std::vector<std::string>{"Can't create window"});
        expectEverythingReleased();
    }
}

TEST_F(Viewer, ShowsThePictureOneToOneAndStretched) {
    TestPicture picture;
    makeIndexedPicture(picture, 320, 200);
    const std::string name = save("scene.pcx", picture.raster);
    const auto original = [&](int x, int y) { return ownColour(picture, x, y); };

    // Each resize at the end of a step causes the repaint that the next step examines.
    const int exitCode =
        runWith(name, {
                          [&](platform::Window* window) {
                              headless::WindowInfo info;
                              ASSERT_TRUE(headless::windowInfo(window, info));
                              EXPECT_EQ(info.className, "QORV Lumora");
                              EXPECT_EQ(info.title, "File: " + name);
                              EXPECT_EQ(info.clientWidth, 320);
                              EXPECT_EQ(info.clientHeight, 200);
                              EXPECT_EQ(info.style, platform::WindowStyle::Overlapped);
                              EXPECT_EQ(info.classStyle, 0x100Bu);
                              EXPECT_EQ(info.cursor, platform::arrowCursor());
                              EXPECT_TRUE(info.shown);
                              expectScreen(window, 320, 200, original);
                              headless::resizeClient(window, 640, 400);
                          },
                          [&](platform::Window* window) {
                              ASSERT_FALSE(headless::copies().empty());
                              EXPECT_TRUE(headless::copies().back().stretched);
                              // At twice the size each picture pixel covers a 2 by 2 block: screen
                              // pixel (5, 3) shows picture pixel (2, 1).
                              expectScreen(window, 640, 400, [&](int x, int y) { return original(x / 2, y / 2); });
                              // Forgets the stretched copies, so that the next step can only find
                              // copies made after the window is back at the picture's size.
                              headless::clearCopies();
                              headless::resizeClient(window, 320, 200);
                          },
                          [&](platform::Window* window) {
                              ASSERT_FALSE(headless::copies().empty());
                              EXPECT_FALSE(headless::copies().back().stretched);
                              expectScreen(window, 320, 200, original);
                          },
                      });
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(headless::messageBoxes().empty());
    expectEverythingReleased();
}

TEST_F(Viewer, LongNamesAreShortenedInTitleAndMessage) {
    std::string folder = dir.path().string();
    // Six parts of 28 characters add 168, so the name exceeds the 121 that fit after "File: "
    // wherever the temporary folder is.
    for (int i = 0; i < 6; ++i) folder += "/a_rather_long_folder_name_" + std::to_string(i);
    std::filesystem::create_directories(folder);
    TestPicture picture;
    makeIndexedPicture(picture, 4, 4);
    const std::string name = folder + "/picture.pcx";
    // Saved directly, as save() would put the file in the temporary folder itself. ASSERT, because
    // nothing below makes sense without the file.
    ASSERT_EQ(saveImageFile(name.c_str(), picture.raster), ErrorCode::Ok);

    const int exitCode = runWith(name, {[&](platform::Window* window) {
                                     headless::WindowInfo info;
                                     ASSERT_TRUE(headless::windowInfo(window, info));
                                     EXPECT_EQ(info.title.size(), 127u) << info.title;
                                     EXPECT_EQ(info.title.rfind("File: ...", 0), 0u) << info.title;
                                     EXPECT_EQ(info.title.substr(info.title.size() - 12), "/picture.pcx") << info.title;
                                 }});
    EXPECT_EQ(exitCode, 0);

    headless::reset();
    const std::string missing = folder + "/gone.bmp";
    EXPECT_EQ(runViewer(missing.c_str()), 0);
    ASSERT_EQ(headless::messageBoxes().size(), 1u);
    const std::string shown = headless::messageBoxes()[0];
    ASSERT_NE(shown.find('\n'), std::string::npos) << shown;
    EXPECT_EQ(shown.substr(shown.find('\n')), "\nno such file, or it cannot be read");
    // The 127-character limit applies to the part before the line break; the reader's reason
    // follows it uncut.
    const std::string message = shown.substr(0, shown.find('\n'));
    EXPECT_EQ(message.size(), 127u) << message;
    EXPECT_EQ(message.rfind("Problem with file: ...", 0), 0u) << message;
    // 27 is "/gone.bmp" (9) plus " (Can't open file)" (18): the end of the name and the whole
    // detail must both survive.
    EXPECT_EQ(message.substr(message.size() - 27), "/gone.bmp (Can't open file)") << message;
}

// A truecolour picture with few colours comes out exact; one with many is
// dithered onto the program's entries and stays close to the original.
TEST_F(Viewer, TruecolourPicturesShowTheirOwnColours) {
    struct Case {
        const char* leaf;
        PixelFormat format;
        bool manyColours;
    };
    for (const Case c : {Case{"few.bmp", PixelFormat::Bgr24, false}, Case{"few16.bmp", PixelFormat::Rgb555, false},
                         Case{"few.png", PixelFormat::Bgr24, false}, Case{"many.bmp", PixelFormat::Bgr24, true},
                         Case{"many.png", PixelFormat::Bgr24, true}}) {
        SCOPED_TRACE(c.leaf);
        headless::reset();
        graphics::resetDisplayStateForTests();
        constexpr int width = 96;
        constexpr int height = 64;
        std::vector<uint32_t> source(width * height);
        // Three bytes a pixel is enough for either format; the 16-bit case fills only the first
        // two thirds.
        std::vector<uint8_t> pixels(width * height * 3);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // The few-colour pattern has 12 by 8 blocks, so 96 colours, well within the
                // program's 236 entries. The other gives each of the 6144 pixels a colour of its
                // own, since red follows y and green follows x.
                ColourTriple colour =
                    c.manyColours
                        ? ColourTriple{static_cast<uint8_t>(y * 4), static_cast<uint8_t>(x * 2),
                                       static_cast<uint8_t>(x + y)}
                        : ColourTriple{static_cast<uint8_t>((x / 8) * 16), static_cast<uint8_t>((y / 8) * 32), 200};
                if (c.format == PixelFormat::Rgb555) {
                    const uint16_t value = graphics::toRgb555(colour);
                    // Low byte first, the order in which the 16-bit pixels are stored.
                    pixels[(y * width + x) * 2] = static_cast<uint8_t>(value);
                    pixels[(y * width + x) * 2 + 1] = static_cast<uint8_t>(value >> 8);
                    // Shown widened to full scale, as other viewers show 15-bit pictures.
                    colour = graphics::widenRgb555(value);
                } else {
                    pixels[(y * width + x) * 3] = colour.blue;
                    pixels[(y * width + x) * 3 + 1] = colour.green;
                    pixels[(y * width + x) * 3 + 2] = colour.red;
                }
                // Taken after the 15-bit widening, so the comparison does not blame the viewer for
                // precision the file cannot hold.
                source[y * width + x] = rgb(colour);
            }
        }
        const RasterInfo raster(pixels.data(), c.format, 0, width, height);
        const std::string name = save(c.leaf, raster);

        const int exitCode = runWith(
            name, {[&](platform::Window* window) {
                if (!c.manyColours) {
                    expectScreen(window, width, height, [&](int x, int y) { return source[y * width + x]; });
                    return;
                }
                EXPECT_LT(meanError(window, width, height, [&](int x, int y) { return source[y * width + x]; }), 4.0)
                    << "mean error per channel";
            }});
        EXPECT_EQ(exitCode, 0);
        expectEverythingReleased();
    }
}

// Pixels of the static entries 0-9 and 246-255 still show their own colours:
// a picture of at most 236 used indices has them moved into the program's
// entries, in memory only, and one of more indices but few distinct colours
// comes back exact from the quantiser.
TEST_F(Viewer, EightBitPicturesShowTheirOwnColoursExactly) {
    struct Case {
        const char* leaf;
        int usedIndices;
        bool duplicateColours;
    };
    for (const Case c : {Case{"most.pcx", 236, false}, Case{"most.bmp", 236, false}, Case{"most.png", 236, false},
                         Case{"few.pcx", 20, false}, Case{"twins.bmp", 256, true}, Case{"most.gif", 236, false},
                         Case{"most.tga", 236, false}}) {
        SCOPED_TRACE(c.leaf);
        headless::reset();
        graphics::resetDisplayStateForTests();
        TestPicture picture;
        makeIndexedPicture(picture, 120, 90, c.usedIndices);
        if (c.duplicateColours) {
            ColourTriple colours[256];
            // Pairs of entries share a colour, leaving 128 distinct ones behind 256 used indices:
            // too many indices to move, few enough colours to be exact. Built in a separate array
            // because doubling in place would overwrite entries before they are read, and the
            // first colour would spread through the whole table.
            for (int i = 0; i < 256; ++i) colours[i] = picture.palette.colours[i / 2];
            picture.palette.setColours(colours, 0, 256);
        }
        const std::string name = save(c.leaf, picture.raster);
        // Read before the run, to show afterwards that moving the indices did not reach the file.
        const std::vector<uint8_t> onDisk = testing_support::readFile(name);

        const int exitCode =
            runWith(name, {[&](platform::Window* window) {
                        expectScreen(window, 120, 90, [&](int x, int y) { return ownColour(picture, x, y); });
                    }});
        EXPECT_EQ(exitCode, 0);
        EXPECT_TRUE(testing_support::readFile(name) == onDisk) << "the file was changed";
        expectEverythingReleased();
    }
}

// 256 distinct colours in use: the picture is dithered onto the program's
// entries and stays close to its own colours.
TEST_F(Viewer, EightBitPictureOfEveryColourIsDitheredClosely) {
    TestPicture picture;
    // At this size x + 3 * y passes 255, so all 256 indices really occur in the picture.
    makeIndexedPicture(picture, 160, 120, 256);
    ColourTriple ramp[256];
    for (int i = 0; i < 256; ++i) {
        // Red alone makes the 256 colours distinct, 20 more than the program has entries.
        // Neighbours differ by at most one step per channel, so a close substitute exists for
        // each.
        ramp[i] = ColourTriple{static_cast<uint8_t>(i), static_cast<uint8_t>((i * 3) / 4 + 20),
                               static_cast<uint8_t>(255 - i)};
    }
    picture.palette.setColours(ramp, 0, 256);
    const std::string name = save("every.bmp", picture.raster);

    const int exitCode = runWith(name, {[&](platform::Window* window) {
                                     const double error = meanError(
                                         window, 160, 120, [&](int x, int y) { return ownColour(picture, x, y); });
                                     EXPECT_LT(error, 2.0) << "mean error per channel";
                                     // Recorded as a whole number, so the factor keeps three
                                     // decimals: 1.234 becomes 1234.
                                     RecordProperty("mean_error_x1000", static_cast<int>(error * 1000));
                                 }});
    EXPECT_EQ(exitCode, 0);
    expectEverythingReleased();
}

TEST_F(Viewer, EightBitPictureWithoutColourTableShowsGreys) {
    TestPicture picture;
    makeIndexedPicture(picture, 16, 16);
    const std::string withTable = save("grey.pcx", picture.raster);
    std::vector<uint8_t> bytes = testing_support::readFile(withTable);
    ASSERT_GT(bytes.size(), 769u);
    // A 256-colour PCX file ends with a marker byte and 256 three-byte colours, 769 bytes in all;
    // cutting them off leaves the pixels intact. The check above keeps the subtraction from
    // wrapping round.
    bytes.resize(bytes.size() - 769);
    const std::string name = dir.write("notable.pcx", bytes);

    const int exitCode = runWith(name, {[&](platform::Window* window) {
                                     expectScreen(window, 16, 16, [&](int x, int y) {
                                         // Multiplying copies the index into all three channels:
                                         // the highest one here, 65 (0x41), gives 0x414141.
                                         return uint32_t{picture.pixels[y * 16 + x]} * 0x010101u;
                                     });
                                 }});
    EXPECT_EQ(exitCode, 0);
}

TEST(JoinArguments, JoinsWithSingleSpacesAndKeepsQuotes) {
    struct Case {
        std::vector<const char*> argv;
        std::string expected;
    };
    // The program's own name is left out. An argument's inner spaces and quotes pass through
    // unchanged, and an empty argument gives the same empty line as none at all.
    const Case cases[] = {
        {{"lumora"}, ""},
        {{"lumora", "a.pcx"}, "a.pcx"},
        {{"lumora", "my", "picture.bmp"}, "my picture.bmp"},
        {{"lumora", "\"my picture.bmp\""}, "\"my picture.bmp\""},
        {{"lumora", "two  spaces", "x"}, "two  spaces x"},
        {{"lumora", ""}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(joinArguments(static_cast<int>(c.argv.size()), c.argv.data()), c.expected);
    }
}

// Escape, q and Q close the window as closing it by hand does; other keys do nothing.
TEST_F(Viewer, EscapeAndQClose) {
    TestPicture picture;
    makeIndexedPicture(picture, 8, 8);
    const std::string name = save("keys.pcx", picture.raster);
    const struct {
        uint16_t code;
        uint16_t character;
    } keys[] = {{platform::Key::Escape, 27}, {'Q', 'q'}, {'Q', 'Q'}};
    // The letter W and the Left key come first and must leave the window open; if either closed
    // it, the count of idle moments would end below 3.
    for (const auto& key : keys) {
        SCOPED_TRACE(key.character);
        testing_support::freshProgramProcess();
        int idle = 0;
        headless::setIdleHandler([&] {
            const auto open = headless::windows();
            if (open.size() != 1) return;
            ++idle;
            if (idle == 1) headless::pressKey(open[0], 'W', 'w');
            if (idle == 2) headless::pressKey(open[0], platform::Key::Left);
            if (idle == 3) headless::pressKey(open[0], key.code, key.character);
            // Closes a window that ignored its key, so that a failure ends the test instead of
            // leaving the message loop running.
            if (idle > 3) {
                ADD_FAILURE() << "still open";
                headless::requestClose(open[0]);
            }
        });
        EXPECT_EQ(runViewer(name.c_str()), 0);
        EXPECT_EQ(idle, 3);
        expectEverythingReleased();
    }
}

}  // namespace
}  // namespace lumora
