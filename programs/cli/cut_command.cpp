// palette8 cut: the framed cells of sheets, as PNGs or straight into an ASA file.
#include <string>
#include <vector>

#include "graphics/anim/cell_extractor.h"
#include "graphics/core/image_list.h"
#include "graphics/imagefiles/image_file.h"
#include "programs/cli/arguments.h"
#include "programs/cli/asa_output.h"
#include "programs/cli/cli.h"
#include "programs/cli/pictures.h"
#include "programs/cli/progress.h"

namespace palette8_cli {

namespace {

using graphics::ErrorCode;
using graphics::RasterImage;
using graphics::RasterInfo;

// Cuts framed cells out of one or more sheets and sends them either to numbered PNGs in a folder
// or to a single ASA animation. The output name picks the route, and that choice decides which
// image list receives the cells and whether numbering restarts with each sheet. Each sheet is
// loaded, searched by cutSheet and then released, so cells kept for the animation must not depend
// on the sheet's palette. PNGs are saved sheet by sheet, while the animation is written after the
// loop and only when no sheet failed. A failed sheet sets the exit code but does not stop the
// sheets after it.
constexpr const char* help =
    "Usage: palette8 cut [OPTIONS] SHEET... -o DIR|OUT.asa\n"
    "Cuts the cells out of sheets on which each cell is drawn inside a one-pixel\n"
    "frame of one colour. A gap in a frame's bottom edge marks the hot spot's x, a\n"
    "gap in its right edge the hot spot's y.\n"
    "With -o DIR (made when missing) each cell becomes SHEET-000.png, SHEET-001.png, ...\n"
    "With -o OUT.asa the cells of all the sheets, in order, become the frames of one\n"
    "ASA animation with their hot spots, packed where packing is shorter, with the\n"
    "colours of the first sheet.\n"
    "\n"
    "  -o, --output DIR|OUT.asa  where the cells go (required)\n"
    "  --frame-colour N          the frame colour: the palette index of an 8-bit sheet,\n"
    "                            the raw pixel value of a truecolour one (default 255)\n"
    "  --transparent             mark the ASA frames so that pixels of value 0 show\n"
    "                            what is behind them\n"
    "  --frame-ms MS             milliseconds per ASA frame (default 100), stored as\n"
    "                            the nearest 1/256 s, which is said when it differs\n"
    "  --unpacked                store the ASA frames plain\n"
    "  --help                    this text\n";

// The most cells an image list holds.
constexpr int mostCells = 32752;

// The cells of one sheet, each with pixel memory of its own, appended to cells.
ErrorCode cutSheet(const RasterInfo& sheet, uint32_t frameColour, uint8_t transparent, graphics::ImageList& cells,
                   int& count) {
    // The search carries its position from one call to the next, which is why the same extractor
    // is asked for one more cell at the end. The count argument is both the index where new cells
    // go and the base of the limit: with 32700 cells already held, at most 52 more are placed.
    graphics::CellExtractor extractor(sheet, frameColour);
    ErrorCode result = ErrorCode::Ok;
    const int placed = extractor.extractImages(cells, transparent, mostCells - count, result, count);
    // Only the cells added by this call are touched. The sheet dies at the end of the caller's
    // loop pass while the animation's list lives on, so a palette pointer left here would dangle.
    for (int i = count; i < count + placed; ++i) cells.imageAt(i)->palette = nullptr;  // the sheet's goes first
    // The count is raised even when extraction failed part way. The caller takes it over only on
    // success.
    count += placed;
    if (result != ErrorCode::Ok) return result;
    // Every cell or none: a sheet with more than a list holds is refused.
    RasterImage more;
    // Extraction also ends without an error when the limit is reached, so one further search tells
    // a sheet that is finished from one that was cut short.
    return extractor.nextCell(more, transparent) ? ErrorCode::LimitExceeded : ErrorCode::Ok;
}

}  // namespace

int runCut(const std::vector<std::string>& words, Console& console) {
    Arguments args = parseArguments(words, {{"-o", true},
                                            {"--frame-colour", true},
                                            {"--transparent", false},
                                            {"--frame-ms", true},
                                            {"--unpacked", false}});
    if (!args.error.empty()) return usageError(console, "cut", args.error);
    if (args.has("--help")) {
        console.out << help;
        return Success;
    }
    if (args.names.empty()) return usageError(console, "cut", "no sheet given");
    if (!args.has("-o") || args.value("-o").empty()) return usageError(console, "cut", "no output given (-o)");
    // Without the option the colour is 255. The upper bound 0xFFFFFF lets a full 24-bit pixel
    // value be given, not just a palette index.
    long frameColour = 255;
    if (args.has("--frame-colour") && !parseNumber(args.value("--frame-colour"), 0, 0xFFFFFF, frameColour)) {
        return usageError(console, "cut", "--frame-colour takes a number from 0 to 16777215");
    }
    long frameMs = 100;
    if (args.has("--frame-ms") && !parseNumber(args.value("--frame-ms"), 1, 60000, frameMs)) {
        return usageError(console, "cut", "--frame-ms takes a number from 1 to 60000");
    }
    const uint8_t transparent = args.has("--transparent") ? 1 : 0;
    const std::string output = args.value("-o");
    // An existing folder wins over the extension: if "walk.asa" is already a folder, the cells go
    // into it as PNGs. The extension is compared in capitals because extensionOf returns it that
    // way.
    const bool toAnimation = extensionOf(output) == "ASA" && !isFolder(output);
    // The folder is made before a sheet is read, so an unusable output ends the command early.
    if (!toAnimation && !prepareFolder(console.err, output)) return InputFailed;

    int exitCode = Success;
    graphics::ImageList cells;
    int cellCount = 0;
    // Declared outside the loop because the palette moved into it must last until writeAsa runs.
    OwnedPicture firstSheet;  // its colours go into the ASA file
    Progress progress(console.err, console.terminal, static_cast<int>(args.names.size()), console.progressDelay);
    const RowProgress rows(progress);
    for (const std::string& name : args.names) {
        progress.working(name);
        OwnedPicture sheet;
        // Names that are folders or not pictures never reach the loader. notAPicture records why,
        // so the shared error report below can print the reason.
        ErrorCode result =
            fileKindOf(name) == FileKind::Picture && !isFolder(name) ? sheet.load(name) : notAPicture(name);
        // The animation numbers its cells on across sheets, while PNG output starts again at 0 for
        // each one. If the first sheet gave 12 cells, the second starts at 12 for an animation and
        // at 0 for PNGs.
        const int first = toAnimation ? cellCount : 0;
        int count = first;
        graphics::ImageList sheetCells;
        if (result == ErrorCode::Ok) {
            result = cutSheet(sheet.raster, static_cast<uint32_t>(frameColour), transparent,
                              toAnimation ? cells : sheetCells, count);
        }
        // Progress and errors share console.err, so the progress display is taken away before a
        // message is printed.
        progress.clear();
        if (result != ErrorCode::Ok) {
            reportFileError(console.err, name, result);
            exitCode = InputFailed;
        } else if (count == first) {
            reportFileError(console.err, name, "no cells framed in colour " + std::to_string(frameColour));
            exitCode = InputFailed;
        } else if (toAnimation) {
            cellCount = count;
            // The palette is taken from the earliest sheet that has one, so a sheet without
            // colours does not use up the place. Clearing the pointer in sheet hands ownership
            // over; otherwise both pictures would hold it.
            if (firstSheet.raster.palette == nullptr && sheet.raster.palette != nullptr) {
                firstSheet.raster.palette = sheet.raster.palette;
                sheet.raster.palette = nullptr;
            }
        } else {
            for (int i = 0; i < count; ++i) {
                RasterImage& cell = *sheetCells.imageAt(i);
                cell.transparent = 0;
                // The palette that cutSheet removed is lent again for saving. This works because
                // sheetCells is declared after sheet and is therefore destroyed before it.
                cell.palette = sheet.raster.palette;
                // Cell 7 of "art/hero.pcx" with -o out becomes "out/hero-007.png". From cell 1000
                // on, the number simply grows to four digits.
                const std::string out = inFolder(output, stemOf(name) + "-" + numbered(i, 3) + ".png");
                result = graphics::saveImageFile(out.c_str(), cell);
                if (result != ErrorCode::Ok) {
                    reportFileError(console.err, out, result);
                    exitCode = InputFailed;
                    // One failed write gives up the rest of this sheet's cells, but the next sheet
                    // is still tried.
                    break;
                }
            }
        }
        progress.advance(name);
    }
    progress.finish();
    // An animation is written only from every sheet, never from some of them.
    if (toAnimation && exitCode == Success) {
        const ErrorCode written =
            writeAsa(output, cells, frameTimeFromMs(frameMs), firstSheet.raster.palette, !args.has("--unpacked"));
        if (written != ErrorCode::Ok) {
            reportFileError(console.err, output, written);
            // The stored speed is stated only when the user asked for one. The default of 100 ms
            // is 25.6 units of 1/256 s, so it has no exact stored form, yet it passes without
            // remark.
            exitCode = InputFailed;
        } else if (args.has("--frame-ms")) {
            stateStoredSpeed(console.out, output, frameMs);
        }
    }
    return exitCode;
}

}  // namespace palette8_cli
