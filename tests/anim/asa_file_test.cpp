// ASA files byte for byte: the header and colour table, frame records and their
// data, the placeholder that only the finished writer replaces, and reading
// the frames back.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "anim/asa_bytes.h"
#include "graphics/anim/anim_codec.h"
#include "graphics/anim/animation_file.h"
#include "support/temp_dir.h"

namespace palette8_test {
namespace {

using graphics::AnimCodec;
using graphics::ColourTriple;
using graphics::ErrorCode;
using graphics::PixelFormat;
using graphics::RasterImage;
using graphics::RasterInfo;
using testing_support::readFile;
using testing_support::TempDir;

// Destroying a codec that writes also completes its file. The end of a CodecPtr's scope is
// therefore a step of the tests, and files are read back only after the inner block has closed.
struct CodecDeleter {
    void operator()(AnimCodec* codec) const { delete codec; }
};
using CodecPtr = std::unique_ptr<AnimCodec, CodecDeleter>;

// The checks here are EXPECT because ASSERT cannot be used in a function that returns a value. A
// failed open thus comes back as a null pointer, and callers must test it before use.
CodecPtr openForWriting(const std::string& path) {
    ErrorCode result = ErrorCode::Ok;
    CodecPtr codec(graphics::openAnimation(path.c_str(), false, result));
    EXPECT_EQ(result, ErrorCode::Ok) << graphics::errorMessage(result);
    return codec;
}

// The header and any colour table are read during opening, so width, frameCount and palette can be
// looked at before the first frame is read.
CodecPtr openForReading(const std::string& path) {
    ErrorCode result = ErrorCode::Ok;
    CodecPtr codec(graphics::openAnimation(path.c_str(), true, result));
    EXPECT_EQ(result, ErrorCode::Ok) << graphics::errorMessage(result);
    return codec;
}

// A frame over pixels the test keeps: value of (x, y) = base + x + 16 * y.
struct TestFrame {
    // image.pixels points into this vector. It must outlive every use of the image, and a test
    // that assigns other bytes has to set the pointer again.
    std::vector<uint8_t> bytes;
    RasterImage image;

    // A pitch of 0 leaves the row length to RasterImage, which is why the buffer is sized from
    // image.pitch and not from the argument.
    TestFrame(PixelFormat format, int width, int height, int pitch = 0, int base = 1) {
        image =
            RasterImage(format, static_cast<int16_t>(width), static_cast<int16_t>(height), static_cast<int16_t>(pitch));
        // The gap between rows keeps 0xCC, which is 204. The padded frames built here hold values
        // far below that, so a gap byte that slipped into a file would stand out.
        bytes.assign(static_cast<size_t>(image.pitch) * height, 0xCC);
        // Rows are measured in bytes, not pixels: three pixels take 3 bytes in Indexed8, 6 in
        // Rgb555 and 9 in Bgr24.
        const int rowBytes = graphics::bytesPerPixel(format) * width;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < rowBytes; ++x) {
                // With base 1, byte 2 of row 1 is 1 + 2 + 16 = 19. Neighbouring rows differ by 16,
                // so a row read from the wrong offset gives wrong values.
                bytes[static_cast<size_t>(y * image.pitch + x)] = static_cast<uint8_t>(base + x + 16 * y);
            }
        }
        // Set last, because the assign above allocates the buffer that the pointer refers to.
        image.pixels = bytes.data();
    }
    // The rows without the bytes between them.
    Bytes tightRows() const {
        Bytes out;
        const int rowBytes = graphics::bytesPerPixel(image.format) * image.width;
        for (int y = 0; y < image.height; ++y) {
            // For a pitch of 8 and a width of 6 in Indexed8, this takes six bytes and steps over
            // two. The writer stores unpacked frames in the same tight form.
            const auto row = bytes.begin() + y * image.pitch;
            out.insert(out.end(), row, row + rowBytes);
        }
        return out;
    }
};

// The components differ within most entries, for example 200, 100 and 55 in entry 200, so
// components stored in the wrong order are noticed.
std::vector<ColourTriple> rampColours() {
    std::vector<ColourTriple> colours(256);
    for (int i = 0; i < 256; ++i) {
        colours[static_cast<size_t>(i)] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i / 2),
                                           static_cast<uint8_t>(255 - i)};
    }
    return colours;
}

TEST(AsaFile, OneEightBitFrameGivesTheDocumentedLayout) {
    TempDir dir;
    const std::string path = dir.file("one.asa");
    TestFrame frame(PixelFormat::Indexed8, 5, 3);
    frame.image.transparent = 1;
    frame.image.hotX = 2;
    // A negative hot spot checks that the sign survives the 16-bit field in both directions.
    frame.image.hotY = -1;
    const std::vector<ColourTriple> colours = rampColours();
    {
        CodecPtr codec = openForWriting(path);
        ASSERT_NE(codec, nullptr);
        codec->frameTime = 300;
        // The palette is set before the first frame, and it must survive the rewindFrames call
        // that follows, since the finished file is expected to hold these colours.
        codec->setPalette(colours.data());
        // Rewinding a writer that has no frames yet must change nothing: the file still ends up
        // with exactly one frame.
        codec->rewindFrames();
        ASSERT_EQ(codec->writeFrameImage(frame.image, false), ErrorCode::Ok);
    }
    const Bytes file = readFile(path);
    // The sum is the header, 256 colours of three bytes, one frame record and 5 * 3 pixels.
    ASSERT_EQ(file.size(), 18u + 768u + 24u + 15u);
    Bytes expected = asaHead({5, 3, 8, 1, 300, 15});
    for (int i = 0; i < 256; ++i) {
        const ColourTriple c = colours[static_cast<size_t>(i)];
        // asaHead fills the table with its own pattern, so it is replaced here. Each entry is
        // stored as blue, green, red from offset 18 on.
        expected[18 + 3 * i] = c.blue;
        expected[18 + 3 * i + 1] = c.green;
        expected[18 + 3 * i + 2] = c.red;
    }
    appendFrame(expected, {0, 1, 5, 3, 5, 15, 2, -1}, frame.tightRows());
    // The record starts at 18 + 768 = 786, the offset used for every 8-bit file in these tests.
    EXPECT_EQ(file, expected) << "record: " << hexBytes(file, 786, 24);

    CodecPtr reader = openForReading(path);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->width, 5);
    EXPECT_EQ(reader->height, 3);
    EXPECT_EQ(reader->bitDepth, 8);
    EXPECT_EQ(reader->frameCount, 1);
    EXPECT_EQ(reader->frameTime, 300);
    EXPECT_EQ(reader->maxFrameSize, 15);
    ASSERT_NE(reader->palette, nullptr);
    EXPECT_EQ(reader->palette->colours[200], colours[200]);
    // The second pass proves that rewindFrames leads a reader back to the first frame, even after
    // a read past the end has failed.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "first read" : "after rewindFrames");
        RasterImage got;
        ASSERT_EQ(reader->readFrameImage(got, nullptr), ErrorCode::Ok);
        EXPECT_EQ(got.format, PixelFormat::Indexed8);
        EXPECT_EQ(got.transparent, 1);
        EXPECT_EQ(got.hotX, 2);
        EXPECT_EQ(got.hotY, -1);
        // The image only borrows the reader's palette, so it is valid no longer than the reader
        // and must not be freed with the frame.
        EXPECT_EQ(got.palette, reader->palette);
        EXPECT_EQ(Bytes(got.pixels, got.pixels + got.size), frame.tightRows());
        // Given no buffer, readFrameImage allocates the pixels and leaves it to the caller to free
        // them.
        RasterInfo::freePixels(got.pixels);
        EXPECT_EQ(reader->readFrameImage(got, nullptr), ErrorCode::LimitExceeded);
        // The pixels of the previous frame were freed just above, so the failed read has to clear
        // the pointer or got would keep a dangling one.
        EXPECT_EQ(got.pixels, nullptr);
        reader->rewindFrames();
    }
}

TEST(AsaFile, WithoutSetPaletteTheColourTableStaysZero) {
    TempDir dir;
    const std::string path = dir.file("plain.asa");
    TestFrame frame(PixelFormat::Indexed8, 2, 2);
    {
        CodecPtr codec = openForWriting(path);
        ASSERT_NE(codec, nullptr);
        // writeFrame stores the picture without a hot spot, whereas writeFrameImage takes the one
        // held by the image.
        ASSERT_EQ(codec->writeFrame(frame.image, false), ErrorCode::Ok);
    }
    const Bytes file = readFile(path);
    ASSERT_EQ(file.size(), 786u + 24u + 4u);
    // The table is there even though no palette was set. Its place depends on the first frame's
    // format, so the record still starts at 786.
    EXPECT_EQ(Bytes(file.begin() + 18, file.begin() + 786), Bytes(768, 0));
    EXPECT_EQ(get16(file, 786 + 20), 0) << "writeFrame stores a hot spot of (0, 0)";
}

// The writer's stream is renamed away while it is open: what reaches the disk
// is the placeholder, and the header cannot be completed.
TEST(AsaFile, AFileWhoseWritingNeverFinishedKeepsItsPlaceholderAndIsRejected) {
    TempDir dir;
    const std::string path = dir.file("walk.asa");
    const std::string moved = dir.file("moved.asa");
    TestFrame frame(PixelFormat::Indexed8, 4, 2);
    // The codec is declared outside any inner block because the test has to look at the directory
    // while the file is still being written.
    CodecPtr codec = openForWriting(path);
    ASSERT_NE(codec, nullptr);
    ASSERT_EQ(codec->writeFrameImage(frame.image, false), ErrorCode::Ok);
    // Until it is finished the file is written under a temporary name beside
    // its own; taking it away leaves the codec nothing to finish.
    EXPECT_FALSE(std::filesystem::exists(path)) << "an unfinished file never takes the name";
    // The temporary name is found by listing the folder, so the test does not depend on how it is
    // made up. Exactly one entry also shows that nothing else was created.
    std::vector<std::filesystem::path> written;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) written.push_back(entry.path());
    ASSERT_EQ(written.size(), 1u);
    std::filesystem::rename(written[0], moved);
    EXPECT_EQ(codec->finishWriting(), ErrorCode::WriteError) << "the file is gone from its name";
    // The destructor runs after the failed finish, and it must not bring a file into being under
    // the wanted name.
    codec.reset();
    EXPECT_FALSE(std::filesystem::exists(path));

    const Bytes file = readFile(moved);
    ASSERT_EQ(file.size(), 18u + 768u + 24u + 8u);
    // Header and table are zeros together, 18 + 768 bytes, so the placeholder does not even carry
    // the magic.
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 786), Bytes(786, 0)) << "placeholder header and table";
    EXPECT_EQ(file[786 + 4], 0);
    // The record and pixels did reach the disk: the format byte is 0 and the width is 4. Only the
    // header tells this file from a finished one.
    EXPECT_EQ(get16(file, 786 + 6), 4);

    ErrorCode result = ErrorCode::Ok;
    graphics::ImageList* list = graphics::loadAnimation(moved.c_str(), result);
    EXPECT_EQ(list, nullptr);
    // The zero bytes where the magic belongs are what gets the file refused.
    EXPECT_EQ(result, ErrorCode::BadFormat);
}

TEST(AsaFile, TheDestructorRewritesTheHeaderInPlace) {
    TempDir dir;
    const std::string path = dir.file("two.asa");
    // The first frame fixes the size and depth in the header, here 3 by 2 at 15 bits. The larger
    // Indexed8 frame after it changes only the count and the largest frame size.
    TestFrame first(PixelFormat::Rgb555, 3, 2);
    TestFrame second(PixelFormat::Indexed8, 6, 4, 8, 40);
    {
        CodecPtr codec = openForWriting(path);
        ASSERT_NE(codec, nullptr);
        // The frame time is stored as given, and a negative value is not corrected.
        codec->frameTime = -5;
        // Asking for compression has no effect on an Rgb555 frame, which is stored unpacked as
        // format 1.
        ASSERT_EQ(codec->writeFrameImage(first.image, true), ErrorCode::Ok);
        ASSERT_EQ(codec->writeFrameImage(second.image, false), ErrorCode::Ok);
    }
    const Bytes file = readFile(path);
    // The largest frame size is the greater of 3 * 2 * 2 = 12 and 6 * 4 = 24. At 15 bits there is
    // no colour table, so the first record follows the header directly.
    Bytes expected = asaHead({3, 2, 15, 2, -5, 24});
    appendFrame(expected, {1, 0, 3, 2, 6, 12}, first.tightRows());
    appendFrame(expected, {0, 0, 6, 4, 6, 24}, second.tightRows());
    EXPECT_EQ(file, expected) << "header: " << hexBytes(file, 0, 18);
}

TEST(AsaFile, ABgr24FirstFrameHasNoColourTableAndLaterIndexedFramesStillRoundTrip) {
    TempDir dir;
    const std::string path = dir.file("mixed.asa");
    TestFrame first(PixelFormat::Bgr24, 3, 2);
    TestFrame second(PixelFormat::Indexed8, 5, 2, 0, 7);
    {
        CodecPtr codec = openForWriting(path);
        ASSERT_NE(codec, nullptr);
        ASSERT_EQ(codec->writeFrameImage(first.image, false), ErrorCode::Ok);
        ASSERT_EQ(codec->writeFrameImage(second.image, false), ErrorCode::Ok);
    }
    const Bytes file = readFile(path);
    // Two records of 24 bytes carry 3 * 3 * 2 = 18 and 5 * 2 = 10 bytes of pixels, with no table
    // in between.
    ASSERT_EQ(file.size(), 18u + 24u + 18u + 24u + 10u);
    EXPECT_EQ(get16(file, 6), 24);
    EXPECT_EQ(file[18 + 4], 2) << "the first record starts at offset 18";
    EXPECT_EQ(get16(file, 18 + 10), 9);

    CodecPtr reader = openForReading(path);
    ASSERT_NE(reader, nullptr);
    // The indexed second frame does not bring a palette with it: whether the file has a colour
    // table was settled by the first frame.
    EXPECT_EQ(reader->palette, nullptr);
    RasterImage a, b;
    ASSERT_EQ(reader->readFrameImage(a, nullptr), ErrorCode::Ok);
    ASSERT_EQ(reader->readFrameImage(b, nullptr), ErrorCode::Ok);
    EXPECT_EQ(a.format, PixelFormat::Bgr24);
    EXPECT_EQ(Bytes(a.pixels, a.pixels + a.size), first.tightRows());
    EXPECT_EQ(b.format, PixelFormat::Indexed8);
    EXPECT_EQ(Bytes(b.pixels, b.pixels + b.size), second.tightRows());
    RasterInfo::freePixels(a.pixels);
    RasterInfo::freePixels(b.pixels);
}

TEST(AsaFile, UnpackedFramesAreStoredAtTheirTightPitch) {
    struct Case {
        const char* what;
        int width, height, pitch;
        bool compress;
        Bytes pixels;  // empty: the TestFrame pattern
        int storedFormat, storedPitch, storedSize;
    };
    // Packing is dropped when it does not pay. The pixels 1 2 would become 0x82 1 2 0, four bytes
    // instead of two. The 5 by 2 pattern has no runs, so each row would take 1 + 5 bytes, 13 with
    // the end byte against 10 unpacked.
    const Case cases[] = {
        {"pitch 8, width 5, compress clear", 5, 3, 8, false, {}, 0, 5, 15},
        {"1 2 does not fit its 2-byte buffer", 2, 1, 0, true, {1, 2}, 0, 2, 2},
        {"a picture that packing would lengthen", 5, 2, 0, true, {}, 0, 5, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir.file("frame.asa");
        TestFrame frame(PixelFormat::Indexed8, c.width, c.height, c.pitch);
        if (!c.pixels.empty()) {
            frame.bytes = c.pixels;
            // The assignment above may move the vector's storage, so the pointer is taken afresh.
            frame.image.pixels = frame.bytes.data();
        }
        {
            CodecPtr codec = openForWriting(path);
            ASSERT_NE(codec, nullptr);
            ASSERT_EQ(codec->writeFrameImage(frame.image, c.compress), ErrorCode::Ok);
        }
        const Bytes file = readFile(path);
        ASSERT_EQ(file.size(), 786u + 24u + static_cast<size_t>(c.storedSize));
        EXPECT_EQ(file[786 + 4], c.storedFormat);
        EXPECT_EQ(get16(file, 786 + 10), c.storedPitch);
        EXPECT_EQ(get32(file, 786 + 12), c.storedSize);
        // The data begins at 786 + 24 = 810 and runs to the end of the file without the gap bytes
        // of the padded case.
        EXPECT_EQ(Bytes(file.begin() + 810, file.end()), frame.tightRows());
    }
}

TEST(AsaFile, PackedFramesKeepTheirPitchAndComeBackPacked) {
    TempDir dir;
    const std::string path = dir.file("packed.asa");
    // Rows 0 0 0 0 0 0 and 3 3 3 3 1 2 in rows of 8 bytes.
    TestFrame frame(PixelFormat::Indexed8, 6, 2, 8);
    // The nines lie outside the six pixels of each row and must not turn up in the packed data.
    frame.bytes = {0, 0, 0, 0, 0, 0, 9, 9, 3, 3, 3, 3, 1, 2, 9, 9};
    frame.image.pixels = frame.bytes.data();
    frame.image.transparent = 1;
    {
        CodecPtr codec = openForWriting(path);
        ASSERT_NE(codec, nullptr);
        ASSERT_EQ(codec->writeFrameImage(frame.image, true), ErrorCode::Ok);
    }
    const Bytes file = readFile(path);
    // 0x06 0 is a run of six zeros and fills the first row. 0x04 3 is a run of four, 0x82
    // announces two literal bytes, 1 and 2, and the last 0 ends the frame.
    const Bytes packed = {0x06, 0, 0x04, 3, 0x82, 1, 2, 0};
    Bytes expected = asaHead({6, 2, 8, 1, 0, 8});
    // No palette was set, so the table from asaHead is cleared to match the zeros the writer
    // leaves.
    std::fill(expected.begin() + 18, expected.end(), 0);
    // For a packed frame the record keeps the source's pitch of 8, while the size is the packed
    // length, which happens to be 8 too.
    appendFrame(expected, {6, 1, 6, 2, 8, 8}, packed);
    EXPECT_EQ(file, expected) << "record: " << hexBytes(file, 786, 24 + 8);

    CodecPtr reader = openForReading(path);
    ASSERT_NE(reader, nullptr);
    // Into a buffer of the caller's, as large as the header says a frame can be.
    std::vector<uint8_t> buffer(static_cast<size_t>(reader->maxFrameSize));
    RasterInfo got;
    // With a buffer passed in, the reader allocates nothing for the pixels, so there is nothing to
    // free afterwards.
    ASSERT_EQ(reader->readFrame(got, buffer.data()), ErrorCode::Ok);
    EXPECT_EQ(got.pixels, buffer.data());
    EXPECT_EQ(got.format, PixelFormat::RunPacked8);
    EXPECT_EQ(got.pitch, 8);
    EXPECT_EQ(got.size, 8);
    EXPECT_EQ(buffer, packed);
}

TEST(AsaFile, RewindingAWriterStartsTheFramesOver) {
    TempDir dir;
    const std::string path = dir.file("again.asa");
    TestFrame deep(PixelFormat::Bgr24, 4, 4);
    TestFrame indexed(PixelFormat::Indexed8, 3, 2, 0, 50);
    {
        CodecPtr codec = openForWriting(path);
        ASSERT_NE(codec, nullptr);
        ASSERT_EQ(codec->writeFrameImage(deep.image, false), ErrorCode::Ok);
        ASSERT_EQ(codec->writeFrameImage(deep.image, false), ErrorCode::Ok);
        // The two Bgr24 frames are dropped here. The next frame is Indexed8, so the first record
        // moves from offset 18 to 786 to make room for the colour table.
        codec->rewindFrames();
        ASSERT_EQ(codec->writeFrameImage(indexed.image, false), ErrorCode::Ok);
    }
    // The first frame written after the rewind decides the layout again.
    CodecPtr reader = openForReading(path);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->bitDepth, 8);
    EXPECT_EQ(reader->frameCount, 1);
    RasterImage got;
    ASSERT_EQ(reader->readFrameImage(got, nullptr), ErrorCode::Ok);
    EXPECT_EQ(Bytes(got.pixels, got.pixels + got.size), indexed.tightRows());
    RasterInfo::freePixels(got.pixels);
}

TEST(AsaFile, TheWriterRefusesFramesItCannotStore) {
    TempDir dir;
    const std::string path = dir.file("refused.asa");
    CodecPtr codec = openForWriting(path);
    ASSERT_NE(codec, nullptr);
    // Each refused frame below starts as a copy of this valid one with a single field changed, so
    // the code returned can be traced to that field.
    TestFrame good(PixelFormat::Indexed8, 4, 4);
    struct Case {
        const char* what;
        RasterImage frame;
        ErrorCode expected;
    };
    RasterImage packed = good.image;
    packed.format = PixelFormat::RunPacked8;
    RasterImage format3 = good.image;
    format3.format = static_cast<PixelFormat>(3);
    RasterImage noWidth = good.image;
    noWidth.width = 0;
    RasterImage noPixels = good.image;
    noPixels.pixels = nullptr;
    RasterImage shortPitch = good.image;
    // One byte less than the four that a row of this width needs.
    shortPitch.pitch = 3;
    // A row of 20000 pixels at two bytes is 40000 bytes, more than the 32767 a signed 16-bit pitch
    // can hold. The pitch of 32000 given below is also shorter than the row, yet the expected code
    // is LimitExceeded, so the row length has to be judged first.
    std::vector<uint8_t> wide(2 * 20000);
    RasterImage tooWide(wide.data(), PixelFormat::Rgb555, 0, 20000, 1, 32000);
    const Case cases[] = {
        {"RunPacked8 frame", packed, ErrorCode::BadFormat},
        {"unassigned format 3", format3, ErrorCode::BadFormat},
        {"width 0", noWidth, ErrorCode::BadFormat},
        {"no pixels", noPixels, ErrorCode::BadFormat},
        {"pitch below the row", shortPitch, ErrorCode::BadFormat},
        {"row longer than a 16-bit pitch", tooWide, ErrorCode::LimitExceeded},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(codec->writeFrameImage(c.frame, true), c.expected) << c.what;
        // All the frames go to the same codec, so a refusal that still counted its frame would
        // show up here and spoil the file finished below.
        EXPECT_EQ(codec->frameCount, 0) << c.what;
    }
    // A refused frame writes nothing, so the file goes on as if it had not been offered.
    ASSERT_EQ(codec->writeFrameImage(good.image, false), ErrorCode::Ok);
    // Finishing by hand makes the result visible, which a destructor cannot report. The reset that
    // follows must leave the finished file as it is.
    EXPECT_EQ(codec->finishWriting(), ErrorCode::Ok);
    codec.reset();
    EXPECT_EQ(readFile(path).size(), 786u + 24u + 16u);
}

TEST(AsaFile, SetPaletteIsIgnoredWhenReading) {
    TempDir dir;
    Bytes bytes = asaHead({1, 1, 8, 1, 0, 1});
    appendFrame(bytes, {0, 0, 1, 1, 1, 1}, {7});
    const std::string path = dir.write("one.asa", bytes);
    CodecPtr reader = openForReading(path);
    ASSERT_NE(reader, nullptr);
    const graphics::Palette* before = reader->palette;
    const std::vector<ColourTriple> colours(256, ColourTriple{1, 2, 3});
    reader->setPalette(colours.data());
    // Both the pointer and the contents are checked, because setPalette could replace the palette
    // or overwrite it in place.
    EXPECT_EQ(reader->palette, before);
    EXPECT_EQ(reader->palette->colours[0], (ColourTriple{0, 255, 0x55}));
    // A codec opened for reading answers any frame offered to it with WriteError.
    EXPECT_EQ(reader->writeFrame(RasterInfo(), false), ErrorCode::WriteError);
}

}  // namespace
}  // namespace palette8_test
