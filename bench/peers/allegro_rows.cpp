// Allegro 4's rows: the same workloads on 8-bit memory bitmaps, with no
// graphics driver (SYSTEM_NONE). Files are read and written through a
// packfile over memory.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <allegro.h>

#include "bench/peers/peers.h"

namespace peers {
namespace {

// A packfile over a byte vector: reads from a fixed image, writes append.
struct MemoryFile {
    // Borrowed, not owned: a reading packfile sets source, a writing one sets sink, and the vector
    // must outlive the packfile.
    const std::vector<uint8_t>* source = nullptr;
    std::vector<uint8_t>* sink = nullptr;
    // Next byte to read. It never passes the source's size, which the subtraction in memoryRead
    // relies on; writes don't use it.
    size_t position = 0;
};

int memoryClose(void*) { return 0; }
int memoryGetc(void* user) {
    auto* m = static_cast<MemoryFile*>(user);
    if (m->position >= m->source->size()) return EOF;
    return (*m->source)[m->position++];
}
// Steps back over the last byte instead of storing c, as the source is const. The next read
// therefore returns the source's own byte, whatever c was.
int memoryUngetc(int c, void* user) {
    auto* m = static_cast<MemoryFile*>(user);
    if (m->position == 0) return EOF;
    --m->position;
    return c;
}
long memoryRead(void* p, long n, void* user) {
    auto* m = static_cast<MemoryFile*>(user);
    // A request past the end is cut to what is left, and the smaller return value tells the caller
    // so.
    const size_t take = std::min(static_cast<size_t>(n), m->source->size() - m->position);
    std::memcpy(p, m->source->data() + m->position, take);
    m->position += take;
    return static_cast<long>(take);
}
int memoryPutc(int c, void* user) {
    static_cast<MemoryFile*>(user)->sink->push_back(static_cast<uint8_t>(c));
    return c;
}
long memoryWrite(const void* p, long n, void* user) {
    const auto* b = static_cast<const uint8_t*>(p);
    static_cast<MemoryFile*>(user)->sink->insert(static_cast<MemoryFile*>(user)->sink->end(), b, b + n);
    return n;
}
// Moves forward only, relative to the current position. Landing exactly on the end is allowed; a
// refused seek leaves the position as it was.
int memorySeek(void* user, int offset) {
    auto* m = static_cast<MemoryFile*>(user);
    if (offset < 0 || m->position + static_cast<size_t>(offset) > m->source->size()) return -1;
    m->position += static_cast<size_t>(offset);
    return 0;
}
int memoryEof(void* user) {
    auto* m = static_cast<MemoryFile*>(user);
    // True as soon as the last byte has been read, before any read fails. The null test covers
    // packfiles opened for writing, which have no source.
    return m->source != nullptr && m->position >= m->source->size();
}
int memoryError(void*) { return 0; }

// The initialisers are matched by position, so they must keep the order of Allegro's
// PACKFILE_VTABLE fields.
const PACKFILE_VTABLE memoryTable = {memoryClose, memoryGetc, memoryUngetc, memoryRead, memoryPutc,
                                     memoryWrite, memorySeek, memoryEof,    memoryError};

// Copies tightly packed rows, so pixels must hold at least w * h bytes. The depth is given
// explicitly and doesn't depend on Allegro's current colour depth. The caller owns the bitmap.
BITMAP* bitmapOf(const std::vector<uint8_t>& pixels, int w, int h) {
    BITMAP* b = create_bitmap_ex(8, w, h);
    for (int y = 0; y < h; ++y) std::memcpy(b->line[y], &pixels[static_cast<size_t>(y) * w], static_cast<size_t>(w));
    return b;
}

// Chains one hash through the rows from top to bottom. An 8-bit bitmap is hashed by its indices,
// without its palette; a deeper one is hashed as red, green, blue, so the channel order Allegro
// uses in memory doesn't affect the result.
uint64_t bitmapChecksum(BITMAP* b) {
    uint64_t h = hashBytes(nullptr, 0);
    const int depth = bitmap_color_depth(b);
    for (int y = 0; y < b->h; ++y) {
        if (depth == 8) {
            h = hashBytes(b->line[y], static_cast<size_t>(b->w), h);
            continue;
        }
        for (int x = 0; x < b->w; ++x) {
            const int c = getpixel(b, x, y);
            const uint8_t rgb[3] = {static_cast<uint8_t>(getr_depth(depth, c)),
                                    static_cast<uint8_t>(getg_depth(depth, c)),
                                    static_cast<uint8_t>(getb_depth(depth, c))};
            h = hashBytes(rgb, 3, h);
        }
    }
    return h;
}

// What the Allegro rows draw on and from, built once and shared by their closures. It keeps only a
// pointer to the inputs, which must therefore outlive it.
struct State {
    const Inputs* in;
    BITMAP* canvas;
    BITMAP* sprite;
    BITMAP* texture;
    RLE_SPRITE* packed;
    COLOR_MAP blendMap;
    COLOR_MAP remapMap;
    PALETTE palette;
    BITMAP* picture;
    std::vector<uint8_t> encoded;

    explicit State(const Inputs& inputs) : in(&inputs) {
        canvas = bitmapOf(inputs.background, canvasWidth, canvasHeight);
        sprite = bitmapOf(inputs.sprite, spriteSize, spriteSize);
        texture = bitmapOf(inputs.texture, textureSize, textureSize);
        picture = bitmapOf(inputs.picture8, canvasWidth, canvasHeight);
        // Packed from the finished sprite bitmap, so it has to come after sprite is filled.
        packed = get_rle_sprite(sprite);
        for (int s = 0; s < 256; ++s) {
            std::memcpy(blendMap.data[s], &inputs.blendTable[static_cast<size_t>(s) * 256], 256);
            // Every level gets the same table, so the level passed to draw_lit_sprite doesn't
            // change the colours.
            std::memcpy(remapMap.data[s], inputs.remapTable.data(), 256);
        }
        // Allegro's 8-bit translucent sprite has no mask colour: it looks up
        // map[source][target] for zeros too. An identity row 0 makes its
        // output that of a transparent draw.
        for (int t = 0; t < 256; ++t) blendMap.data[0][t] = static_cast<unsigned char>(t);
        // Allegro palettes hold 6 bits a channel.
        for (int i = 0; i < 256; ++i) {
            palette[i].r = inputs.palette[i].red >> 2;
            palette[i].g = inputs.palette[i].green >> 2;
            palette[i].b = inputs.palette[i].blue >> 2;
        }
    }

    // Restores the background before drawing, so the checksum shows this one draw and nothing left
    // by earlier runs on the shared canvas.
    uint64_t drawnChecksum(const std::function<void()>& draw) {
        for (int y = 0; y < canvasHeight; ++y) {
            std::memcpy(canvas->line[y], &in->background[static_cast<size_t>(y) * canvasWidth], canvasWidth);
        }
        draw();
        return bitmapChecksum(canvas);
    }
};

// Decodes a file held in memory and passes the bitmap to the caller, who must destroy it. The
// palette is read but discarded. A failed decode ends the whole program, so callers never see
// null.
BITMAP* decode(const std::vector<uint8_t>& file, bool pcx) {
    MemoryFile m{&file, nullptr, 0};
    PACKFILE* f = pack_fopen_vtable(&memoryTable, &m);
    RGB palette[256];
    BITMAP* b = pcx ? load_pcx_pf(f, palette) : load_bmp_pf(f, palette);
    pack_fclose(f);
    if (b == nullptr) {
        std::fprintf(stderr, "bench_peers: Allegro could not decode an input\n");
        std::exit(1);
    }
    return b;
}

}  // namespace

// Starts Allegro, builds the shared State and appends a row per workload. Each row carries the
// operation itself and a second closure that computes a checksum of its result. Some closures
// refer straight into in, so in must outlive rows.
void addAllegroRows(const Inputs& in, std::vector<Row>& rows) {
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
        std::fprintf(stderr, "bench_peers: Allegro did not start; its rows are left out\n");
        return;
    }
    // Keeps loaded pictures at their file's depth; otherwise the loaders may convert them, and
    // bitmapChecksum would hash colours where it should hash indices, or the reverse.
    set_color_conversion(COLORCONV_NONE);
    auto s = std::make_shared<State>(in);
    auto draw = [&rows, s](Workload w, std::function<void()> op) {
        // The plain op draws over whatever the canvas holds; only the checksum closure pays for
        // restoring the background. Holding s there keeps the bitmaps alive for closures that
        // captured just c.
        rows.push_back(Row{w, "Allegro 4", Role::Peer, op, [s, op] { return s->drawnChecksum(op); }});
    };
    BITMAP* c = s->canvas;
    draw(Workload::Clear, [c] { clear_to_color(c, drawColour); });
    // Both corners belong to the rectangle, hence the - 1: a size of 10 from 5 covers 5 to 14.
    draw(Workload::Rects,
         [c] { rectfill(c, rectLeft, rectTop, rectLeft + rectSize - 1, rectTop + rectSize - 1, drawColour); });
    draw(Workload::Opaque, [c, s] { blit(s->sprite, c, 0, 0, spriteX, spriteY, spriteSize, spriteSize); });
    draw(Workload::Transparent, [c, s] { draw_sprite(c, s->sprite, spriteX, spriteY); });
    draw(Workload::Packed, [c, s] { draw_rle_sprite(c, s->packed, spriteX, spriteY); });
    draw(Workload::Edge, [c, s] { draw_sprite(c, s->sprite, edgeX, spriteY); });
    draw(Workload::Scaled, [c, s] { stretch_sprite(c, s->sprite, scaledX, scaledY, scaledSize, scaledSize); });
    draw(Workload::Blend, [c, s] {
        // color_map is a global of Allegro's, and blending and remapping need different tables, so
        // each operation sets its own just before drawing.
        color_map = &s->blendMap;
        draw_trans_sprite(c, s->sprite, spriteX, spriteY);
    });
    draw(Workload::Remap, [c, s] {
        color_map = &s->remapMap;
        draw_lit_sprite(c, s->sprite, spriteX, spriteY, 1);
    });
    // Vertices are 16.16 fixed point, which itofix makes from whole numbers. All four share one
    // depth, and c matters only to polygon types that use a vertex colour.
    auto quad = [s](int type) {
        V3D v[4];
        for (int i = 0; i < 4; ++i) {
            v[i].x = itofix(s->in->quad[i].x);
            v[i].y = itofix(s->in->quad[i].y);
            v[i].z = itofix(1);
            v[i].u = itofix(s->in->quad[i].u);
            v[i].v = itofix(s->in->quad[i].v);
            v[i].c = drawColour;
        }
        quad3d(s->canvas, type, s->texture, &v[0], &v[1], &v[2], &v[3]);
    };
    draw(Workload::TexturedQuad, [quad] { quad(POLYTYPE_ATEX); });
    draw(Workload::FlatQuad, [c, s] {
        int points[8];
        for (int i = 0; i < 4; ++i) {
            points[2 * i] = s->in->quad[i].x;
            points[2 * i + 1] = s->in->quad[i].y;
        }
        polygon(c, 4, points, drawColour);
    });
    draw(Workload::Lines, [c, &in] {
        for (const LineSegment& l : in.lines) line(c, l.x1, l.y1, l.x2, l.y2, lineColour);
    });

    // The timed closure includes freeing the bitmap; the checksum closure hashes it first and then
    // frees it. Both refer to the file bytes without copying them.
    auto decodeRow = [&rows](Workload w, const std::vector<uint8_t>& file, bool pcx) {
        rows.push_back(Row{w, "Allegro 4", Role::Peer, [&file, pcx] { destroy_bitmap(decode(file, pcx)); },
                           [&file, pcx] {
                               BITMAP* b = decode(file, pcx);
                               const uint64_t h = bitmapChecksum(b);
                               destroy_bitmap(b);
                               return h;
                           }});
    };
    decodeRow(Workload::DecodePcx, in.pcxFile, true);
    decodeRow(Workload::DecodeBmp8, in.bmp8File, false);
    decodeRow(Workload::DecodeBmp24, in.bmp24File, false);
    decodeRow(Workload::DecodeRle8, in.rle8File, false);

    auto encode = [s] {
        // Clearing keeps the capacity, so repeated encodes reuse the same storage and the output
        // never accumulates.
        s->encoded.clear();
        MemoryFile m{nullptr, &s->encoded, 0};
        PACKFILE* f = pack_fopen_vtable(&memoryTable, &m);
        save_pcx_pf(f, s->picture, s->palette);
        pack_fclose(f);
    };
    // Run-length coding takes at most two bytes a pixel, with slack for header and palette, so
    // growing the vector doesn't enter the measured time.
    s->encoded.reserve(in.picture8.size() * 2 + 4096);
    rows.push_back(Row{Workload::EncodePcx, "Allegro 4", Role::Peer, encode, [s, encode] {
                           encode();
                           // Hashes the encoded file itself, not its pixels: two encoders that
                           // split runs differently give different values for the same picture.
                           return hashBytes(s->encoded.data(), s->encoded.size());
                       }});
}

}  // namespace peers
