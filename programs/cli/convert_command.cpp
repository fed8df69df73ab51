// palette8 convert: pictures between PCX, BMP/DIB/RLE, PNG, GIF and TGA (LBM read only), truecolour ones
// reduced to 8 bits on the way.
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "graphics/colour/colour_packing.h"
#include "graphics/colour/quantiser.h"
#include "graphics/colour/rgb555_widening.h"
#include "graphics/imagefiles/image_file.h"
#include "programs/cli/arguments.h"
#include "programs/cli/cli.h"
#include "programs/cli/pictures.h"
#include "programs/cli/progress.h"

namespace palette8_cli {

namespace {

using graphics::ColourTriple;
using graphics::ErrorCode;
using graphics::PixelFormat;
using graphics::RasterInfo;

// Checks the command line completely, then takes the inputs one at a time through loading,
// preparing and saving. Preparing decides whether a picture keeps its pixels, is widened from 15
// to 24 bits, or is reduced to an 8-bit palette. The choices travel in one Reduction, filled
// before the first input is read and not changed afterwards. A failed input is reported and the
// rest still run, with the failure kept in the exit code.
constexpr const char* help =
    "Usage: palette8 convert [OPTIONS] IN... -o OUT|DIR\n"
    "Converts pictures between PCX, BMP, DIB, RLE, PNG, GIF and TGA, chosen by\n"
    "extension; LBM and IFF pictures are read only.\n"
    "One input and an OUT with an extension writes that file; otherwise OUT is a\n"
    "folder (made when missing) that gets each input under its own name.\n"
    "An 8-bit source keeps its indices and palette exactly, unless --colours asks\n"
    "for fewer colours than it uses: then its colours go through the same quantiser\n"
    "as a truecolour source's. A truecolour source is reduced to 8 bits with a\n"
    "palette of its own.\n"
    "\n"
    "IN may be - for standard input (its format given by --from), and OUT - for\n"
    "standard output (its format given by --to).\n"
    "\n"
    "  -o, --output OUT|DIR  the file or folder to write (required)\n"
    "  --from FORMAT         the format of standard input: pcx, bmp, dib, rle, png,\n"
    "                        gif, tga, lbm or iff\n"
    "  --to FORMAT           the format to write: png (default), pcx, bmp, dib, rle, gif\n"
    "                        or tga; an OUT file's extension must agree with it\n"
    "  --colours N           at most N colours, 1 to 256 (default 256 for truecolour\n"
    "                        sources; 8-bit sources keep theirs unless N is given)\n"
    "  --reserve             keep entries 0-9 and 246-255 free for the window's own\n"
    "                        colours (at most 236 colours)\n"
    "  --no-dither           map each pixel to its nearest colour instead of diffusing\n"
    "                        the error\n"
    "  --truecolour          write truecolour sources as they are\n"
    "  --help                this text\n";

// The palette entries a reduction may use run from firstEntry to firstEntry + colourCount - 1;
// parseReduction keeps that range within 0 to 255.
struct Reduction {
    int firstEntry = 0;
    int colourCount = 256;
    bool dither = true;
    bool keepTruecolour = false;
    bool reduceIndexed = false;  // --colours given: 8-bit sources are held to it too
    std::string from;            // the formats of standard input and output
    std::string to;
};

// Reads one pixel of a truecolour picture; an 8-bit one must not be passed, as its bytes would be
// taken for three-byte pixels.
ColourTriple colourAt(const RasterInfo& picture, int x, int y) {
    const uint8_t* row = picture.pixels + static_cast<ptrdiff_t>(y) * picture.pitch;
    if (picture.format == PixelFormat::Rgb555) {
        const uint8_t* p = row + x * 2;
        // The low byte comes first: bytes 0x1F, 0x7C make 0x7C1F.
        return graphics::fromRgb555(static_cast<uint16_t>(p[0] | (p[1] << 8)));
    }
    const uint8_t* p = row + x * 3;
    return ColourTriple{p[0], p[1], p[2]};
}

// Replaces the dithered indices with each pixel's nearest entry of the chosen colours.
void mapToNearest(const RasterInfo& truecolour, RasterInfo& indexed, const Reduction& reduction) {
    // With --reserve and its default count this is 10 + 236 - 1 = 245, so the search below cannot
    // pick a reserved entry.
    const int last = reduction.firstEntry + reduction.colourCount - 1;
    // Remembers the answer for each colour met, so the palette is searched once per different
    // colour and not once per pixel.
    std::unordered_map<uint32_t, uint8_t> chosen;
    for (int y = 0; y < truecolour.height; ++y) {
        uint8_t* target = indexed.pixels + static_cast<ptrdiff_t>(y) * indexed.pitch;
        for (int x = 0; x < truecolour.width; ++x) {
            const ColourTriple c = colourAt(truecolour, x, y);
            // Packs the channels into one number: red 1, green 2, blue 3 give 0x010203.
            const uint32_t key = static_cast<uint32_t>(c.blue | (c.green << 8) | (c.red << 16));
            auto found = chosen.find(key);
            if (found == chosen.end()) {
                found = chosen.emplace(key, indexed.palette->nearestColour(c, reduction.firstEntry, last)).first;
            }
            target[x] = found->second;
        }
    }
}

// The number of different colours the used indices of an 8-bit picture stand for.
int distinctColours(const RasterInfo& picture) {
    // Entries no pixel uses are left out, so a full palette does not by itself make a picture
    // count as 256 colours.
    bool used[256] = {};
    graphics::usedIndices(picture, used);
    std::set<uint32_t> colours;
    for (int i = 0; i < 256; ++i) {
        if (!used[i]) continue;
        const ColourTriple c = picture.palette->colours[i];
        // The set merges entries that hold the same colour: if indices 3 and 7 are both black,
        // they count once.
        colours.insert(static_cast<uint32_t>(c.blue | (c.green << 8) | (c.red << 16)));
    }
    return static_cast<int>(colours.size());
}

// The colours of an 8-bit picture spelled out, as a new Bgr24 picture.
ErrorCode spelledOut(const RasterInfo& indexed, RasterInfo& out) {
    // A row of three-byte pixels must not exceed 32767 bytes, so the widest picture accepted is
    // 10922 pixels (32766 bytes). The 64-bit product cannot overflow before the comparison.
    if (int64_t{3} * indexed.width > INT16_MAX) return ErrorCode::LimitExceeded;
    RasterInfo expanded(nullptr, PixelFormat::Bgr24, 0, indexed.width, indexed.height);
    if (expanded.pixels == nullptr) return ErrorCode::OutOfMemory;
    for (int y = 0; y < indexed.height; ++y) {
        // Each picture has its own pitch, so the row starts are worked out separately.
        const uint8_t* source = indexed.pixels + static_cast<ptrdiff_t>(y) * indexed.pitch;
        uint8_t* target = expanded.pixels + static_cast<ptrdiff_t>(y) * expanded.pitch;
        for (int x = 0; x < indexed.width; ++x, target += 3) {
            const ColourTriple& c = indexed.palette->colours[source[x]];
            target[0] = c.blue;
            target[1] = c.green;
            target[2] = c.red;
        }
    }
    // Set only on success; the caller then has to release the pixels, as prepare does with
    // freePixels.
    out = expanded;
    return ErrorCode::Ok;
}

// Brings the loaded picture into the form to write: 8-bit pictures as they are,
// truecolour ones reduced unless asked to stay. A 15-bit picture becomes 24 bits
// with its channels widened to full scale first, unless it stays 15 bits in a
// bitmap file.
ErrorCode prepare(OwnedPicture& picture, const Reduction& reduction, const std::string& out) {
    const bool stays555 =
        reduction.keepTruecolour && graphics::listsExtension("BMP DIB RLE", graphics::fileExtensionCode(out.c_str()));
    if (picture.raster.format == PixelFormat::Rgb555 && !stays555) {
        RasterInfo wide;
        // The wide picture is made in full before the old one is given up, so a failed widening
        // leaves the picture as it was loaded.
        const ErrorCode widened = graphics::widenRgb555Picture(picture.raster, wide);
        if (widened != ErrorCode::Ok) return widened;
        picture.reset();
        picture.raster = wide;
    }
    // An 8-bit picture within the colours asked for keeps its indices exactly;
    // one beyond them is reduced from its colours as a truecolour one is.
    RasterInfo spelled;
    if (picture.raster.format == PixelFormat::Indexed8) {
        // With --colours 16, a picture using 12 different colours returns here untouched, while
        // one using 40 goes on to be spelled out. The palette is tested before distinctColours,
        // which reads it without a check.
        if (!reduction.reduceIndexed || picture.raster.palette == nullptr ||
            distinctColours(picture.raster) <= reduction.colourCount) {
            return ErrorCode::Ok;
        }
        const ErrorCode expanded = spelledOut(picture.raster, spelled);
        if (expanded != ErrorCode::Ok) return expanded;
    } else if (reduction.keepTruecolour) {
        // Reached by truecolour pictures only, so --truecolour does not exempt an 8-bit picture
        // from --colours.
        return ErrorCode::Ok;
    }
    // The spelled-out copy when one was made, otherwise the picture itself, by now known to be
    // truecolour.
    const RasterInfo& source = spelled.pixels != nullptr ? spelled : picture.raster;
    RasterInfo reduced;
    const ErrorCode result = graphics::quantiseToIndexed8(source, reduced, reduction.firstEntry, reduction.colourCount);
    // The quantiser has already chosen the palette; without dithering only the indices are worked
    // out again, from the same source.
    if (result == ErrorCode::Ok && !reduction.dither) mapToNearest(source, reduced, reduction);
    // Released on success and failure alike, but not before mapToNearest has finished reading it.
    // The pointer is null when nothing was spelled out.
    RasterInfo::freePixels(spelled.pixels);
    if (result != ErrorCode::Ok) return result;
    // The source may be this very picture, so it can be given up only now that the reduced one is
    // complete.
    picture.reset();
    picture.raster = reduced;
    return ErrorCode::Ok;
}

constexpr const char* standardStream = "-";

// Standard input read whole and loaded as the format named.
ErrorCode loadStandardInput(Console& console, const std::string& from, OwnedPicture& picture) {
    picture.reset();
    // Needs console.in to be set, which runConvert checks beforehand. The extra parentheses keep
    // the line from being read as a function declaration.
    const std::vector<char> bytes((std::istreambuf_iterator<char>(*console.in)), std::istreambuf_iterator<char>());
    // The format is looked up by file extension, so the bare name is turned into one: "png"
    // becomes "x.png".
    const ErrorCode result = graphics::loadImageMemory(
        bytes.data(), bytes.size(), graphics::fileExtensionCode(("x." + from).c_str()), picture.raster);
    // Whatever a failed load left in the raster is replaced by an empty one.
    if (result != ErrorCode::Ok) picture.raster = RasterInfo();
    return result;
}

// The picture written as the format named to a temporary file, whose bytes
// then go to standard output: a writer needs a file it can finish and close.
ErrorCode saveStandardOutput(Console& console, const std::string& to, const RasterInfo& raster) {
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
    if (ec) return ErrorCode::CannotOpenFile;
    std::filesystem::path temporary;
    for (int attempt = 0;; ++attempt) {
        temporary = folder / ("palette8-stdout-" + std::to_string(attempt) + "." + to);
        if (!std::filesystem::exists(temporary, ec)) break;
        if (attempt == 1000) return ErrorCode::CannotOpenFile;
    }
    ErrorCode result = graphics::saveImageFile(temporary.string().c_str(), raster);
    if (result == ErrorCode::Ok) {
        // The stream lives in this block so that the file is closed again before it is removed;
        // Windows does not normally delete an open file.
        std::ifstream written(temporary, std::ios::binary);
        console.out << written.rdbuf();
        // Flushed before the test, so that an error hidden by buffering still counts. A file that
        // cannot be reopened and an output that refuses the bytes both end as WriteError.
        console.out.flush();
        if (!written || !console.out) result = ErrorCode::WriteError;
    }
    // Runs after a failed save too. Its own error is ignored, so a file that cannot be removed
    // does not turn a good conversion into a failure.
    std::filesystem::remove(temporary, ec);
    return result;
}

// Saving starts only after loading and preparing have succeeded, so an unreadable input does not
// touch the output. Faults up to that point are reported under the input's name, later ones under
// the output's.
bool convertOne(const std::string& in, const std::string& out, const Reduction& reduction, Console& console) {
    OwnedPicture picture;
    ErrorCode result = ErrorCode::Ok;
    if (in == standardStream) {
        result = loadStandardInput(console, reduction.from, picture);
    } else {
        result = fileKindOf(in) == FileKind::Picture && !isFolder(in) ? picture.load(in) : notAPicture(in);
    }
    if (result == ErrorCode::Ok) result = prepare(picture, reduction, out);
    if (result != ErrorCode::Ok) {
        reportFileError(console.err, in, result);
        return false;
    }
    const std::string ext = extensionOf(out);
    if (out == standardStream) {
        result = saveStandardOutput(console, reduction.to, picture.raster);
    } else {
        // LBM and IFF count as pictures because they can be read, so they have to be excluded by
        // name when writing.
        result = fileKindOf(out) == FileKind::Picture && ext != "LBM" && ext != "IFF"
                     ? graphics::saveImageFile(out.c_str(), picture.raster)
                     : notWritable(out);
    }
    if (result != ErrorCode::Ok) {
        reportFileError(console.err, out, result);
        return false;
    }
    return true;
}

// Fills everything but the two format names, which runConvert sets later. On false, fault holds
// the message and the reduction must not be used.
bool parseReduction(const Arguments& args, Reduction& reduction, std::string& fault) {
    long colours = 256;
    if (args.has("--colours") && !parseNumber(args.value("--colours"), 1, 256, colours)) {
        fault = "--colours takes a number from 1 to 256";
        return false;
    }
    if (args.has("--reserve")) {
        reduction.firstEntry = 10;
        // Only the default shrinks to fit. An explicit --colours 240 with --reserve is refused
        // below, not quietly cut to 236, while 100 gives entries 10 to 109.
        if (!args.has("--colours")) colours = 236;
        if (colours > 236) {
            fault = "--reserve leaves room for at most 236 colours";
            return false;
        }
    }
    reduction.colourCount = static_cast<int>(colours);
    reduction.dither = !args.has("--no-dither");
    reduction.keepTruecolour = args.has("--truecolour");
    // Follows --colours alone, so --reserve without it leaves the entries of an 8-bit picture
    // where they are.
    reduction.reduceIndexed = args.has("--colours");
    return true;
}

}  // namespace

// The usage checks come before the first folder is made or input read, so a mistyped command line
// leaves nothing behind.
int runConvert(const std::vector<std::string>& words, Console& console) {
    Arguments args = parseArguments(words, {{"-o", true},
                                            {"--to", true},
                                            {"--from", true},
                                            {"--colours", true},
                                            {"--reserve", false},
                                            {"--no-dither", false},
                                            {"--truecolour", false}});
    if (!args.error.empty()) return usageError(console, "convert", args.error);
    // Tested before the required names and -o, so that --help works by itself.
    if (args.has("--help")) {
        console.out << help;
        return Success;
    }
    if (args.names.empty()) return usageError(console, "convert", "no input files given");
    if (!args.has("-o") || args.value("-o").empty()) return usageError(console, "convert", "no output given (-o)");
    Reduction reduction;
    std::string fault;
    if (!parseReduction(args, reduction, fault)) return usageError(console, "convert", fault);
    // Lowered so that "PNG" passes the comparisons below; the result also becomes the extension of
    // files written into a folder.
    std::string to = args.value("--to", "png");
    for (char& c : to) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (fileKindOf("x." + to) != FileKind::Picture || to == "lbm" || to == "iff") {
        return usageError(console, "convert", "--to takes png, pcx, bmp, dib, rle, gif or tga");
    }

    const std::string output = args.value("-o");
    std::string from = args.value("--from");
    for (char& c : from) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    int fromStandardInput = 0;
    for (const std::string& name : args.names) fromStandardInput += name == standardStream ? 1 : 0;
    // The first read takes the stream to its end, so a second "-" would find nothing.
    if (fromStandardInput > 1) return usageError(console, "convert", "standard input (-) can be read once");
    if (fromStandardInput == 1 && console.in == nullptr) {
        return usageError(console, "convert", "there is no standard input to read");
    }
    // --from matters only when "-" is among the inputs; without it the value is neither checked
    // nor used.
    if (fromStandardInput == 1 && (from.empty() || fileKindOf("x." + from) != FileKind::Picture)) {
        return usageError(console, "convert",
                          "reading standard input (-) needs --from pcx, bmp, dib, rle, png, gif, tga, lbm or iff");
    }
    if (output == standardStream) {
        if (args.names.size() != 1) return usageError(console, "convert", "standard output (-) takes one input");
        // Files fall back to png, but standard output has no name to show its format, so it must
        // be stated.
        if (!args.has("--to")) return usageError(console, "convert", "writing standard output (-) needs --to");
    }
    reduction.from = from;
    reduction.to = to;
    // One input with "-o out.png" writes that file; "-o out" is taken as a folder, and so is an
    // existing folder even when its name looks like "out.png".
    const bool toFile =
        output == standardStream || (args.names.size() == 1 && !isFolder(output) && !extensionOf(output).empty());
    std::string outputExtension = extensionOf(output);
    for (char& c : outputExtension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The extensions must match exactly, so --to bmp with "out.dib" is refused.
    if (toFile && output != standardStream && args.has("--to") && outputExtension != to) {
        return usageError(console, "convert",
                          "--to " + to + " disagrees with the output's extension ." + outputExtension);
    }
    // A single input with such an output has already been settled as a file, so only several
    // inputs get here. Without this test a folder named like a picture would be made.
    if (!toFile && fileKindOf(output) == FileKind::Picture && !isFolder(output)) {
        return usageError(console, "convert", "several inputs need a folder for -o");
    }
    if (!toFile && !prepareFolder(console.err, output)) return InputFailed;

    int exitCode = Success;
    // Output names already claimed in this run: a/cat.pcx and b/cat.bmp both lead to cat.png, and
    // the second is reported instead of replacing the first.
    std::set<std::string> written;
    Progress progress(console.err, console.terminal, static_cast<int>(args.names.size()), console.progressDelay);
    const RowProgress rows(progress);
    for (const std::string& in : args.names) {
        progress.working(in);
        // Standard input has no name to derive one from, so in a folder it becomes, for example,
        // standard-input.png.
        const std::string out =
            toFile ? output : inFolder(output, (in == standardStream ? "standard-input" : stemOf(in)) + "." + to);
        // The bar and the error messages share one stream, so the bar is taken away before
        // anything can be reported.
        progress.clear();
        // The name is claimed before converting, so it stays taken even if that conversion fails.
        if (!written.insert(out).second) {
            reportFileError(console.err, in, "would overwrite " + out + ", written from an earlier input");
            exitCode = InputFailed;
        } else if (!convertOne(in, out, reduction, console)) {
            exitCode = InputFailed;
        }
        progress.advance(in);
    }
    return exitCode;
}

}  // namespace palette8_cli
