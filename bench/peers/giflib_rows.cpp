// giflib's rows of the side-by-side benchmark: decoding the GIF picture from
// memory with DGifSlurp, its first image laid on a screen-sized index buffer.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <gif_lib.h>

#include "bench/peers/peers.h"

namespace peers {
namespace {

// Feeds a GIF held in memory to giflib and copies the first image's indices onto a buffer the size
// of the GIF's screen. DGifOpen stores a pointer to a MemoryInput, and each readMemory call
// advances it. The timed closure discards the decoded screen, while the checksum closure hashes
// it.
struct MemoryInput {
    const uint8_t* next;
    size_t left;
};

int readMemory(GifFileType* gif, GifByteType* target, int wanted) {
    // UserData is the pointer given to DGifOpen, so the MemoryInput must live until the file is
    // closed.
    auto* in = static_cast<MemoryInput*>(gif->UserData);
    const size_t n = static_cast<size_t>(wanted) < in->left ? static_cast<size_t>(wanted) : in->left;
    std::memcpy(target, in->next, n);
    in->next += n;
    in->left -= n;
    return static_cast<int>(n);
}

// The screen's palette indices, or exits when giflib refuses the input.
std::vector<uint8_t> decodeGif(const std::vector<uint8_t>& file) {
    MemoryInput input{file.data(), file.size()};
    int error = 0;
    GifFileType* gif = DGifOpen(&input, readMemory, &error);
    if (gif == nullptr || DGifSlurp(gif) != GIF_OK || gif->ImageCount < 1) {
        std::fprintf(stderr, "bench_peers: giflib could not decode the GIF\n");
        std::exit(1);
    }
    // Starts as zeros, so pixels the first image doesn't cover have index 0.
    std::vector<uint8_t> screen(static_cast<size_t>(gif->SWidth) * gif->SHeight);
    const SavedImage& image = gif->SavedImages[0];
    const GifImageDesc& d = image.ImageDesc;
    for (int y = 0; y < d.Height && d.Top + y < gif->SHeight; ++y) {
        // Cuts rows at the screen's right edge: at left 300, a 40-wide image on a 320-wide screen
        // gives 20 pixels. The source still steps by the full image width.
        const int width = d.Left + d.Width <= gif->SWidth ? d.Width : gif->SWidth - d.Left;
        std::memcpy(&screen[static_cast<size_t>(d.Top + y) * gif->SWidth + d.Left],
                    image.RasterBits + static_cast<size_t>(y) * d.Width, static_cast<size_t>(width));
    }
    // Frees the saved images, so it must follow the copying.
    DGifCloseFile(gif, &error);
    return screen;
}

}  // namespace

void addGiflibRows(const Inputs& in, std::vector<Row>& rows) {
    rows.push_back(Row{Workload::DecodeGif, "giflib", Role::Peer, [&in] { decodeGif(in.gifFile); },
                       [&in] {
                           const std::vector<uint8_t> screen = decodeGif(in.gifFile);
                           return hashBytes(screen.data(), screen.size());
                       }});
}

}  // namespace peers
