// palette8 info: what each picture or animation holds, as text or JSON.
#include <cstdio>
#include <iomanip>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/anim/animation_file.h"
#include "graphics/anim/flic_codec.h"
#include "graphics/anim/gif_anim_codec.h"
#include "graphics/core/failure_reason.h"
#include "programs/cli/arguments.h"
#include "programs/cli/cli.h"
#include "programs/cli/pictures.h"
#include "programs/cli/progress.h"
#include "programs/cli/stored_form.h"

namespace palette8_cli {

namespace {

using graphics::ErrorCode;
using graphics::PixelFormat;
using graphics::RasterInfo;

// Describes each named file, as text printed straight away or as one JSON array printed at the
// end. The kind, judged from the extension, sends a file to the picture or the animation
// describer, and a GIF goes the picture way. A picture is decoded so that its colours can be
// counted, while an animation has its frames skipped through one after another to gather their
// facts. Both describers build the two forms together and fill them in only after everything was
// read, so a failed file leaves no half description. Failures become JSON entries as well as
// messages on the error stream.
constexpr const char* help =
    "Usage: palette8 info [--json] FILE...\n"
    "Describes pictures (PCX, BMP, DIB, RLE, PNG, GIF, TGA, LBM) and animations (ASA,\n"
    "FLI, FLC, CEL).\n"
    "Pictures: format, size, pixel format, bits per pixel and compression as stored,\n"
    "palette, colours used. Animations: size, depth, frame count, speed, palette and\n"
    "each frame's size, format and hot spot.\n"
    "\n"
    "  --json   one JSON array on standard output, an object per file; a file that\n"
    "           failed has an \"error\" member (and its message on standard error too)\n"
    "  --help   this text\n";

// Gives the speed as a count and the units per second it is counted in, so that nothing is
// rounded. A FLIC carries its own unit, as in 5 of 70 per second. Codecs of neither tested type
// count in 1/256 s, and a negative time becomes 0, which speedText words as no speed given.
StoredSpeed storedSpeed(graphics::AnimCodec& codec, uint16_t firstGifDelay) {
    if (const auto* flic = dynamic_cast<const graphics::FlicCodec*>(&codec)) {
        return {flic->speed, static_cast<uint32_t>(flic->speedUnitsPerSecond)};
    }
    if (dynamic_cast<const graphics::GifAnimCodec*>(&codec) != nullptr) return {firstGifDelay, 100};
    return {codec.frameTime > 0 ? static_cast<uint32_t>(codec.frameTime) : 0u, 256};
}

std::string jsonString(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        // Where char is signed, the bytes of a UTF-8 letter are negative and would pass the test
        // for control characters. As unsigned values they are 0x80 or more and are copied through
        // unchanged.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (byte < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", byte);
            quoted += escape;
        } else {
            quoted += c;
        }
    }
    return quoted + '"';
}

// Distinct pixel values of the picture: indices for Indexed8, colours otherwise.
long coloursUsed(const RasterInfo& picture) {
    const int bytes = graphics::bytesPerPixel(picture.format);
    // One flag for each possible value: 256 for one byte, 32768 for two, and 16777216 for three.
    // vector<bool> is normally packed to a bit per flag, which keeps the largest table near 2 MB.
    std::vector<bool> seen(bytes == 1 ? 256 : bytes == 2 ? 32768 : 1u << 24, false);
    long count = 0;
    for (int y = 0; y < picture.height; ++y) {
        // Rows are found through the pitch, which may be larger than the width in bytes. The cast
        // widens the product before it is added to the pointer.
        const uint8_t* row = picture.pixels + static_cast<ptrdiff_t>(y) * picture.pitch;
        for (int x = 0; x < picture.width; ++x) {
            const uint8_t* p = row + x * bytes;
            uint32_t value = p[0];
            // The low byte comes first. Masking drops the top bit, so 0x801F and 0x001F count as
            // one colour, and the value stays inside the 32768 flags.
            if (bytes == 2) value = (p[0] | (p[1] << 8)) & 0x7FFF;
            if (bytes == 3) value = static_cast<uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16));
            if (!seen[value]) {
                seen[value] = true;
                ++count;
            }
        }
    }
    return count;
}

// What is kept of a frame after its codec has moved on. The defaulted comparison covers every
// member, so a field added here also decides where a run of like frames ends in the text.
struct FrameFacts {
    int16_t width, height, hotX, hotY;
    PixelFormat format;
    uint8_t transparent;
    bool operator==(const FrameFacts&) const = default;
};

// One file's description, written as text or JSON once it is complete.
struct Facts {
    std::string text;
    std::string json;
};

// Loads the whole picture, since the colours used can only be counted from pixels. On a load error
// it returns before touching facts.
ErrorCode describePictureFile(const std::string& name, Facts& facts) {
    OwnedPicture picture;
    const ErrorCode loaded = picture.load(name);
    if (loaded != ErrorCode::Ok) return loaded;
    const RasterInfo& r = picture.raster;
    const std::string ext = extensionOf(name);
    // Extensions that share a format are reported under one name: DIB and RLE as BMP, IFF as LBM.
    // The result needs no JSON escaping, because runInfo sends only names with known extensions
    // here.
    const std::string format = ext == "DIB" || ext == "RLE" ? "BMP" : ext == "IFF" ? "LBM" : ext;
    // The loaded raster shows the decoded form, so the stored depth, compression and interlacing
    // are taken from the file separately.
    const StoredForm stored = readStoredForm(name, extensionOf(name));
    const long used = coloursUsed(r);
    const bool palette = r.palette != nullptr;

    std::ostringstream text;
    text << name << ": " << format << " picture, " << r.width << " x " << r.height << ", "
         << graphics::pixelFormatName(r.format) << ", " << stored.bitsPerPixel << " bits per pixel stored, compression "
         << stored.compression << (stored.interlaced ? " (interlaced)" : "") << ", "
         << (palette ? "palette" : "no palette") << ", " << used << (used == 1 ? " colour used" : " colours used")
         << '\n';
    facts.text = text.str();

    std::ostringstream json;
    json << "{\"file\": " << jsonString(name) << ", \"kind\": \"picture\", \"format\": \"" << format
         << "\", \"width\": " << r.width << ", \"height\": " << r.height << ", \"pixelFormat\": \""
         << graphics::pixelFormatName(r.format) << "\", \"bitsPerPixel\": " << stored.bitsPerPixel
         << ", \"compression\": " << jsonString(stored.compression)
         << ", \"interlaced\": " << (stored.interlaced ? "true" : "false")
         << ", \"palette\": " << (palette ? "true" : "false") << ", \"coloursUsed\": " << used << '}';
    facts.json = json.str();
    return ErrorCode::Ok;
}

ErrorCode describeAnimationFile(const std::string& name, Facts& facts) {
    ErrorCode opened = ErrorCode::Ok;
    std::unique_ptr<graphics::AnimCodec> codec(graphics::openAnimation(name.c_str(), true, opened));
    if (codec == nullptr) return opened;
    // Everything said of a frame is in its headers: no pixel is decoded, so
    // the cost follows the file's bytes, not the pixels its frames claim.
    std::vector<FrameFacts> frames;
    uint16_t firstGifDelay = 0;
    for (int i = 0; i < codec->frameCount; ++i) {
        graphics::RasterImage frame;
        // The codec is stepped forward a frame at a time, so order matters. One unreadable frame
        // fails the whole file, and the frames already gathered are dropped.
        const ErrorCode read = codec->skipFrame(frame);
        if (read != ErrorCode::Ok) return read;
        if (const auto* gif = dynamic_cast<const graphics::GifAnimCodec*>(codec.get()); gif != nullptr && i == 0) {
            firstGifDelay = gif->lastDelay;
        }
        frames.push_back({frame.width, frame.height, frame.hotX, frame.hotY, frame.format, frame.transparent});
    }
    const std::string format = extensionOf(name);
    // Asked for after the loop because a FLIC's palette arrives with its first frame.
    const bool palette = codec->palette != nullptr;
    const StoredSpeed speed = storedSpeed(*codec, firstGifDelay);
    // Multiplying by 1000.0 makes this floating point: 5 units of 1/70 s give about 71.43 ms,
    // where whole numbers would give 71.
    const double msPerFrame = speed.count * 1000.0 / speed.unitsPerSecond;

    std::ostringstream text;
    text << name << ": " << format << " animation, " << codec->width << " x " << codec->height << ", "
         << codec->bitDepth << "-bit, " << frames.size() << (frames.size() == 1 ? " frame" : " frames") << ", ";
    text << speedText(speed) << ", " << (palette ? "palette" : "no palette") << '\n';
    // Runs of frames that look alike share a line.
    for (size_t first = 0; first < frames.size();) {
        // Each frame is compared with the first of its run. If frames 0 to 2 agree and 3 differs,
        // the lines read "frames 0-2" and "frame 3".
        size_t last = first;
        while (last + 1 < frames.size() && frames[last + 1] == frames[first]) ++last;
        const FrameFacts& f = frames[first];
        text << "  frame" << (last > first ? "s " : " ") << first;
        if (last > first) text << '-' << last;
        text << ": " << f.width << " x " << f.height << ' ' << graphics::pixelFormatName(f.format);
        // FLIC frames are overlays of the picture so far; only ASA frames carry these.
        if (format == "ASA") {
            text << ", hot spot " << f.hotX << ',' << f.hotY << (f.transparent != 0 ? ", transparent" : "");
        }
        text << '\n';
        // The next run starts just after this one, so each frame is covered exactly once.
        first = last + 1;
    }
    facts.text = text.str();

    std::ostringstream json;
    json << "{\"file\": " << jsonString(name) << ", \"kind\": \"animation\", \"format\": \"" << format
         << "\", \"width\": " << codec->width << ", \"height\": " << codec->height
         << ", \"bitDepth\": " << codec->bitDepth << ", \"frameCount\": " << frames.size()
         << ", \"frameTime\": " << codec->frameTime << ", \"speed\": " << speed.count
         << ", \"speedUnitsPerSecond\": " << speed.unitsPerSecond << ", \"msPerFrame\": " << msPerFrame
         << ", \"palette\": " << (palette ? "true" : "false") << ", \"frames\": [";
    // Unlike the text, the JSON lists every frame on its own and gives the hot spot and
    // transparency whatever the format, so that readers find the same members in each object.
    for (size_t i = 0; i < frames.size(); ++i) {
        const FrameFacts& f = frames[i];
        json << (i == 0 ? "" : ", ") << "{\"width\": " << f.width << ", \"height\": " << f.height
             << ", \"pixelFormat\": \"" << graphics::pixelFormatName(f.format) << "\", \"hotX\": " << f.hotX
             << ", \"hotY\": " << f.hotY << ", \"transparent\": " << (f.transparent != 0 ? "true" : "false") << '}';
    }
    json << "]}";
    facts.json = json.str();
    return ErrorCode::Ok;
}

}  // namespace

int runInfo(const std::vector<std::string>& words, Console& console) {
    const Arguments args = parseArguments(words, {{"--json", false}});
    if (!args.error.empty()) return usageError(console, "info", args.error);
    if (args.has("--help")) {
        console.out << help;
        return Success;
    }
    if (args.names.empty()) return usageError(console, "info", "no files given");
    const bool json = args.has("--json");

    int exitCode = Success;
    std::vector<std::string> entries;
    Progress progress(console.err, console.terminal, static_cast<int>(args.names.size()), console.progressDelay);
    const RowProgress rows(progress);
    for (const std::string& name : args.names) {
        progress.working(name);
        Facts facts;
        ErrorCode result = ErrorCode::BadFileName;
        // The folder test comes first, so a folder called "old.png" is not handed to the picture
        // loader.
        const FileKind kind = isFolder(name) ? FileKind::Unknown : fileKindOf(name);
        if (kind == FileKind::Picture) result = describePictureFile(name, facts);
        if (kind == FileKind::Animation) result = describeAnimationFile(name, facts);
        if (kind == FileKind::Unknown) result = isFolder(name) ? notAFile(name) : notReadable(name);
        // Needed on success too: the text goes to another stream, but both may show on the same
        // terminal.
        progress.clear();
        if (result != ErrorCode::Ok) {
            reportFileError(console.err, name, result);
            // The reason is fetched while it still belongs to this file, before the next one is
            // opened. The file name and both messages are escaped, as they may hold quotes or
            // backslashes.
            facts.json = "{\"file\": " + jsonString(name) +
                         ", \"error\": " + jsonString(graphics::errorMessage(result)) +
                         ", \"reason\": " + jsonString(graphics::failureReason()) + "}";
            exitCode = InputFailed;
        } else if (!json) {
            console.out << facts.text;
        }
        // Failed files are added too, so the array has one object per name, in the order given.
        entries.push_back(facts.json);
        progress.advance(name);
    }
    progress.finish();
    if (json) {
        console.out << "[\n";
        // Printed only after the loop, which keeps progress and error lines from falling between
        // entries. The comma is left off the last one, as JSON requires.
        for (size_t i = 0; i < entries.size(); ++i) {
            console.out << "  " << entries[i] << (i + 1 < entries.size() ? ",\n" : "\n");
        }
        console.out << "]\n";
    }
    return exitCode;
}

}  // namespace palette8_cli
