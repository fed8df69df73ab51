// palette8's rows: each workload through the library's public drawing and
// file calls on a Canvas8 over a 640x480 Indexed8 raster. Decodes read the
// file bytes from memory with loadImageMemory.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "bench/peers/peers.h"
#include "graphics/canvas/canvas8.h"
#include "graphics/canvas/polygon.h"
#include "graphics/colour/colour_remap.h"
#include "graphics/core/palette.h"
#include "graphics/imagefiles/codec_table.h"
#include "graphics/imagefiles/file_extension.h"
#include "graphics/imagefiles/image_file.h"

namespace peers {
namespace {

using namespace graphics;

// One shared state for every palette8 row; rows run one at a time.
struct State {
    // The canvas pixels. info points at this storage and the canvas is built on info, so the
    // vector must keep its size.
    std::vector<uint8_t> bytes;
    RasterInfo info;
    std::unique_ptr<Canvas8> canvas;
    // These vectors own the pixels that the RasterInfos below only point to.
    std::vector<uint8_t> sprite;
    std::vector<uint8_t> packed;
    std::vector<uint8_t> texturePixels;
    RasterInfo opaque, transparent, packedImage, texture;
    std::vector<uint8_t> remap;
    ColorRemapSet blend;
    Palette palette;
    ScreenPoint corners[4];
    TexCoord texCoords[4];
    Polygon flat, textured;
    RasterInfo picture;
    std::vector<uint8_t> encoded;
    const Inputs* in = nullptr;

    // Several members point at others: the rasters at the vectors, the polygons at corners,
    // texCoords and texture, the picture at palette. The object must therefore stay where it was
    // built. The inputs are borrowed and must outlive it.
    explicit State(const Inputs& inputs) : in(&inputs) {
        bytes = inputs.background;
        info = RasterInfo(bytes.data(), PixelFormat::Indexed8, 0, canvasWidth, canvasHeight);
        canvas = std::make_unique<Canvas8>(info);
        sprite = inputs.sprite;
        packed = inputs.packedSprite;
        texturePixels = inputs.texture;
        opaque = RasterInfo(sprite.data(), PixelFormat::Indexed8, 0, spriteSize, spriteSize);
        // The same sprite pixels as opaque; only the transparency argument differs, so the two
        // draws differ in nothing but the handling of zeros.
        transparent = RasterInfo(sprite.data(), PixelFormat::Indexed8, 1, spriteSize, spriteSize);
        packedImage = RasterInfo(PixelFormat::RunPacked8, spriteSize, spriteSize);
        packedImage.pixels = packed.data();
        packedImage.transparent = 1;
        // Packed data has no fixed row length, so the raster carries the byte length of the
        // stream.
        packedImage.size = static_cast<int32_t>(packed.size());
        texture = RasterInfo(texturePixels.data(), PixelFormat::Indexed8, 0, textureSize, textureSize);
        remap = inputs.remapTable;
        for (int s = 0; s < 256; ++s) {
            // Each source value gets a table of its own before its pointer is used. Table s is row
            // s of the shared blend table, indexed by the target pixel.
            blend.ensureOwnTable(s);
            std::memcpy(blend.ownTable(s), &inputs.blendTable[static_cast<size_t>(s) * 256], 256);
        }
        ColourTriple colours[256];
        for (int i = 0; i < 256; ++i) {
            colours[i] = ColourTriple{inputs.palette[i].blue, inputs.palette[i].green, inputs.palette[i].red};
        }
        palette.setColours(colours, 0, 256);
        for (int i = 0; i < 4; ++i) {
            corners[i] = ScreenPoint{inputs.quad[i].x * fixedOne, inputs.quad[i].y * fixedOne};
            // Texture coordinates run to 256 across the texture whatever its size: with 64 texels,
            // u = 64 becomes 64 * 256 / 64 = 256. Multiplying first keeps the integer division
            // from losing fractions.
            texCoords[i] = TexCoord{inputs.quad[i].u * 256 / textureSize, inputs.quad[i].v * 256 / textureSize};
        }
        // Both polygons use the same four vertices in the same order, so the flat and textured
        // fills cover the same quad.
        for (Polygon* p : {&flat, &textured}) {
            p->cornerCount = 4;
            p->vertices = corners;
            for (int i = 0; i < 4; ++i) p->corners[i] = static_cast<uint8_t>(i);
        }
        flat.color = drawColour;
        textured.kind = 1;
        textured.texture = &texture;
        textured.texCoords = texCoords;
        // The cast is needed because RasterInfo takes a writable pointer. The pixels belong to the
        // shared inputs, and this raster serves only as the source for the PCX writer.
        picture = RasterInfo(const_cast<uint8_t*>(inputs.picture8.data()), PixelFormat::Indexed8, 0, canvasWidth,
                             canvasHeight);
        picture.palette = &palette;
        // PCX needs at most two bytes a pixel, a count and a value, which for 640x480 is 614400.
        // The extra 4096 leave room for the header and the palette at the end.
        encoded.resize(inputs.picture8.size() * 2 + 4096);
    }

    uint64_t drawnChecksum(const std::function<void()>& draw) {
        // Restores the background so that the hash depends on this draw alone. Both vectors have
        // the same size, so the assignment reuses the storage and the canvas's pointer stays
        // valid.
        bytes = in->background;
        draw();
        return hashBytes(bytes.data(), bytes.size());
    }
};

// Decodes file from memory; the caller frees the picture.
RasterInfo decode(uint32_t extension, const std::vector<uint8_t>& file) {
    // A failed decode ends the program, since timing it would give a meaninglessly fast row.
    RasterInfo picture;
    if (loadImageMemory(file.data(), file.size(), extension, picture) != ErrorCode::Ok) {
        std::fprintf(stderr, "bench_peers: palette8 could not decode an input\n");
        std::exit(1);
    }
    return picture;
}

void release(RasterInfo& picture) { releasePicture(picture); }

// Indices of an Indexed8 picture, or red, green, blue of a Bgr24 one, row by row.
uint64_t pictureChecksum(const RasterInfo& p) {
    // Starts from the hash of no bytes and feeds each row into the result so far. Going row by row
    // leaves out any padding between the width and the pitch.
    uint64_t h = hashBytes(nullptr, 0);
    for (int y = 0; y < p.height; ++y) {
        const uint8_t* row = p.pixels + static_cast<ptrdiff_t>(y) * p.pitch;
        if (p.format == PixelFormat::Indexed8) {
            h = hashBytes(row, static_cast<size_t>(p.width), h);
        } else {
            for (int x = 0; x < p.width; ++x) {
                // Swaps the stored blue, green, red into red, green, blue. Any format other than
                // Indexed8 is read as three bytes a pixel.
                const uint8_t rgb[3] = {row[3 * x + 2], row[3 * x + 1], row[3 * x]};
                h = hashBytes(rgb, 3, h);
            }
        }
    }
    return h;
}

}  // namespace

// The rows share one State and keep references to in, which must outlive them.
void addPalette8Rows(const Inputs& in, std::vector<Row>& rows) {
    auto s = std::make_shared<State>(in);
    // The same operation serves for timing and for the checksum, but only the checksum restores
    // the background and hashes. Timed runs draw over whatever earlier runs left.
    auto draw = [&rows, s](Workload w, std::function<void()> op) {
        rows.push_back(Row{w, "palette8", Role::Palette8, op, [s, op] { return s->drawnChecksum(op); }});
    };
    // Some operations capture only this reference. They stay valid because the checksum closure in
    // the same row holds the shared State.
    Canvas8& c = *s->canvas;
    draw(Workload::Clear, [&c] {
        // The colour is state of the shared canvas and the line row sets another one, so each
        // operation sets its own.
        c.setColorIndex(drawColour);
        c.fillRect(Rect{0, 0, canvasWidth, canvasHeight});
    });
    draw(Workload::Rects, [&c] {
        c.setColorIndex(drawColour);
        // The right and bottom edges are exclusive: left plus 100 gives a rectangle 100 pixels
        // wide.
        c.fillRect(Rect{rectLeft, rectTop, rectLeft + rectSize, rectTop + rectSize});
    });
    draw(Workload::Opaque, [&c, s] { c.drawImage(s->opaque, spriteX, spriteY); });
    draw(Workload::Transparent, [&c, s] { c.drawImage(s->transparent, spriteX, spriteY); });
    draw(Workload::Packed, [&c, s] { c.drawImage(s->packedImage, spriteX, spriteY); });
    draw(Workload::Edge, [&c, s] { c.drawImageClipped(s->transparent, edgeX, spriteY); });
    draw(Workload::Scaled, [&c, s] {
        c.drawImageScaled(s->transparent, Rect{scaledX, scaledY, scaledX + scaledSize, scaledY + scaledSize});
    });
    draw(Workload::Blend, [&c, s] { c.drawImageBlended(s->transparent, spriteX, spriteY, s->blend); });
    draw(Workload::Remap, [&c, s] { c.drawImageRemapped(s->transparent, spriteX, spriteY, s->remap.data()); });
    draw(Workload::TexturedQuad, [&c, s] { c.fillTexturedPolygon(s->textured); });
    draw(Workload::FlatQuad, [&c, s] { c.fillPolygon(s->flat); });
    draw(Workload::Lines, [&c, &in] {
        c.setColorIndex(lineColour);
        for (const LineSegment& l : in.lines) {
            c.lineClipped(l.x1 * fixedOne, l.y1 * fixedOne, l.x2 * fixedOne, l.y2 * fixedOne);
        }
    });

    // The closures keep a reference to file, so it must be a member of the inputs and not a
    // temporary. Freeing the picture is part of the timed run, which keeps memory from growing
    // over thousands of decodes.
    auto decodeRow = [&rows](Workload w, uint32_t kind, const std::vector<uint8_t>& file) {
        rows.push_back(Row{w, "palette8", Role::Palette8,
                           [kind, &file] {
                               RasterInfo p = decode(kind, file);
                               release(p);
                           },
                           [kind, &file] {
                               RasterInfo p = decode(kind, file);
                               const uint64_t h = pictureChecksum(p);
                               release(p);
                               return h;
                           }});
    };
    decodeRow(Workload::DecodePcx, extensionCode("PCX"), in.pcxFile);
    decodeRow(Workload::DecodeBmp8, extensionCode("BMP"), in.bmp8File);
    // The BMP variants share one extension code, so the decoder has to tell them apart from the
    // file's own headers.
    decodeRow(Workload::DecodeBmp24, extensionCode("BMP"), in.bmp24File);
    decodeRow(Workload::DecodeRle8, extensionCode("BMP"), in.rle8File);
    decodeRow(Workload::DecodeBmp32, extensionCode("BMP"), in.bmp32File);
    decodeRow(Workload::DecodeGif, extensionCode("GIF"), in.gifFile);

    // Timed into a stdio stream over a buffer large enough for any coding of
    // the picture; the checksum is of the bytes of one whole file.
    rows.push_back(Row{Workload::EncodePcx, "palette8", Role::Palette8,
                       [s] {
                           // Each run overwrites the same buffer, which keeps the repeated growth
                           // of a memory stream out of the timing.
                           std::FILE* stream = fmemopen(s->encoded.data(), s->encoded.size(), "wb");
                           if (stream != nullptr) findPictureWriter(extensionCode("PCX"))->write(stream, s->picture);
                       },
                       [s] {
                           // A growing stream is used here because it reports the exact file
                           // length, which the fixed buffer does not.
                           char* data = nullptr;
                           size_t size = 0;
                           std::FILE* stream = open_memstream(&data, &size);
                           if (stream == nullptr ||
                               findPictureWriter(extensionCode("PCX"))->write(stream, s->picture) != ErrorCode::Ok) {
                               // A failed encode shows up as a checksum of sixteen zeros.
                               return uint64_t{0};
                           }
                           const uint64_t h = hashBytes(reinterpret_cast<uint8_t*>(data), size);
                           std::free(data);
                           return h;
                       }});
}

}  // namespace peers
