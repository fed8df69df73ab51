// palette8 frames: every frame of an animation as a numbered PNG, and its palette.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "graphics/anim/animation_file.h"
#include "graphics/imagefiles/image_file.h"
#include "programs/cli/arguments.h"
#include "programs/cli/cli.h"
#include "programs/cli/pictures.h"
#include "programs/cli/progress.h"

namespace palette8_cli {

namespace {

using graphics::ErrorCode;
using graphics::Palette;
using graphics::PixelFormat;
using graphics::RasterInfo;

// Plays each animation through a codec and saves every frame as a PNG, followed by a 16 x 16
// picture of its palette. A first pass opens the files just to total their frames for the progress
// bar; a second pass does the writing, one file at a time. For FLIC files a running picture is
// kept and each frame is laid over it, so frames have to be read in order from the first. Pictures
// borrow the codec's palette, which means that the codec must outlive them. A failure ends the
// file it occurs in, and the command goes on to the next.
constexpr const char* help =
    "Usage: palette8 frames ANIM... -o DIR\n"
    "Writes every frame of an FLI, FLC, CEL, ASA or GIF animation into DIR (made\n"
    "when missing) as NAME-0000.png, NAME-0001.png, ..., and the animation's colours as\n"
    "NAME-palette.png, a 16 x 16 picture whose pixel n is colour n.\n"
    "FLIC frames are written as they play: each one drawn over the frames before it.\n"
    "\n"
    "  -o, --output DIR  the folder to write into (required)\n"
    "  --help            this text\n";

// Decides whether frames are laid over each other. It goes by the extension alone, which
// extensionOf gives in capitals.
bool isFlic(const std::string& name) {
    const std::string ext = extensionOf(name);
    return ext == "FLI" || ext == "FLC" || ext == "CEL";
}

// Names the file and the reason; false so that callers can return it.
bool failed(Console& console, Progress& progress, const std::string& name, ErrorCode code) {
    // The progress display must go first, since the message is written to the same stream.
    progress.clear();
    reportFileError(console.err, name, code);
    return false;
}

// Builds the palette picture by giving the 256 pixels the values 0 to 255 in reading order, so the
// pixel at column 3 of row 2 has index 2 * 16 + 3 = 35. The straight fill relies on rows of
// exactly 16 bytes with no padding between them.
bool savePalette(const std::string& name, const Palette* colours, Console& console, Progress& progress) {
    RasterInfo swatch(nullptr, PixelFormat::Indexed8, 0, 16, 16);
    if (swatch.pixels == nullptr) return failed(console, progress, name, ErrorCode::OutOfMemory);
    for (int i = 0; i < 256; ++i) swatch.pixels[i] = static_cast<uint8_t>(i);
    Palette black;
    // An animation without a palette still gets its picture, drawn with a default-built Palette.
    // The swatch only borrows either one, and both outlast the save.
    swatch.palette = colours != nullptr ? const_cast<Palette*>(colours) : &black;
    const ErrorCode saved = graphics::saveImageFile(name.c_str(), swatch);
    // Freed before the result is looked at, so that success and failure both release the pixels.
    RasterInfo::freePixels(swatch.pixels);
    return saved == ErrorCode::Ok || failed(console, progress, name, saved);
}

bool writeFrames(const std::string& anim, const std::string& folder, Console& console, Progress& progress) {
    ErrorCode result = ErrorCode::Ok;
    std::unique_ptr<graphics::AnimCodec> codec(graphics::openAnimation(anim.c_str(), true, result));
    if (codec == nullptr) return failed(console, progress, anim, result);
    const std::string prefix = inFolder(folder, stemOf(anim) + "-");
    // Numbers start at 0, so 10000 frames end at 9999 and fit four digits. With 10001 frames the
    // last is 10000, and all names get five digits so that they still sort in order.
    const int digits = codec->frameCount > 10000 ? 5 : 4;

    // FLIC frames are overlays: what a frame leaves at 0 shows the picture so far.
    std::vector<uint8_t> played;
    // For other formats the buffer stays empty, and the loop below uses that emptiness as its sign
    // not to overlay.
    if (isFlic(anim)) played.assign(static_cast<size_t>(codec->width) * static_cast<size_t>(codec->height), 0);

    bool ok = true;
    for (int i = 0; i < codec->frameCount && ok; ++i) {
        RasterInfo frame;
        result = codec->readFrame(frame, nullptr);
        if (result != ErrorCode::Ok) return failed(console, progress, anim, result);
        OwnedPicture picture;
        // Only an 8-bit frame that covers the whole canvas can be laid over the buffer, because
        // the loops index both with the frame's own width and height. Other frames are copied as
        // they are.
        if (!played.empty() && frame.format == PixelFormat::Indexed8 && frame.width == codec->width &&
            frame.height == codec->height) {
            for (int y = 0; y < frame.height; ++y) {
                const uint8_t* source = frame.pixels + static_cast<ptrdiff_t>(y) * frame.pitch;
                uint8_t* target = played.data() + static_cast<size_t>(y) * static_cast<size_t>(frame.width);
                for (int x = 0; x < frame.width; ++x) {
                    // Where the buffer holds 5, a source pixel of 0 leaves the 5 and a source
                    // pixel of 9 replaces it.
                    if (source[x] != 0) target[x] = source[x];
                }
            }
            picture.raster = RasterInfo(nullptr, PixelFormat::Indexed8, 0, frame.width, frame.height);
            // The buffer is copied, not handed over, because the next frame is drawn over it. The
            // single copy needs rows that lie back to back in the new picture.
            if (picture.raster.pixels != nullptr) std::memcpy(picture.raster.pixels, played.data(), played.size());
            result = picture.raster.pixels != nullptr ? ErrorCode::Ok : ErrorCode::OutOfMemory;
        } else {
            // Packed frames come out as plain Indexed8, so the palette step below applies to them
            // as well.
            result = unpackedCopy(frame, picture);
        }
        // Both branches have made their own copy of the pixels by now, so the frame's can go
        // before the result is tested.
        RasterInfo::freePixels(frame.pixels);
        if (result != ErrorCode::Ok) return failed(console, progress, anim, result);
        picture.raster.transparent = 0;
        if (picture.raster.format == PixelFormat::Indexed8) {
            // A FLIC's colours come with its first frame, so the codec's are taken as they stand.
            picture.raster.palette = codec->palette;
            // The codec keeps its palette for the frames to come. Were the picture to own it, it
            // would be released at the end of this pass.
            picture.ownsPalette = false;
        }
        const std::string out = prefix + numbered(i, digits) + ".png";
        result = graphics::saveImageFile(out.c_str(), picture.raster);
        // A failed write does not return at once: the frame is still counted as progress, then the
        // loop condition ends the work.
        if (result != ErrorCode::Ok) ok = failed(console, progress, out, result);
        progress.advance(anim);
    }
    // The palette picture comes last because a FLIC has colours only once its first frame is read.
    // It is left out when a frame could not be saved.
    return ok && savePalette(prefix + "palette.png", codec->palette, console, progress);
}

}  // namespace

int runFrames(const std::vector<std::string>& words, Console& console) {
    Arguments args = parseArguments(words, {{"-o", true}});
    if (!args.error.empty()) return usageError(console, "frames", args.error);
    if (args.has("--help")) {
        console.out << help;
        return Success;
    }
    if (args.names.empty()) return usageError(console, "frames", "no animation given");
    if (!args.has("-o") || args.value("-o").empty())
        return usageError(console, "frames", "no output folder given (-o)");
    const std::string folder = args.value("-o");
    if (!prepareFolder(console.err, folder)) return InputFailed;

    // The bar counts frames; a first pass over the headers finds how many.
    int total = 0;
    // A file that does not open adds nothing to the total. Its error is dropped here because the
    // second pass meets the same file again and reports it.
    for (const std::string& anim : args.names) {
        ErrorCode ignored = ErrorCode::Ok;
        std::unique_ptr<graphics::AnimCodec> codec(graphics::openAnimation(anim.c_str(), true, ignored));
        if (codec != nullptr) total += codec->frameCount;
    }
    int exitCode = Success;
    Progress progress(console.err, console.terminal, total, console.progressDelay);
    for (const std::string& anim : args.names) {
        progress.working(anim);
        // A GIF file is a picture too: its first frame.
        if (fileKindOf(anim) != FileKind::Animation && extensionOf(anim) != "GIF") {
            progress.clear();
            reportFileError(console.err, anim, isFolder(anim) ? "a folder, not an animation" : "not an animation");
            exitCode = InputFailed;
            continue;
        }
        if (!writeFrames(anim, folder, console, progress)) exitCode = InputFailed;
    }
    return exitCode;
}

}  // namespace palette8_cli
