// SDL2's rows: 8-bit surfaces sharing one palette (so blits between them copy
// indices), colour keys for transparency, SDL_image and SDL's own BMP reader
// over memory streams. SDL has no blend or remap table draw, no polygons and
// no PCX writer; lines go through the software renderer onto the surface.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <SDL.h>
#include <SDL_image.h>

#include "bench/peers/peers.h"

namespace peers {
namespace {

// Adds SDL's rows to the benchmark table. addSdlRows builds one State, which holds the canvas,
// three copies of the sprite and a renderer that draws into the canvas, and the draw closures
// share it. Each row gets a run closure that does only the operation and a checksum closure that
// does it again and hashes the outcome; for draws, drawnChecksum first puts the background back.
// The decode rows need no State: they read the file bytes straight out of Inputs, so the Inputs
// object must outlive the rows.
SDL_Surface* surfaceOf(const std::vector<uint8_t>& pixels, int w, int h, SDL_Palette* palette) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 8, SDL_PIXELFORMAT_INDEX8);
    SDL_SetSurfacePalette(s, palette);
    auto* bytes = static_cast<uint8_t*>(s->pixels);
    for (int y = 0; y < h; ++y)
        std::memcpy(bytes + y * s->pitch, &pixels[static_cast<size_t>(y) * w], static_cast<size_t>(w));
    return s;
}

// Hashes row by row over the visible width, so padding bytes between width and pitch never count.
// One-byte surfaces hash their raw indices, so the order of the palette matters for them but its
// colours do not. Deeper surfaces are turned into red, green, blue first, so a 24-bit and a 32-bit
// decode of the same picture give the same value.
uint64_t surfaceChecksum(SDL_Surface* s) {
    // Hashing no bytes returns the starting value, which the rows below then continue from.
    uint64_t h = hashBytes(nullptr, 0);
    const auto* bytes = static_cast<const uint8_t*>(s->pixels);
    const int bpp = s->format->BytesPerPixel;
    for (int y = 0; y < s->h; ++y) {
        const uint8_t* row = bytes + y * s->pitch;
        if (bpp == 1) {
            h = hashBytes(row, static_cast<size_t>(s->w), h);
            continue;
        }
        for (int x = 0; x < s->w; ++x) {
            uint32_t pixel = 0;
            // Copies just the pixel's own bytes; at 3 bytes per pixel the fourth byte of the
            // zeroed word stays 0 instead of picking up part of the next pixel.
            std::memcpy(&pixel, row + x * bpp, static_cast<size_t>(bpp));
            uint8_t rgb[3];
            SDL_GetRGB(pixel, s->format, &rgb[0], &rgb[1], &rgb[2]);
            h = hashBytes(rgb, 3, h);
        }
    }
    return h;
}

// The keyed and packed surfaces hold the same pixels and the same colour key; they differ only in
// the run-length flag, so the Transparent and Packed rows compare SDL's two ways of skipping index
// 0.
struct State {
    const Inputs* in;
    SDL_Palette* palette;
    SDL_Surface* canvas;
    SDL_Surface* opaque;
    SDL_Surface* keyed;
    SDL_Surface* packed;
    SDL_Renderer* renderer;

    explicit State(const Inputs& inputs) : in(&inputs) {
        palette = SDL_AllocPalette(256);
        SDL_Color colours[256];
        for (int i = 0; i < 256; ++i) {
            colours[i] = SDL_Color{inputs.palette[i].red, inputs.palette[i].green, inputs.palette[i].blue, 255};
        }
        SDL_SetPaletteColors(palette, colours, 0, 256);
        canvas = surfaceOf(inputs.background, canvasWidth, canvasHeight, palette);
        opaque = surfaceOf(inputs.sprite, spriteSize, spriteSize, palette);
        keyed = surfaceOf(inputs.sprite, spriteSize, spriteSize, palette);
        SDL_SetColorKey(keyed, SDL_TRUE, 0);
        packed = surfaceOf(inputs.sprite, spriteSize, spriteSize, palette);
        SDL_SetColorKey(packed, SDL_TRUE, 0);
        SDL_SetSurfaceRLE(packed, 1);
        // The renderer writes into the canvas surface itself, so drawnChecksum sees its lines just
        // as it sees blits. It may be null, in which case addSdlRows leaves out the Lines row.
        renderer = SDL_CreateSoftwareRenderer(canvas);
        if (renderer != nullptr) {
            const Rgb& c = inputs.palette[lineColour];
            SDL_SetRenderDrawColor(renderer, c.red, c.green, c.blue, 255);
        }
    }

    // Restoring the background first makes the checksum independent of the timed runs before it,
    // which pile their output onto the same canvas.
    uint64_t drawnChecksum(const std::function<void()>& draw) {
        auto* bytes = static_cast<uint8_t*>(canvas->pixels);
        for (int y = 0; y < canvasHeight; ++y) {
            std::memcpy(bytes + y * canvas->pitch, &in->background[static_cast<size_t>(y) * canvasWidth], canvasWidth);
        }
        draw();
        return surfaceChecksum(canvas);
    }
};

// The stream reads the vector's memory in place, so the file must stay alive during the call. The
// caller owns the returned surface and must free it. A failed decode ends the program, so callers
// never see null.
SDL_Surface* decode(const std::vector<uint8_t>& file, bool pcx) {
    SDL_RWops* rw = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
    // The 0 tells SDL_LoadBMP_RW to leave the stream open, so the one SDL_RWclose below serves
    // both formats.
    SDL_Surface* s = pcx ? IMG_LoadPCX_RW(rw) : SDL_LoadBMP_RW(rw, 0);
    SDL_RWclose(rw);
    if (s == nullptr) {
        std::fprintf(stderr, "bench_peers: SDL could not decode an input: %s\n", SDL_GetError());
        std::exit(1);
    }
    return s;
}

}  // namespace

void addSdlRows(const Inputs& in, std::vector<Row>& rows) {
    if (SDL_Init(0) != 0) {
        std::fprintf(stderr, "bench_peers: SDL did not start; its rows are left out\n");
        return;
    }
    auto s = std::make_shared<State>(in);
    // Copies op into both closures, so what is timed and what is checked are the same operation.
    // The reference to rows is used only while this function runs, whereas the stored closures
    // keep the State alive through their copies of s.
    auto draw = [&rows, s](Workload w, std::function<void()> op) {
        rows.push_back(Row{w, "SDL2", Role::Peer, op, [s, op] { return s->drawnChecksum(op); }});
    };
    SDL_Surface* c = s->canvas;
    draw(Workload::Clear, [c] { SDL_FillRect(c, nullptr, drawColour); });
    draw(Workload::Rects, [c] {
        SDL_Rect r{rectLeft, rectTop, rectSize, rectSize};
        SDL_FillRect(c, &r, drawColour);
    });
    draw(Workload::Opaque, [c, s] {
        // SDL takes the size of a plain blit from the source, so the zero width and height are
        // ignored. It also writes the clipped rectangle back into r, which is why each run makes a
        // new one.
        SDL_Rect r{spriteX, spriteY, 0, 0};
        SDL_BlitSurface(s->opaque, nullptr, c, &r);
    });
    draw(Workload::Transparent, [c, s] {
        SDL_Rect r{spriteX, spriteY, 0, 0};
        SDL_BlitSurface(s->keyed, nullptr, c, &r);
    });
    draw(Workload::Packed, [c, s] {
        SDL_Rect r{spriteX, spriteY, 0, 0};
        SDL_BlitSurface(s->packed, nullptr, c, &r);
    });
    draw(Workload::Edge, [c, s] {
        // edgeX is -64 / 2 = -32, so SDL clips away the left 32 columns and draws the other 32 by
        // 64 pixels from x = 0.
        SDL_Rect r{edgeX, spriteY, 0, 0};
        SDL_BlitSurface(s->keyed, nullptr, c, &r);
    });
    // SDL scales 8-bit surfaces with a colour key only where it has a blitter
    // for it; without one the blit fails and the row would time nothing.
    SDL_Rect scaled{scaledX, scaledY, scaledSize, scaledSize};
    // This trial also draws on the canvas, but the checksums are not affected because
    // drawnChecksum restores the background first.
    if (SDL_BlitScaled(s->keyed, nullptr, c, &scaled) == 0) {
        draw(Workload::Scaled, [c, s] {
            SDL_Rect r{scaledX, scaledY, scaledSize, scaledSize};
            SDL_BlitScaled(s->keyed, nullptr, c, &r);
        });
    } else {
        std::fprintf(stderr, "bench_peers: SDL cannot scale the keyed 8-bit sprite: %s\n", SDL_GetError());
    }
    if (s->renderer != nullptr) {
        draw(Workload::Lines, [s, &in] {
            for (const LineSegment& l : in.lines) SDL_RenderDrawLine(s->renderer, l.x1, l.y1, l.x2, l.y2);
            // SDL may queue render commands; flushing puts the actual drawing inside the timed
            // operation and before the checksum reads the pixels.
            SDL_RenderFlush(s->renderer);
        });
    }

    auto decodeRow = [&rows](Workload w, const std::vector<uint8_t>& file, bool pcx) {
        // The captured reference is bound to the vector inside Inputs, not to this lambda's
        // parameter, so it stays valid after decodeRow returns. The timed run includes freeing the
        // surface, which keeps memory from growing over many runs.
        rows.push_back(Row{w, "SDL2", Role::Peer, [&file, pcx] { SDL_FreeSurface(decode(file, pcx)); },
                           [&file, pcx] {
                               SDL_Surface* d = decode(file, pcx);
                               const uint64_t h = surfaceChecksum(d);
                               SDL_FreeSurface(d);
                               return h;
                           }});
    };
    decodeRow(Workload::DecodePcx, in.pcxFile, true);
    decodeRow(Workload::DecodeBmp8, in.bmp8File, false);
    decodeRow(Workload::DecodeBmp24, in.bmp24File, false);
    decodeRow(Workload::DecodeRle8, in.rle8File, false);
    decodeRow(Workload::DecodeBmp32, in.bmp32File, false);

    auto decodeGif = [](const std::vector<uint8_t>& file) {
        SDL_RWops* rw = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
        SDL_Surface* d = IMG_LoadGIF_RW(rw);
        SDL_RWclose(rw);
        if (d == nullptr) {
            std::fprintf(stderr, "bench_peers: SDL_image could not decode the GIF: %s\n", SDL_GetError());
            std::exit(1);
        }
        return d;
    };
    rows.push_back(Row{Workload::DecodeGif, "SDL2_image", Role::Peer,
                       [&in, decodeGif] { SDL_FreeSurface(decodeGif(in.gifFile)); },
                       [&in, decodeGif] {
                           SDL_Surface* d = decodeGif(in.gifFile);
                           const uint64_t h = surfaceChecksum(d);
                           SDL_FreeSurface(d);
                           return h;
                       }});
}

}  // namespace peers
