// Reading the stored bits per pixel and compression from a picture's header.
#include "programs/cli/stored_form.h"
#include "platform/files.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/platform.h"

namespace palette8_cli {

namespace {

constexpr size_t headerBytes = 80;

uint32_t little16(const uint8_t* p) { return static_cast<uint32_t>(p[0] | (p[1] << 8)); }
uint32_t little32(const uint8_t* p) { return little16(p) | (little16(p + 2) << 16); }

StoredForm pcxForm(const uint8_t* h, size_t n) {
    StoredForm form;
    if (n < 66 || h[0] != 0x0A) return form;
    form.bitsPerPixel = h[3] * h[65];
    form.compression = h[2] == 0 ? "none" : "RLE";
    return form;
}

StoredForm bmpForm(const uint8_t* h, size_t n) {
    StoredForm form;
    if (n < 30 || h[0] != 'B' || h[1] != 'M') return form;
    const uint32_t infoSize = little32(h + 14);
    if (infoSize == 12) {
        form.bitsPerPixel = static_cast<int>(little16(h + 24));
        form.compression = "none";
        return form;
    }
    if (n < 34) return form;
    form.bitsPerPixel = static_cast<int>(little16(h + 28));
    switch (little32(h + 30)) {
        case 0: form.compression = "none"; break;
        case 1: form.compression = "RLE8"; break;
        case 2: form.compression = "RLE4"; break;
        case 3: form.compression = "bitfields"; break;
        default: form.compression = "unknown"; break;
    }
    return form;
}

StoredForm gifForm(const uint8_t* h, size_t n) {
    StoredForm form;
    if (n < 13 || std::memcmp(h, "GIF", 3) != 0) return form;
    form.bitsPerPixel = (h[10] & 0x80) != 0 ? (h[10] & 7) + 1 : 8;
    form.compression = "LZW";
    return form;
}

StoredForm tgaForm(const uint8_t* h, size_t n) {
    StoredForm form;
    if (n < 18) return form;
    form.bitsPerPixel = h[16];
    form.compression = (h[2] & 8) != 0 ? "RLE" : "none";
    return form;
}

// IFF numbers are big-endian; BMHD is the first chunk of the files Deluxe Paint writes.
StoredForm lbmForm(const uint8_t* h, size_t n) {
    StoredForm form;
    if (n < 32 || std::memcmp(h, "FORM", 4) != 0 || std::memcmp(h + 12, "BMHD", 4) != 0) return form;
    form.bitsPerPixel = h[28];
    form.compression = h[30] == 1 ? "ByteRun1" : "none";
    return form;
}

StoredForm pngForm(const uint8_t* h, size_t n) {
    static constexpr uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    StoredForm form;
    if (n < 29 || std::memcmp(h, signature, 8) != 0 || std::memcmp(h + 12, "IHDR", 4) != 0) return form;
    const int depth = h[24];
    int channels = 0;
    switch (h[25]) {
        case 0: channels = 1; break;
        case 2: channels = 3; break;
        case 3: channels = 1; break;
        case 4: channels = 2; break;
        case 6: channels = 4; break;
        default: return form;
    }
    form.bitsPerPixel = depth * channels;
    form.compression = "deflate";
    form.interlaced = h[28] != 0;
    return form;
}

}  // namespace

StoredForm readStoredForm(const std::string& name, const std::string& extension) {
    uint8_t header[headerBytes] = {};
    std::FILE* file = platform::openFile(name.c_str(), "rb");
    if (file == nullptr) return {};
    const size_t n = std::fread(header, 1, sizeof header, file);
    std::fclose(file);
    if (extension == "PCX") return pcxForm(header, n);
    if (extension == "BMP" || extension == "DIB" || extension == "RLE") return bmpForm(header, n);
    if (extension == "PNG") return pngForm(header, n);
    if (extension == "GIF") return gifForm(header, n);
    if (extension == "TGA") return tgaForm(header, n);
    if (extension == "LBM" || extension == "IFF") return lbmForm(header, n);
    return {};
}

}  // namespace palette8_cli
