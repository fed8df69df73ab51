// The bounded reader: exact reads, the end of the data, seeks around its
// buffer, and bytes in memory handed out in place.
#include "graphics/core/byte_reader.h"

#include <cstdio>
#include <vector>

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace graphics {
namespace {

// In the tests the file is declared after the temporary directory and before the reader.
// Destruction runs the other way, so the reader goes first, then the file is closed, then the
// directory object ends.
struct OpenFile {
    explicit OpenFile(const std::string& path) : file(std::fopen(path.c_str(), "rb")) {}
    ~OpenFile() {
        if (file != nullptr) std::fclose(file);
    }
    std::FILE* file;
};

std::vector<uint8_t> pattern(size_t n) {
    std::vector<uint8_t> bytes(n);
    // i * 7 alone repeats every 256 bytes; i / 251 breaks that cycle. Byte 0 is 0 but byte 256 is
    // 1, so data from a wrong block does not pass as right.
    for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + i / 251);
    return bytes;
}

TEST(ByteReader, ReadsLittleEndianAndStopsAtTheEnd) {
    testing_support::TempDir dir;
    OpenFile f(dir.write("small", {0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0xFF}));
    ByteReader reader(f.file);
    EXPECT_EQ(reader.length(), 7);
    uint16_t u16 = 0;
    uint32_t u32 = 0;
    ASSERT_TRUE(reader.readU16(u16));
    EXPECT_EQ(u16, 0x1234);
    ASSERT_TRUE(reader.readU32(u32));
    EXPECT_EQ(u32, 0x12345678u);
    uint16_t tooLong = 0;
    // Two and four bytes have been read of the seven, so a two-byte read has to fail as a whole.
    EXPECT_FALSE(reader.readU16(tooLong)) << "one byte is left, not two";
    EXPECT_FALSE(reader.seek(8));
    // The end itself is a valid position, at which nothing can be read; one byte further is
    // refused.
    EXPECT_TRUE(reader.seek(7));
    uint8_t none = 0;
    EXPECT_FALSE(reader.readU8(none));
}

TEST(ByteReader, SeekBackAfterALargeReadGivesTheFilesBytes) {
    const std::vector<uint8_t> bytes = pattern(100000);
    testing_support::TempDir dir;
    OpenFile f(dir.write("large", bytes));
    ByteReader reader(f.file);
    std::vector<uint8_t> block(40000);
    // A small read fills the buffer; drain it exactly, then a large read goes
    // straight into the target and leaves the buffer holding older bytes.
    ASSERT_TRUE(reader.read(block.data(), 100));
    // Together with the first 100 bytes this makes 16384, so the large read that follows starts at
    // that offset and ends at 56384.
    ASSERT_TRUE(reader.read(block.data(), 16384 - 100));
    ASSERT_TRUE(reader.read(block.data(), block.size()));
    EXPECT_EQ(block, std::vector<uint8_t>(bytes.begin() + 16384, bytes.begin() + 56384));
    // The offsets go backwards past several edges: 56370 straddles the end of the large read,
    // 16380 straddles its start, and 0 returns to the first bytes. A reader that trusted its old
    // buffer would hand out wrong bytes.
    for (int64_t offset : {int64_t{56370}, int64_t{50000}, int64_t{40000}, int64_t{16380}, int64_t{0}}) {
        ASSERT_TRUE(reader.seek(offset));
        uint8_t got[20];
        ASSERT_TRUE(reader.read(got, sizeof got)) << offset;
        EXPECT_EQ(std::vector<uint8_t>(got, got + 20),
                  std::vector<uint8_t>(bytes.begin() + offset, bytes.begin() + offset + 20))
            << "at offset " << offset;
    }
}

TEST(ByteReader, MemoryIsReadInPlaceAndBoundedByItsSize) {
    const std::vector<uint8_t> bytes = pattern(40000);
    ByteReader reader(ByteSource::memory(bytes.data(), bytes.size()));
    EXPECT_EQ(reader.length(), 40000);
    const uint8_t* first = reader.take(30000);
    EXPECT_EQ(first, bytes.data()) << "the buffer itself, not a copy";
    EXPECT_EQ(reader.position(), 30000);
    // 30000 + 10001 is one more than the 40000 bytes. The read below asks for the same amount and
    // must fail as well.
    EXPECT_EQ(reader.take(10001), nullptr) << "one byte more than is left";
    EXPECT_EQ(reader.position(), 30000) << "a refused take does not move";
    std::vector<uint8_t> rest(10001);
    EXPECT_FALSE(reader.read(rest.data(), rest.size()));
    ASSERT_TRUE(reader.seek(39998));
    uint16_t last = 0;
    ASSERT_TRUE(reader.readU16(last));
    EXPECT_EQ(last, bytes[39998] | (bytes[39999] << 8));
    uint8_t none = 0;
    EXPECT_FALSE(reader.readU8(none));
    EXPECT_FALSE(reader.seek(40001));
    ASSERT_TRUE(reader.seek(5));
    uint8_t got[3];
    ASSERT_TRUE(reader.read(got, sizeof got));
    EXPECT_EQ(std::vector<uint8_t>(got, got + 3), std::vector<uint8_t>(bytes.begin() + 5, bytes.begin() + 8));
}

// A null pointer is accepted together with size 0. Position 0 is both start and end here, so
// seeking to it succeeds while any read or skip fails.
TEST(ByteReader, AnEmptyBufferReadsAsAnEmptyFile) {
    ByteReader reader(ByteSource::memory(nullptr, 0));
    EXPECT_EQ(reader.length(), 0);
    uint8_t none = 0;
    EXPECT_FALSE(reader.readU8(none));
    EXPECT_FALSE(reader.skip(1));
    EXPECT_TRUE(reader.seek(0));
}

TEST(ByteReader, AStreamTakesNoMoreThanItsBufferAtOnce) {
    const std::vector<uint8_t> bytes = pattern(40000);
    testing_support::TempDir dir;
    OpenFile f(dir.write("large", bytes));
    ByteReader reader(f.file);
    const uint8_t* held = reader.take(100);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(held, held + 100), std::vector<uint8_t>(bytes.begin(), bytes.begin() + 100));
    EXPECT_EQ(reader.take(ByteReader::bufferCapacity + 1), nullptr);
    EXPECT_EQ(reader.position(), 100);
    // These bytes start at 100, so a buffer filled from offset 0 cannot hold them all. The reader
    // must refill, and checking the first and the last byte shows that the run is continuous.
    held = reader.take(ByteReader::bufferCapacity);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held[0], bytes[100]);
    EXPECT_EQ(held[ByteReader::bufferCapacity - 1], bytes[100 + ByteReader::bufferCapacity - 1]);
}

}  // namespace
}  // namespace graphics
