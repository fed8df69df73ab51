// palette8 pack: an ASA animation from pictures.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "graphics/core/image_list.h"
#include "programs/cli/arguments.h"
#include "programs/cli/asa_output.h"
#include "programs/cli/cli.h"
#include "programs/cli/pictures.h"
#include "programs/cli/progress.h"

namespace palette8_cli {

namespace {

using graphics::ErrorCode;
using graphics::RasterImage;

// Builds an ASA animation from a list of pictures, the first name being the output and the rest
// the frames in order. The first picture that loads sets the pixel format the others must share,
// and its palette is the one written to the file. Every picture is tried even after a failure, so
// one run reports all the bad ones, but nothing is written unless all succeeded. Loaded pictures
// are held until the end because the comparison and the final write both go back to the first.
constexpr const char* help =
    "Usage: palette8 pack [OPTIONS] OUT.asa PICTURE...\n"
    "Makes an ASA animation whose frames are the pictures, in order. 8-bit frames\n"
    "are stored packed where packing is shorter; the file takes the colours of the\n"
    "first picture. The file is written only when every picture could be read.\n"
    "\n"
    "  --hotspot X,Y   the hot spot of every frame (default 0,0)\n"
    "  --unpacked      store the frames plain\n"
    "  --transparent   mark the frames so that pixels of value 0 show what is behind\n"
    "  --frame-ms MS   milliseconds per frame (default 100), stored as the nearest\n"
    "                  1/256 s, which is said when it differs\n"
    "  --help          this text\n";

// Splits at the first comma and parses both halves within the 16-bit range. "12,-5" gives 12 and
// -5, while "1,2,3" fails because its second half, "2,3", is not a number. The outputs are set
// only when both halves are good.
bool parseHotSpot(const std::string& text, int16_t& x, int16_t& y) {
    const size_t comma = text.find(',');
    long hx = 0;
    long hy = 0;
    if (comma == std::string::npos || !parseNumber(text.substr(0, comma), -32768, 32767, hx) ||
        !parseNumber(text.substr(comma + 1), -32768, 32767, hy)) {
        return false;
    }
    x = static_cast<int16_t>(hx);
    y = static_cast<int16_t>(hy);
    return true;
}

// Two missing palettes count as equal and one missing as different. Otherwise the whole tables are
// compared, so a difference in a colour that no pixel uses is still a difference.
bool sameColours(const graphics::Palette* a, const graphics::Palette* b) {
    if (a == nullptr || b == nullptr) return a == b;
    return std::memcmp(a->colours, b->colours, sizeof a->colours) == 0;
}

}  // namespace

int runPack(const std::vector<std::string>& words, Console& console) {
    const Arguments args = parseArguments(
        words, {{"--hotspot", true}, {"--unpacked", false}, {"--transparent", false}, {"--frame-ms", true}});
    if (!args.error.empty()) return usageError(console, "pack", args.error);
    if (args.has("--help")) {
        console.out << help;
        return Success;
    }
    if (args.names.size() < 2) return usageError(console, "pack", "needs OUT.asa and at least one picture");
    const std::string output = args.names[0];
    if (extensionOf(output) != "ASA") return usageError(console, "pack", "the first name must be an .asa file");
    int16_t hotX = 0;
    int16_t hotY = 0;
    if (args.has("--hotspot") && !parseHotSpot(args.value("--hotspot"), hotX, hotY)) {
        return usageError(console, "pack", "--hotspot takes X,Y");
    }
    long frameMs = 100;
    if (args.has("--frame-ms") && !parseNumber(args.value("--frame-ms"), 1, 60000, frameMs)) {
        return usageError(console, "pack", "--frame-ms takes a number from 1 to 60000");
    }

    int exitCode = Success;
    // Holding pointers means that growth of the vector moves only the pointers, and the loaded
    // pictures stay where they are.
    std::vector<std::unique_ptr<OwnedPicture>> pictures;
    graphics::ImageList frames;
    const int pictureCount = static_cast<int>(args.names.size()) - 1;
    Progress progress(console.err, console.terminal, pictureCount, console.progressDelay);
    const RowProgress rows(progress);
    for (int i = 0; i < pictureCount; ++i) {
        // Name 0 is the output, so picture i is name i + 1.
        const std::string& name = args.names[static_cast<size_t>(i) + 1];
        progress.working(name);
        auto picture = std::make_unique<OwnedPicture>();
        ErrorCode result =
            fileKindOf(name) == FileKind::Picture && !isFolder(name) ? picture->load(name) : notAPicture(name);
        progress.clear();
        // A mismatch leaves result at Ok and reports in its own words, so the general report
        // further down does not print a second message for the same file.
        if (result == ErrorCode::Ok && !pictures.empty() && picture->raster.format != pictures.front()->raster.format) {
            reportFileError(console.err, name, "its pixel format differs from the first picture's");
            exitCode = InputFailed;
        } else if (result == ErrorCode::Ok) {
            RasterImage frame(picture->raster);
            frame.hotX = hotX;
            frame.hotY = hotY;
            // The hot spot and transparency go on this frame header, before setImage puts it in
            // the list, so every frame carries the same settings.
            frame.transparent = args.has("--transparent") ? 1 : 0;
            result = frames.setImage(frame, true, i);
            // setImage can return Ok for an entry that has no pixels, so the entry itself is
            // checked and the lack is reported as out of memory.
            if (result == ErrorCode::Ok && frames.imageAt(i)->pixels == nullptr) result = ErrorCode::OutOfMemory;
            // Only a warning: the exit code stays as it was and the file can still be written.
            // Index 7 stays index 7 and takes the first picture's colour 7.
            if (!pictures.empty() && !sameColours(picture->raster.palette, pictures.front()->raster.palette)) {
                console.err << "palette8: " << name
                            << ": warning: its colours differ from the first picture's; its indices are kept\n";
            }
            pictures.push_back(std::move(picture));
        }
        if (result != ErrorCode::Ok) {
            reportFileError(console.err, name, result);
            exitCode = InputFailed;
        }
        progress.advance(name);
    }
    progress.finish();
    // Passing this point means every picture was loaded and stored, so the list has no gaps. There
    // is at least one, which makes the front() below valid.
    if (exitCode != Success) return exitCode;
    const ErrorCode written =
        writeAsa(output, frames, frameTimeFromMs(frameMs), pictures.front()->raster.palette, !args.has("--unpacked"));
    if (written != ErrorCode::Ok) {
        reportFileError(console.err, output, written);
        return InputFailed;
    }
    // ASA counts 1/256 s: say what was stored when it is not what was asked.
    if (args.has("--frame-ms")) stateStoredSpeed(console.out, output, frameMs);
    return Success;
}

}  // namespace palette8_cli
