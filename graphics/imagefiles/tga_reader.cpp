// Reading TGA files: the header is checked field by field, the pixels of the
// whole picture are gathered in file order (plain or run-length) and then
// turned into rows, top row first, in the picture's format.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "graphics/core/byte_reader.h"
#include "graphics/core/failure_reason.h"
#include "graphics/core/palette.h"
#include "graphics/core/picture_size.h"
#include "graphics/imagefiles/tga_codec.h"
#include "graphics/imagefiles/tga_header.h"

namespace graphics {
namespace {

using tga::ImageType;

// Reads the fields in file order and stops at the first one that fails, so false means the file
// ended within the header. The four skipped bytes are the x and y origin, which the reader does
// not use.
bool readHeader(ByteReader& reader, tga::Header& h) {
    return reader.readU8(h.idLength) && reader.readU8(h.colourMapType) && reader.readU8(h.imageType) &&
           reader.readU16(h.mapFirst) && reader.readU16(h.mapLength) && reader.readU8(h.mapEntryBits) &&
           reader.skip(4) && reader.readU16(h.width) && reader.readU16(h.height) && reader.readU8(h.pixelBits) &&
           reader.readU8(h.descriptor);
}

// Adding 127 before the division rounds to the nearest value: 200 at alpha 128 gives 25727 / 255 =
// 100. Alpha 255 returns the value unchanged and alpha 0 gives 0.
uint8_t overBlack(uint8_t value, unsigned alpha) { return static_cast<uint8_t>((value * alpha + 127) / 255); }
// The top three bits are repeated at the bottom so that the full range is reached: 31 becomes 248
// | 7 = 255, 16 becomes 132 and 0 stays 0.
uint8_t widen5(unsigned v) { return static_cast<uint8_t>((v << 3) | (v >> 2)); }

// A 15- or 16-bit value (alpha in bit 15), 24-bit or 32-bit pixel as blue,
// green, red, with alpha laid over black when it is in use.
ColourTriple colourOf(const uint8_t* p, int bytes, bool alpha) {
    if (bytes == 2) {
        // The low byte comes first, with blue in the lowest five bits: 0x7C00 has only its red
        // bits set and gives red 255.
        const unsigned v = p[0] | (p[1] << 8);
        // A single alpha bit knows no half tones: a clear bit is fully transparent, which over
        // black is plain black.
        if (alpha && (v & 0x8000) == 0) return ColourTriple{};
        return ColourTriple{widen5(v & 31), widen5((v >> 5) & 31), widen5((v >> 10) & 31)};
    }
    if (bytes == 4 && alpha) return ColourTriple{overBlack(p[0], p[3]), overBlack(p[1], p[3]), overBlack(p[2], p[3])};
    return ColourTriple{p[0], p[1], p[2]};
}

// Alpha counts only when the header gives it bits and some pixel is not fully
// transparent: a channel that is zero throughout is one the writer left unused.
bool alphaInUse(const tga::Header& h, const uint8_t* pixels, size_t count, int bytes) {
    if ((h.descriptor & tga::alphaBitsMask) == 0 || (bytes != 2 && bytes != 4)) return false;
    for (size_t i = 0; i < count; ++i) {
        // In a two-byte pixel alpha is the top bit of the second byte; in a four-byte pixel it is
        // the whole fourth byte. One such pixel settles the answer for the picture.
        if (bytes == 2 ? (pixels[2 * i + 1] & 0x80) != 0 : pixels[4 * i + 3] != 0) return true;
    }
    return false;
}

// Leaves the reader at the first pixel byte whether or not the colours are wanted. With keep unset
// the map is only stepped over, as a true-colour or grey file may carry one too. Entries the map
// does not supply stay as the caller set them.
ErrorCode readColourMap(ByteReader& reader, const tga::Header& h, bool keep, ColourTriple (&colours)[256]) {
    if (h.colourMapType == 0) return ErrorCode::Ok;
    if (h.colourMapType != 1) {
        return failWith(ErrorCode::BadFormat, "TGA colour map type %d is not 0 or 1", h.colourMapType);
    }
    const int bits = h.mapEntryBits;
    if (bits != 15 && bits != 16 && bits != 24 && bits != 32) {
        return failWith(ErrorCode::BadFormat, "TGA colour map entries of %d bits are not 15, 16, 24 or 32", bits);
    }
    // Rounding up gives 15-bit entries two bytes, like 16-bit ones.
    const int bytes = (bits + 7) / 8;
    if (!keep) return reader.skip(int64_t{h.mapLength} * bytes) ? ErrorCode::Ok : ErrorCode::ReadError;
    for (int i = 0; i < h.mapLength; ++i) {
        uint8_t entry[4];
        if (!reader.read(entry, static_cast<size_t>(bytes))) return ErrorCode::ReadError;
        const int index = h.mapFirst + i;
        // An index past 255 cannot be named by an 8-bit pixel, so its entry is dropped, but it has
        // been read all the same to keep the reader in step. A map with first index 16 and length
        // 240 fills 16 to 255. The top bit of two-byte entries is ignored.
        if (index < 256) colours[index] = colourOf(entry, bytes, bytes == 4);
    }
    return ErrorCode::Ok;
}

// Run-length packets: a header byte whose top bit marks a run of one pixel
// repeated, else that many pixels given plainly; the low seven bits are the
// count less one. Packets may run on from one row into the next.
ErrorCode decodeRuns(ByteReader& reader, uint8_t* out, size_t count, int bytes) {
    size_t done = 0;
    while (done < count) {
        uint8_t packet = 0;
        if (!reader.readU8(packet)) return ErrorCode::ReadError;
        // 0x83 is a run of four pixels and 0x02 announces three plain ones. The count is at least
        // one, so each packet moves the loop forward.
        size_t n = (packet & 0x7F) + 1u;
        if (n > count - done) n = count - done;  // a last packet past the picture gives what fits
        uint8_t* target = out + done * static_cast<size_t>(bytes);
        if ((packet & 0x80) != 0) {
            uint8_t pixel[4];
            // The pixel of a run is stored once, however long the run and even when its count was
            // cut above.
            if (!reader.read(pixel, static_cast<size_t>(bytes))) return ErrorCode::ReadError;
            if (bytes == 1) {
                std::memset(target, pixel[0], n);
            } else {
                for (size_t i = 0; i < n; ++i) std::memcpy(target + i * bytes, pixel, static_cast<size_t>(bytes));
            }
        } else if (!reader.read(target, n * static_cast<size_t>(bytes))) {
            return ErrorCode::ReadError;
        }
        done += n;
    }
    return ErrorCode::Ok;
}

}  // namespace

// Looks at nothing past the header and does not check that the type or depth can be loaded, so
// success here does not promise that read will succeed.
ErrorCode describeTga(const ByteSource& source, StoredForm& form) {
    form = StoredForm{};
    if (!source.readable()) return ErrorCode::ReadError;
    ByteReader reader(source);
    tga::Header h;
    if (!reader.seek(0) || !readHeader(reader, h)) {
        return failWith(ErrorCode::ReadError, "TGA header needs 18 bytes, the file has %lld",
                        static_cast<long long>(reader.length()));
    }
    form.bitsPerPixel = h.pixelBits;
    form.compression = (h.imageType & tga::runLengthBit) != 0 ? "RLE" : "none";
    return ErrorCode::Ok;
}

ErrorCode TgaCodec::read(RasterInfo& raster) {
    // Cleared first so that a failed load leaves no stale pointers in raster; the finished picture
    // is handed over only at the very end.
    raster.pixels = nullptr;
    raster.palette = nullptr;
    if (!input.readable()) return ErrorCode::ReadError;
    ByteReader reader(input);
    tga::Header h;
    if (!reader.seek(0) || !readHeader(reader, h)) {
        return failWith(ErrorCode::ReadError, "TGA header needs 18 bytes, the file has %lld",
                        static_cast<long long>(reader.length()));
    }

    // Without the run-length bit both codings share one type: 10 becomes 2, true colour. From here
    // on only runLength tells them apart.
    const auto type = static_cast<ImageType>(h.imageType & ~tga::runLengthBit);
    const bool runLength = (h.imageType & tga::runLengthBit) != 0;
    const bool mapped = type == ImageType::ColourMapped;
    // Stays 0 for a pairing of type and depth that cannot be loaded. The refusal waits until the
    // type itself has been checked, so that an unknown type gets its own message.
    int bytes = 0;
    if ((mapped || type == ImageType::Grey) && h.pixelBits == 8) {
        bytes = 1;
    } else if (type == ImageType::TrueColour &&
               (h.pixelBits == 15 || h.pixelBits == 16 || h.pixelBits == 24 || h.pixelBits == 32)) {
        bytes = (h.pixelBits + 7) / 8;
    }
    // The mask lets through only bits 0, 1 and 3, which rules out 4 to 7 and everything from 12
    // up. 0 and 8 pass the mask but name no kind of picture, so they are refused separately.
    if ((h.imageType & ~(tga::runLengthBit | 3)) != 0 || h.imageType == 0 || h.imageType == tga::runLengthBit) {
        return failWith(ErrorCode::BadFormat, "TGA image type %d is not one of 1, 2, 3, 9, 10, 11", h.imageType);
    }
    if (mapped && h.colourMapType != 1)
        return failWith(ErrorCode::BadFormat, "TGA colour-mapped picture has no colour map");
    if (bytes == 0) {
        return failWith(ErrorCode::BadFormat, "TGA image type %d with %d bits per pixel is not supported", h.imageType,
                        h.pixelBits);
    }

    RasterInfo picture;
    // Whether two-byte pixels become Rgb555 or Bgr24 depends on their alpha, which is known only
    // after decoding. Until then the size is checked with the wider format.
    const PixelFormat provisional = bytes == 1 ? PixelFormat::Indexed8 : PixelFormat::Bgr24;
    const ErrorCode sized = describePicture(provisional, h.width, h.height, 0, picture);
    if (sized != ErrorCode::Ok) return sized;
    // The id field lies between the header and the colour map, so it has to be passed before the
    // map is read.
    if (!reader.skip(h.idLength)) return ErrorCode::ReadError;
    ColourTriple colours[256] = {};
    const ErrorCode mapRead = readColourMap(reader, h, mapped, colours);
    if (mapRead != ErrorCode::Ok) return mapRead;

    // The file must be able to hold the pixels it claims before memory is taken.
    const size_t count = static_cast<size_t>(h.width) * h.height;
    // The best case for run-length data is packets of 128 pixels, each taking one header byte and
    // one pixel. 640 x 480 in 24 bits needs at least 2400 packets of 4 bytes, 9600 in all, against
    // 921600 bytes uncompressed.
    const int64_t least =
        runLength ? static_cast<int64_t>((count + tga::longestPacket - 1) / tga::longestPacket) * (1 + bytes)
                  : static_cast<int64_t>(count) * bytes;
    if (reader.remaining() < least) {
        return failWith(ErrorCode::ReadError,
                        "TGA of %d x %d pixels needs at least %lld bytes but the file has %lld left", h.width, h.height,
                        static_cast<long long>(least), static_cast<long long>(reader.remaining()));
    }
    // Holds the pixels in the file's own order and depth; the unique_ptr frees them on every
    // return below.
    std::unique_ptr<uint8_t[]> stream(new (std::nothrow) uint8_t[count * static_cast<size_t>(bytes)]);
    if (stream == nullptr) return ErrorCode::OutOfMemory;
    if (runLength) {
        const ErrorCode decoded = decodeRuns(reader, stream.get(), count, bytes);
        if (decoded != ErrorCode::Ok) return decoded;
    } else if (!reader.read(stream.get(), count * static_cast<size_t>(bytes))) {
        return ErrorCode::ReadError;
    }

    const bool alpha = alphaInUse(h, stream.get(), count, bytes);
    PixelFormat format = provisional;
    if (bytes == 2 && !alpha) format = PixelFormat::Rgb555;
    // Two-byte pixels need another row layout than the provisional three-byte one, so the picture
    // is described again before its memory is taken.
    if (format != provisional) describePicture(format, h.width, h.height, 0, picture);
    picture.pixels = RasterInfo::allocPixels(picture.size);
    if (picture.pixels == nullptr) return ErrorCode::OutOfMemory;
    if (format == PixelFormat::Indexed8) {
        picture.palette = new (std::nothrow) Palette;
        if (picture.palette == nullptr) {
            // The picture is still a local value that nobody else knows of, so its pixels must be
            // freed here by hand.
            RasterInfo::freePixels(picture.pixels);
            return ErrorCode::OutOfMemory;
        }
        if (!mapped) {
            // Grey values serve as indexes into a ramp in which entry i is grey level i, so the
            // pixel bytes can be copied unchanged.
            for (int i = 0; i < 256; ++i) colours[i] = ColourTriple{uint8_t(i), uint8_t(i), uint8_t(i)};
        }
        picture.palette->setColours(colours, 0, 256);
    }

    const bool topDown = (h.descriptor & tga::topDownBit) != 0;
    const bool rightToLeft = (h.descriptor & tga::rightToLeftBit) != 0;
    const int outBytes = bytesPerPixel(format);
    for (int32_t y = 0; y < picture.height; ++y) {
        // Without the top-down flag the file starts with the bottom row: at height 480, output row
        // 0 comes from file row 479.
        const int32_t fileRow = topDown ? y : picture.height - 1 - y;
        // File rows follow each other without padding, so their step is width times bytes, while
        // output rows step by the pitch.
        const uint8_t* source = stream.get() + static_cast<size_t>(fileRow) * h.width * bytes;
        uint8_t* row = picture.pixels + static_cast<ptrdiff_t>(y) * picture.pitch;
        for (int32_t x = 0; x < picture.width; ++x) {
            const uint8_t* p = source + static_cast<size_t>(rightToLeft ? picture.width - 1 - x : x) * bytes;
            uint8_t* target = row + static_cast<ptrdiff_t>(x) * outBytes;
            if (format == PixelFormat::Indexed8) {
                *target = *p;
            } else if (format == PixelFormat::Rgb555) {
                target[0] = p[0];
                // The top bit can be set even when the header declares no alpha bits; it is
                // cleared so that only the 15 colour bits remain.
                target[1] = p[1] & 0x7F;
            } else {
                const ColourTriple c = colourOf(p, bytes, alpha);
                target[0] = c.blue;
                target[1] = c.green;
                target[2] = c.red;
            }
        }
    }
    // From here the caller holds the pixels and the palette; the earlier returns all leave both
    // pointers null.
    raster = picture;
    return ErrorCode::Ok;
}

}  // namespace graphics
