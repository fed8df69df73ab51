// The library's PNG reader on Windows. The file's chunks are checked here
// (sizes, checksums, the palette and transparency), the Windows Imaging
// Component inflates the rows, and the pixels come out as the libpng reader
// gives them: palette and grey pictures of up to 8 bits as Indexed8, the rest
// as Bgr24 with 16-bit channels reduced by libpng's rounding and alpha laid
// over black.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "graphics/core/failure_reason.h"
#include "graphics/core/palette.h"
#include "graphics/core/picture_size.h"
#include "graphics/imagefiles/png_codec.h"
#include "platform/win32/imaging/wic.h"

namespace graphics {
namespace {

using platform::win32::Held;

// Turns a PNG, in memory or in an open file, into a RasterInfo. PngCodec::read gets the bytes,
// readHeader settles the size and output format, walkChunks checks the chunks and notes palette
// and transparency, and decodeRows converts the inflated rows through unpackIndices or toBgr24.
// describePng stops after the header. PngFacts carries the findings between the steps and points
// into the file's bytes, so those must outlive it. readHeader has to succeed before walkChunks,
// which starts past the header without testing the size.
constexpr uint32_t largestField = 32767;
// Deflate cannot expand data by more than about 1032 to 1, which gives readHeader a lower bound
// for the size of an honest file.
constexpr int64_t mostInflation = 1032;
constexpr uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

uint32_t big32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}
uint16_t big16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }

// CRC-32 in its reflected form, a byte at a time: the low byte of the running value, mixed with
// the input byte, picks the table entry. The table is built on the first call.
uint32_t crc32(const uint8_t* data, size_t size) {
    static uint32_t table[256];
    static bool made = false;
    if (!made) {
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
        made = true;
    }
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

bool isLetter(uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// What the chunks say before any pixel is inflated.
struct PngFacts {
    uint32_t width = 0;
    uint32_t height = 0;
    int depth = 0;
    int colourType = 0;
    // Both chunk pointers lead into the file's bytes and are not owned; null means that no such
    // chunk was kept.
    const uint8_t* plte = nullptr;
    uint32_t plteLength = 0;
    const uint8_t* trns = nullptr;
    uint32_t trnsLength = 0;
};

bool validDepth(int colourType, int depth) {
    switch (colourType) {
        case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
        case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
        case 2:
        case 4:
        case 6: return depth == 8 || depth == 16;
        default: return false;
    }
}

int channelsOf(int colourType) {
    switch (colourType) {
        case 2: return 3;
        case 4: return 2;
        case 6: return 4;
        default: return 1;
    }
}

// The header, as libpng checks it: a bad field is BadFormat, a size the
// library cannot hold what describePicture says, and a file too short for its
// claimed rows a ReadError.
ErrorCode endsEarly() { return failWith(ErrorCode::ReadError, "PNG: file ends early"); }

// Fills in size, depth and colour type, picks the output format and has describePicture work out
// the raster's size and pitch. The chunk pointers are left to walkChunks.
ErrorCode readHeader(const uint8_t* data, size_t size, PngFacts& facts, PixelFormat& format, RasterInfo& described) {
    // The reasons are the libpng reader's words for the same faults.
    if (size < 8 || std::memcmp(data, signature, 8) != 0) return failWith(ErrorCode::BadFormat, "PNG: Not a PNG file");
    // Signature 8, length and type 8, fields 13 and checksum 4 make 33 bytes; past this test the
    // fixed offsets below are all within the data.
    if (size < 8 + 8 + 13 + 4) return endsEarly();
    const uint8_t* header = data + 8;
    if (big32(header) != 13 || std::memcmp(header + 4, "IHDR", 4) != 0) return ErrorCode::BadFormat;
    // A chunk's checksum covers its type and body but not its length: 4 + 13 = 17 bytes here, with
    // the stored value following at 4 + 17 = 21.
    if (crc32(header + 4, 17) != big32(header + 21)) return ErrorCode::BadFormat;
    const uint8_t* fields = header + 8;
    facts.width = big32(fields);
    facts.height = big32(fields + 4);
    facts.depth = fields[8];
    facts.colourType = fields[9];
    if (facts.width == 0 || facts.height == 0 || facts.width > largestField || facts.height > largestField) {
        return ErrorCode::BadFormat;
    }
    // Compression and filter methods must be 0, and the interlace method 0 or 1.
    if (!validDepth(facts.colourType, facts.depth) || fields[10] != 0 || fields[11] != 0 || fields[12] > 1) {
        return ErrorCode::BadFormat;
    }
    // Grey of 16 bits does not fit an 8-bit index, so it goes to Bgr24 like the colour types with
    // several channels.
    const bool indexed = facts.colourType == 3 || (facts.colourType == 0 && facts.depth <= 8);
    format = indexed ? PixelFormat::Indexed8 : PixelFormat::Bgr24;
    const ErrorCode sized = describePicture(format, facts.width, facts.height, 0, described);
    if (sized != ErrorCode::Ok) return sized;
    // One filter byte plus the packed samples, rounded up to whole bytes. For 1000 by 1000 pixels
    // of 8-bit RGB a row is 3001 bytes and the picture 3001000; divided by 1032 that is 2907, so a
    // file with fewer bytes after its signature is refused before any pixels are allocated.
    const int64_t filteredRow = 1 + (int64_t{facts.width} * facts.depth * channelsOf(facts.colourType) + 7) / 8;
    if (filteredRow * facts.height / mostInflation > static_cast<int64_t>(size) - 8) return ErrorCode::ReadError;
    return ErrorCode::Ok;
}

// Every chunk after the header: lengths that fit, checksums of the chunks
// that matter, no unknown critical chunk, a palette where one is needed.
ErrorCode walkChunks(const uint8_t* data, size_t size, PngFacts& facts) {
    // Past the signature and the header chunk, whose 25 bytes are length 4, type 4, fields 13 and
    // checksum 4.
    size_t at = 8 + 25;
    bool pictureData = false;
    while (true) {
        // A file that stops exactly between chunks is accepted without IEND, provided picture data
        // has been seen.
        if (at == size) return pictureData ? ErrorCode::Ok : endsEarly();
        // Here at is never beyond size, so the unsigned subtraction cannot wrap; the length test
        // below keeps that true for the next round.
        if (size - at < 8) return endsEarly();
        const uint32_t length = big32(data + at);
        const uint8_t* type = data + at + 4;
        if (length > 0x7FFFFFFFu) return ErrorCode::BadFormat;
        if (!isLetter(type[0]) || !isLetter(type[1]) || !isLetter(type[2]) || !isLetter(type[3])) {
            return ErrorCode::BadFormat;
        }
        if (size - at - 8 < static_cast<size_t>(length) + 4) return endsEarly();
        const uint8_t* body = data + at + 8;
        // Bit 0x20 is the lower-case bit of a letter: IDAT begins with a capital and is critical,
        // tRNS does not and is ancillary.
        const bool critical = (type[0] & 0x20) == 0;
        const bool intact = crc32(type, length + 4) == big32(body + length);
        // The step comes before the checksum is judged, so that the continue below lands on the
        // next chunk. The 12 bytes are length, type and checksum.
        at += 12 + static_cast<size_t>(length);
        if (!intact) {
            // libpng drops an ancillary chunk with a bad checksum and refuses a critical one.
            if (critical) return ErrorCode::BadFormat;
            continue;
        }
        // Whatever follows IEND is not looked at.
        if (std::memcmp(type, "IEND", 4) == 0) return pictureData ? ErrorCode::Ok : ErrorCode::BadFormat;
        if (std::memcmp(type, "IDAT", 4) == 0) {
            if (facts.colourType == 3 && facts.plte == nullptr) return ErrorCode::BadFormat;
            pictureData = true;
        } else if (std::memcmp(type, "PLTE", 4) == 0) {
            // Whole triples of one to 256 colours (768 bytes), and only ahead of the picture data.
            // A second palette before that point replaces the first.
            if (length % 3 != 0 || length == 0 || length > 768 || pictureData) return ErrorCode::BadFormat;
            facts.plte = body;
            facts.plteLength = length;
        } else if (std::memcmp(type, "tRNS", 4) == 0) {
            // Transparency that comes after picture data is ignored. Its length is not judged
            // here, so fillColours and toBgr24 test trnsLength before they read.
            if (!pictureData) {
                facts.trns = body;
                facts.trnsLength = length;
            }
        } else if (critical) {
            // A second IHDR ends up here too, since only the first is read by readHeader.
            return ErrorCode::BadFormat;
        }
    }
}

// Scales by alpha and rounds to nearest: 200 at alpha 128 gives (25600 + 127) / 255 = 100. Alpha
// 255 leaves the value as it is and alpha 0 gives 0.
uint8_t overBlack(uint8_t value, unsigned alpha) { return static_cast<uint8_t>((value * alpha + 127) / 255); }

// libpng's reduction of a 16-bit sample to 8 bits.
uint8_t scale16(uint16_t value) {
    int32_t result = value >> 8;
    // Corrects the high byte by -1, 0 or 1, depending on how far the low byte lies from it. 0x00FF
    // gives 0 + 1 = 1 and 0xFF00 gives 255 - 1 = 254. With equal bytes nothing changes, so an
    // 8-bit value widened by 257 comes back exactly. The shift relies on keeping the sign of a
    // negative product.
    result += ((static_cast<int32_t>(value & 0xFF) - result + 128) * 65535) >> 24;
    return static_cast<uint8_t>(result);
}

// The colours of a palette or grey picture, transparency laid over black.
void fillColours(const PngFacts& facts, Palette& palette) {
    // Entries that the file does not define stay black, so an index past the end of a short
    // palette still has a colour.
    ColourTriple colours[256] = {};
    if (facts.colourType == 3) {
        const int count = static_cast<int>(facts.plteLength / 3);
        for (int i = 0; i < count; ++i) {
            // The chunk may hold fewer alphas than there are colours; the remaining colours are
            // opaque.
            const unsigned alpha =
                facts.trns != nullptr && static_cast<uint32_t>(i) < facts.trnsLength ? facts.trns[i] : 255;
            const uint8_t* c = facts.plte + i * 3;
            colours[i] = ColourTriple{overBlack(c[2], alpha), overBlack(c[1], alpha), overBlack(c[0], alpha)};
        }
    } else {
        const int levels = 1 << facts.depth;
        for (int i = 0; i < levels; ++i) {
            // Spreads the levels evenly over 0 to 255: a depth of 2 has four levels, giving 0, 85,
            // 170 and 255.
            const auto grey = static_cast<uint8_t>(i * 255 / (levels - 1));
            colours[i] = ColourTriple{grey, grey, grey};
        }
        // The transparent grey is a 16-bit number in the file, so it is checked against the number
        // of levels before it serves as an index.
        if (facts.trns != nullptr && facts.trnsLength >= 2 && big16(facts.trns) < levels) {
            colours[big16(facts.trns)] = ColourTriple{};
        }
    }
    palette.setColours(colours, 0, 256);
}

// Where the samples of a native pixel format lie: bytes a sample, samples a
// pixel, and the sample of red, green, blue and alpha (-1: none; grey
// formats have red, green and blue all at 0).
struct NativeLayout {
    const GUID* format;
    int sampleBytes;
    int samples;
    int red, green, blue, alpha;
};

// A fourth sample with alpha -1, as in 32bppBGR, is stepped over but not used. For a Bgr24
// picture, a native format missing from this table makes decodeRows return BadFormat.
const NativeLayout nativeLayouts[] = {
    {&GUID_WICPixelFormat24bppBGR, 1, 3, 2, 1, 0, -1},  {&GUID_WICPixelFormat24bppRGB, 1, 3, 0, 1, 2, -1},
    {&GUID_WICPixelFormat32bppBGRA, 1, 4, 2, 1, 0, 3},  {&GUID_WICPixelFormat32bppRGBA, 1, 4, 0, 1, 2, 3},
    {&GUID_WICPixelFormat32bppBGR, 1, 4, 2, 1, 0, -1},  {&GUID_WICPixelFormat48bppRGB, 2, 3, 0, 1, 2, -1},
    {&GUID_WICPixelFormat48bppBGR, 2, 3, 2, 1, 0, -1},  {&GUID_WICPixelFormat64bppRGBA, 2, 4, 0, 1, 2, 3},
    {&GUID_WICPixelFormat64bppBGRA, 2, 4, 2, 1, 0, 3},  {&GUID_WICPixelFormat8bppGray, 1, 1, 0, 0, 0, -1},
    {&GUID_WICPixelFormat16bppGray, 2, 1, 0, 0, 0, -1},
};

// The bits a pixel of an indexed or grey native format takes (0 for others).
int packedBits(const GUID& format) {
    if (IsEqualGUID(format, GUID_WICPixelFormat1bppIndexed) || IsEqualGUID(format, GUID_WICPixelFormatBlackWhite))
        return 1;
    if (IsEqualGUID(format, GUID_WICPixelFormat2bppIndexed) || IsEqualGUID(format, GUID_WICPixelFormat2bppGray))
        return 2;
    if (IsEqualGUID(format, GUID_WICPixelFormat4bppIndexed) || IsEqualGUID(format, GUID_WICPixelFormat4bppGray))
        return 4;
    if (IsEqualGUID(format, GUID_WICPixelFormat8bppIndexed) || IsEqualGUID(format, GUID_WICPixelFormat8bppGray))
        return 8;
    return 0;
}

bool unpackIndices(const uint8_t* rows, uint32_t stride, int bits, const PngFacts& facts, uint8_t* pixels, int pitch) {
    // fillColours numbers the colours at the file's own depth, so indices delivered at another
    // depth would pick the wrong ones.
    if (bits != facts.depth) return false;
    const unsigned mask = (1u << bits) - 1;
    for (uint32_t y = 0; y < facts.height; ++y) {
        const uint8_t* row = rows + static_cast<size_t>(y) * stride;
        uint8_t* target = pixels + static_cast<ptrdiff_t>(y) * pitch;
        for (uint32_t x = 0; x < facts.width; ++x) {
            const uint32_t bit = x * static_cast<uint32_t>(bits);
            // The leftmost pixel sits in the highest bits. With 2 bits a pixel, x = 5 starts at
            // bit 10: byte 1, shifted right by 8 - 2 - 2 = 4.
            target[x] = static_cast<uint8_t>((row[bit / 8] >> (8 - bits - bit % 8)) & mask);
        }
    }
    return true;
}

// Native samples to blue, green, red. The file's own colour type says where
// alpha comes from: its alpha channel, or its tRNS colour matched against the
// samples at the file's depth.
void toBgr24(const uint8_t* rows, uint32_t stride, const NativeLayout& layout, const PngFacts& facts, uint8_t* pixels,
             int pitch) {
    const bool fileAlpha = facts.colourType == 4 || facts.colourType == 6;
    // An RGB key needs three 16-bit values and a grey key one; a shorter chunk is ignored. Files
    // with an alpha channel of their own do not use a key.
    const bool keyed = !fileAlpha && facts.trns != nullptr && facts.trnsLength >= (facts.colourType == 2 ? 6u : 2u);
    uint16_t key[3] = {};
    if (keyed) {
        for (int i = 0; i < (facts.colourType == 2 ? 3 : 1); ++i) key[i] = big16(facts.trns + 2 * i);
        // Grey layouts read red, green and blue from the same sample, so one key value must stand
        // for all three.
        if (facts.colourType == 0) key[1] = key[2] = key[0];
    }
    const int pixelBytes = layout.sampleBytes * layout.samples;
    for (uint32_t y = 0; y < facts.height; ++y) {
        const uint8_t* source = rows + static_cast<size_t>(y) * stride;
        uint8_t* target = pixels + static_cast<ptrdiff_t>(y) * pitch;
        for (uint32_t x = 0; x < facts.width; ++x, source += pixelBytes, target += 3) {
            auto sample = [&](int index) -> uint16_t {
                // Widens 8 bits to the full 16-bit range, 0x80 becoming 0x8080, so that the rest
                // of the loop handles one sample size.
                if (layout.sampleBytes == 1) return static_cast<uint16_t>(source[index] * 257);
                uint16_t value;
                // memcpy takes the two bytes in the machine's order and does not need the source
                // to be aligned.
                std::memcpy(&value, source + 2 * index, 2);
                return value;
            };
            const uint16_t red = sample(layout.red), green = sample(layout.green), blue = sample(layout.blue);
            unsigned alpha = 255;
            // The file's colour type decides, not the layout: an alpha sample in the native format
            // is ignored when the file has no alpha channel.
            if (fileAlpha && layout.alpha >= 0) {
                alpha = scale16(sample(layout.alpha));
            } else if (keyed) {
                // Pictures that get here are 8 or 16 bits deep. At 8 bits the key is compared with
                // the top byte, which undoes the widening by 257; at 16 bits the whole sample has
                // to match.
                const auto atDepth = [&](uint16_t v) { return facts.depth == 16 ? v : static_cast<uint16_t>(v >> 8); };
                if (atDepth(red) == key[0] && atDepth(green) == key[1] && atDepth(blue) == key[2]) alpha = 0;
            }
            target[0] = overBlack(scale16(blue), alpha);
            target[1] = overBlack(scale16(green), alpha);
            target[2] = overBlack(scale16(red), alpha);
        }
    }
}

// Inflates the rows through the imaging component into the raster's pixels.
ErrorCode decodeRows(const uint8_t* data, size_t size, const PngFacts& facts, const RasterInfo& described,
                     uint8_t* pixels) {
    // Declared first, so it is destroyed after the stream, decoder and frame that come from its
    // factory.
    const platform::win32::Imaging imaging;
    if (imaging.factory() == nullptr) return ErrorCode::OutOfMemory;
    Held<IWICStream> stream;
    // The stream works on the given bytes themselves, so data has to stay valid until the stream
    // is gone.
    if (FAILED(imaging.factory()->CreateStream(stream.out())) ||
        FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(data), static_cast<DWORD>(size)))) {
        return ErrorCode::OutOfMemory;
    }
    Held<IWICBitmapDecoder> decoder;
    if (FAILED(imaging.factory()->CreateDecoderFromStream(stream.get(), &GUID_ContainerFormatPng,
                                                          WICDecodeMetadataCacheOnDemand, decoder.out()))) {
        return ErrorCode::BadFormat;
    }
    Held<IWICBitmapFrameDecode> frame;
    UINT width = 0, height = 0;
    WICPixelFormatGUID native{};
    // The raster was allocated from the header's size, so a frame of any other size must not reach
    // the loops that write the pixels.
    if (FAILED(decoder->GetFrame(0, frame.out())) || FAILED(frame->GetSize(&width, &height)) ||
        FAILED(frame->GetPixelFormat(&native)) || width != facts.width || height != facts.height) {
        return ErrorCode::BadFormat;
    }
    const int bits = packedBits(native);
    const NativeLayout* layout = nullptr;
    for (const NativeLayout& candidate : nativeLayouts) {
        if (IsEqualGUID(*candidate.format, native)) layout = &candidate;
    }
    // readHeader has already fixed the output format; the native format has to suit it, since no
    // conversion between indexed and colour is done here.
    const bool indexed = described.format == PixelFormat::Indexed8;
    // 8-bit grey is both an indexed picture and a native layout; an index wins.
    if (indexed ? bits == 0 : layout == nullptr || bits == 8) return ErrorCode::BadFormat;
    const uint32_t pixelBits = indexed ? static_cast<uint32_t>(bits) : 8u * layout->sampleBytes * layout->samples;
    // Rounds the row up to whole bytes and then to a multiple of four: 5 pixels of 24 bits take 15
    // bytes and get a stride of 16.
    const uint32_t stride = ((width * pixelBits + 7) / 8 + 3) & ~3u;
    const size_t rowsSize = static_cast<size_t>(stride) * height;
    const std::unique_ptr<uint8_t[]> rows(new (std::nothrow) uint8_t[rowsSize]);
    if (rows == nullptr) return ErrorCode::OutOfMemory;
    if (FAILED(frame->CopyPixels(nullptr, stride, static_cast<UINT>(rowsSize), rows.get()))) {
        return ErrorCode::BadFormat;
    }
    if (indexed) {
        return unpackIndices(rows.get(), stride, bits, facts, pixels, described.pitch) ? ErrorCode::Ok
                                                                                       : ErrorCode::BadFormat;
    }
    toBgr24(rows.get(), stride, *layout, facts, pixels, described.pitch);
    return ErrorCode::Ok;
}

// The rest of the stream in memory, in a new buffer freed with delete[].
uint8_t* readRest(std::FILE* file, size_t& size) {
    size = 0;
    const long start = std::ftell(file);
    if (start < 0 || std::fseek(file, 0, SEEK_END) != 0) return nullptr;
    const long end = std::ftell(file);
    if (std::fseek(file, start, SEEK_SET) != 0 || end < start) return nullptr;
    size = static_cast<size_t>(end - start);
    uint8_t* data = new (std::nothrow) uint8_t[size > 0 ? size : 1];
    if (data != nullptr && std::fread(data, 1, size, file) != size) {
        delete[] data;
        return nullptr;
    }
    return data;
}

}  // namespace

// Checks the header alone, so success says nothing about the later chunks or the pixels. On
// failure form keeps its default values.
ErrorCode describePng(const ByteSource& source, StoredForm& form) {
    form = StoredForm{};
    if (!source.readable()) return ErrorCode::ReadError;
    std::unique_ptr<uint8_t[]> held;
    const uint8_t* data = source.data;
    size_t size = source.size;
    if (!source.inMemory) {
        held.reset(readRest(source.file, size));
        if (held == nullptr) return ErrorCode::ReadError;
        data = held.get();
    }
    PngFacts facts;
    PixelFormat format = PixelFormat::Indexed8;
    RasterInfo described;
    const ErrorCode result = readHeader(data, size, facts, format, described);
    if (result != ErrorCode::Ok) return result;
    // Bits as stored in the file, not in the raster: 16-bit RGB with alpha gives 16 * 4 = 64,
    // though it is read as Bgr24.
    form.bitsPerPixel = facts.depth * channelsOf(facts.colourType);
    form.compression = "deflate";
    form.interlaced = data[8 + 8 + 12] != 0;  // IHDR's interlace method, checked by readHeader
    return ErrorCode::Ok;
}

// On failure raster has null pixels and palette, and whatever was allocated here is freed. On
// success it carries the new pixels, and a new palette if the format is Indexed8.
ErrorCode PngCodec::read(RasterInfo& raster) {
    raster.pixels = nullptr;
    raster.palette = nullptr;
    if (!input.readable()) return ErrorCode::ReadError;
    std::unique_ptr<uint8_t[]> held;
    const uint8_t* data = input.data;
    size_t size = input.size;
    if (!input.inMemory) {
        // held keeps a file's bytes alive to the end of the call, as facts and the decoder's
        // stream point into them. Bytes already in memory are used where they are.
        held.reset(readRest(file, size));
        if (held == nullptr) return ErrorCode::ReadError;
        data = held.get();
    }
    PngFacts facts;
    PixelFormat format = PixelFormat::Indexed8;
    RasterInfo described;
    ErrorCode result = readHeader(data, size, facts, format, described);
    if (result == ErrorCode::Ok) result = walkChunks(data, size, facts);
    if (result != ErrorCode::Ok) return result;
    // Memory for the pixels is taken only after header and chunks have passed, so a file refused
    // there costs no raster.
    uint8_t* pixels = RasterInfo::allocClearedPixels(described.size);
    if (pixels == nullptr) return ErrorCode::OutOfMemory;
    Palette* palette = nullptr;
    if (format == PixelFormat::Indexed8) {
        palette = new (std::nothrow) Palette;
        if (palette == nullptr) {
            RasterInfo::freePixels(pixels);
            return ErrorCode::OutOfMemory;
        }
        fillColours(facts, *palette);
    }
    result = decodeRows(data, size, facts, described, pixels);
    if (result != ErrorCode::Ok) {
        RasterInfo::freePixels(pixels);
        delete palette;
        return result;
    }
    raster = RasterInfo(pixels, format, 0, described.width, described.height, described.pitch);
    // Set after the assignment above, which replaces the whole raster.
    raster.palette = palette;
    return ErrorCode::Ok;
}

}  // namespace graphics
