// Reading the blocks of a GIF file. Every size is checked against what the
// data still hold before anything is taken for it.
#include "graphics/imagefiles/gif_stream.h"

#include <cstring>
#include <new>

#include "graphics/core/failure_reason.h"

namespace graphics {
namespace {

// Walks the block structure of a GIF file and decodes image data on request. readScreen comes
// first, since it goes to the start of the data. nextImage then stops at an image's data, which
// readImageData or skipImageData has to consume before nextImage is called again, or data bytes
// would be taken for a block introducer. The buffer of joined codes and the decoder are kept from
// one image to the next.
constexpr uint8_t imageSeparator = 0x2C;
constexpr uint8_t extensionIntroducer = 0x21;
constexpr uint8_t trailer = 0x3B;
constexpr uint8_t graphicControlLabel = 0xF9;

bool readColours(ByteReader& reader, int count, ColourTriple* colours) {
    uint8_t rgb[768];
    // count comes from 2 << (flags & 7), so it is at most 256 and 3 * count fits the 768 bytes.
    // The file stores red first, ColourTriple takes blue first.
    if (!reader.read(rgb, static_cast<size_t>(3 * count))) return false;
    for (int i = 0; i < count; ++i) colours[i] = ColourTriple{rgb[3 * i + 2], rgb[3 * i + 1], rgb[3 * i]};
    return true;
}

}  // namespace

// Subtracts the row count of each pass from fileRow until it falls inside a pass. With height 10
// the passes hold 2, 1, 2 and 5 rows; file row 4 becomes 2, then 1, and the third pass puts it at
// 2 + 1 * 4 = 6.
int32_t gifRowOf(const GifImage& image, int32_t fileRow) {
    if (!image.interlaced) return fileRow;
    // Four passes: every eighth row from 0, every eighth from 4, every fourth
    // from 2, every second from 1.
    constexpr int32_t firstRow[4] = {0, 4, 2, 1};
    constexpr int32_t step[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
        const int32_t rows =
            image.height > firstRow[pass] ? (image.height - firstRow[pass] + step[pass] - 1) / step[pass] : 0;
        if (fileRow < rows) return firstRow[pass] + fileRow * step[pass];
        fileRow -= rows;
    }
    // A row past the last pass gives height, one beyond the image; without interlacing fileRow
    // comes back unchecked.
    return image.height;
}

void gifImageColours(const GifScreen& screen, const GifImage& image, ColourTriple (&colours)[256]) {
    // Clearing first keeps an earlier image's colours out of the entries that the chosen table
    // does not reach.
    for (ColourTriple& c : colours) c = ColourTriple{};
    if (image.colourCount > 0) {
        std::memcpy(colours, image.colours, sizeof(ColourTriple) * static_cast<size_t>(image.colourCount));
    } else if (screen.colourCount > 0) {
        std::memcpy(colours, screen.colours, sizeof(ColourTriple) * static_cast<size_t>(screen.colourCount));
    } else {
        for (int i = 0; i < 256; ++i) colours[i] = ColourTriple{uint8_t(i), uint8_t(i), uint8_t(i)};
    }
}

ErrorCode GifStream::readScreen(GifScreen& screen) {
    uint8_t head[13];
    if (!reader_.seek(0) || !reader_.read(head, sizeof head)) {
        return failWith(ErrorCode::ReadError, "GIF header needs 13 bytes, the file has %lld",
                        static_cast<long long>(reader_.length()));
    }
    if (std::memcmp(head, "GIF87a", 6) != 0 && std::memcmp(head, "GIF89a", 6) != 0) {
        return failWith(ErrorCode::BadFormat, "GIF files start with \"GIF87a\" or \"GIF89a\", this one does not");
    }
    screen.width = head[6] | (head[7] << 8);
    screen.height = head[8] | (head[9] << 8);
    const uint8_t flags = head[10];
    screen.background = head[11];
    // The low three flag bits n mean 2 << n entries: 0 gives 2, 7 gives 256.
    screen.colourCount = (flags & 0x80) != 0 ? 2 << (flags & 7) : 0;
    if (screen.colourCount > 0 && !readColours(reader_, screen.colourCount, screen.colours)) {
        return ErrorCode::ReadError;
    }
    return ErrorCode::Ok;
}

ErrorCode GifStream::nextImage(GifImage& image, bool& found) {
    found = false;
    // Graphic control values are stored in image as they go by, and the descriptor code leaves
    // those fields alone, so this reset has to come before the loop. A later control replaces an
    // earlier one.
    image = GifImage{};
    for (;;) {
        uint8_t introducer = 0;
        // A file that ends without its trailer ends where its data do.
        if (!reader_.readU8(introducer) || introducer == trailer) return ErrorCode::Ok;
        if (introducer == extensionIntroducer) {
            uint8_t label = 0;
            if (!reader_.readU8(label)) return ErrorCode::ReadError;
            if (label == graphicControlLabel) {
                uint8_t control[6];  // block size 4, flags, delay, transparent index, terminator
                if (!reader_.read(control, 1)) return ErrorCode::ReadError;
                if (control[0] == 4) {
                    if (!reader_.read(control + 1, 4)) return ErrorCode::ReadError;
                    // Flags of 0x09 give (9 >> 2) & 7 = 2, Background, and the set low bit makes
                    // control[4] the transparent index. The three bits can also hold 4 to 7, which
                    // become Unspecified.
                    image.disposal = static_cast<GifDisposal>((control[1] >> 2) & 7);
                    if (static_cast<uint8_t>(image.disposal) > 3) image.disposal = GifDisposal::Unspecified;
                    image.delay = static_cast<uint16_t>(control[2] | (control[3] << 8));
                    image.transparentIndex = (control[1] & 1) != 0 ? control[4] : -1;
                } else if (!reader_.skip(control[0])) {
                    return ErrorCode::ReadError;
                }
            }
            // After a 4-byte graphic control only the zero terminator is left to take; for
            // extensions with other labels this passes over the whole content.
            const ErrorCode skipped = skipBlocks();
            if (skipped != ErrorCode::Ok) return skipped;
            continue;
        }
        if (introducer != imageSeparator) {
            return failWith(ErrorCode::BadFormat, "GIF block 0x%02X at byte %lld is not an image, extension or trailer",
                            introducer, static_cast<long long>(reader_.position() - 1));
        }
        uint8_t descriptor[9];
        if (!reader_.read(descriptor, sizeof descriptor)) {
            return failWith(ErrorCode::ReadError, "GIF image descriptor is cut short");
        }
        image.left = descriptor[0] | (descriptor[1] << 8);
        image.top = descriptor[2] | (descriptor[3] << 8);
        image.width = descriptor[4] | (descriptor[5] << 8);
        image.height = descriptor[6] | (descriptor[7] << 8);
        const uint8_t flags = descriptor[8];
        image.interlaced = (flags & 0x40) != 0;
        image.colourCount = (flags & 0x80) != 0 ? 2 << (flags & 7) : 0;
        if (image.colourCount > 0 && !readColours(reader_, image.colourCount, image.colours)) {
            return ErrorCode::ReadError;
        }
        // Set only once the descriptor and any local table are in, so a failure leaves found
        // false.
        found = true;
        return ErrorCode::Ok;
    }
}

ErrorCode GifStream::skipBlocks() {
    for (;;) {
        uint8_t length = 0;
        if (!reader_.readU8(length)) return ErrorCode::ReadError;
        if (length == 0) return ErrorCode::Ok;
        if (!reader_.skip(length)) return ErrorCode::ReadError;
    }
}

ErrorCode GifStream::skipImageData() {
    // The code size byte stands before the sub-blocks; left unread, it would be taken for the
    // length of the first one.
    uint8_t codeSize = 0;
    if (!reader_.readU8(codeSize)) return ErrorCode::ReadError;
    return skipBlocks();
}

// Joins the image's sub-blocks; the buffer grows with the data read, so it is
// never larger than twice the file.
ErrorCode GifStream::gatherBlocks() {
    codesSize_ = 0;
    for (;;) {
        uint8_t length = 0;
        if (!reader_.readU8(length)) return ErrorCode::ReadError;
        if (length == 0) return ErrorCode::Ok;
        // One growth is enough: a sub-block has at most 255 bytes, and the capacity rises by at
        // least 4096 each time.
        if (codesSize_ + length > codesCapacity_) {
            size_t capacity = codesCapacity_ < 4096 ? 4096 : 2 * codesCapacity_;
            std::unique_ptr<uint8_t[]> grown(new (std::nothrow) uint8_t[capacity]);
            if (grown == nullptr) return ErrorCode::OutOfMemory;
            if (codesSize_ > 0) std::memcpy(grown.get(), codes_.get(), codesSize_);
            codes_ = std::move(grown);
            codesCapacity_ = capacity;
        }
        if (!reader_.read(codes_.get() + codesSize_, length)) return ErrorCode::ReadError;
        codesSize_ += length;
    }
}

ErrorCode GifStream::readImageData(const GifImage& image, uint8_t* indices, size_t& written) {
    written = 0;
    const size_t count = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
    uint8_t codeSize = 0;
    if (!reader_.readU8(codeSize)) return ErrorCode::ReadError;
    // All sub-blocks are taken before decoding, so the stream stands at the next block whatever
    // the decoder makes of the codes.
    const ErrorCode gathered = gatherBlocks();
    if (gathered != ErrorCode::Ok) return gathered;
    if (decoder_ == nullptr) {
        decoder_.reset(new (std::nothrow) LzwDecoder);
        if (decoder_ == nullptr) return ErrorCode::OutOfMemory;
    }
    return decoder_->decode(codes_.get(), codesSize_, codeSize, indices, count, written);
}

}  // namespace graphics
