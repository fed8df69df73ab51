// Shared helpers of the sub-commands: owned pictures, file kinds, names and error lines.
#include "programs/cli/pictures.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iomanip>
#include <sstream>
#include <system_error>

#include "graphics/core/failure_reason.h"
#include "graphics/core/run_decoder.h"
#include "graphics/imagefiles/image_file.h"
#include "platform/files.h"

namespace palette8_cli {

using graphics::ErrorCode;
using graphics::PixelFormat;
using graphics::RasterInfo;

namespace {

// What parts a folder from the name in it; Windows takes either slash.
#ifdef _WIN32
constexpr const char* folderSeparators = "/\\";
#else
// Supplies what the sub-commands share: splitting and building names, telling file kinds apart,
// wording errors, preparing folders, unpacking frames and parsing numbers. Names are judged by
// their extension without opening the file. The refusal helpers store a reason in the graphics
// library and return a code; reportFileError later reads that reason back, so it has to run before
// another library call replaces it. Copies made by unpackedCopy share the palette of their source
// and do not own it.
constexpr const char* folderSeparators = "/";
#endif

// Names are UTF-8; a path made from a plain string would read them in the
// system's code page on Windows.
std::filesystem::path pathOf(const std::string& name) { return std::u8string(name.begin(), name.end()); }

}  // namespace

// Returns the part after the last dot in capitals, or an empty string. In "set.v2/hero" the dot
// lies before the slash and belongs to the folder, so there is no extension.
std::string extensionOf(const std::string& name) {
    const size_t slash = name.find_last_of(folderSeparators);
    const size_t dot = name.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    std::string ext = name.substr(dot + 1);
    // toupper is undefined for negative values other than EOF, which the bytes of a UTF-8 name can
    // be where char is signed.
    for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return ext;
}

std::string stemOf(const std::string& name) {
    const size_t slash = name.find_last_of(folderSeparators);
    std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    const size_t dot = base.find_last_of('.');
    // Only the last extension goes: "art/hero.v2.pcx" gives "hero.v2". A dot in first place is
    // kept, so ".png" does not turn into an empty name.
    if (dot != std::string::npos && dot > 0) base.resize(dot);
    return base;
}

// GIF counts as a picture here although it may hold many frames, so a command that wants its
// frames has to test for that extension itself.
FileKind fileKindOf(const std::string& name) {
    const std::string ext = extensionOf(name);
    if (ext == "PCX" || ext == "BMP" || ext == "DIB" || ext == "RLE" || ext == "PNG" || ext == "GIF" || ext == "TGA" ||
        ext == "LBM" || ext == "IFF") {
        return FileKind::Picture;
    }
    if (ext == "ASA" || ext == "FLI" || ext == "FLC" || ext == "CEL") return FileKind::Animation;
    return FileKind::Unknown;
}

void reportFileError(std::ostream& err, const std::string& name, const std::string& reason) {
    err << "palette8: " << name << ": " << reason << '\n';
}

// Joins the general message for the code with the library's detail, if there is one. Both paths
// pass a string, which selects the overload above and not this one again.
void reportFileError(std::ostream& err, const std::string& name, ErrorCode code) {
    // The library's reason for the failure just met, after its message.
    const char* reason = graphics::failureReason();
    if (reason[0] == '\0') {
        reportFileError(err, name, graphics::errorMessage(code));
    } else {
        reportFileError(err, name, std::string(graphics::errorMessage(code)) + ": " + reason);
    }
}

namespace {

// Sets up a refusal so that it reads like a library failure. The old reason is cleared first, so
// that a detail from an earlier file is not reported with this one.
ErrorCode refuse(ErrorCode code, const char* reason) {
    graphics::clearFailureReason();
    graphics::setFailureReason(reason);
    return code;
}

}  // namespace

ErrorCode notAPicture(const std::string& name) {
    // Tested before the extension, because a folder named "walk.asa" would otherwise be described
    // as an animation.
    if (isFolder(name)) return notAFile(name);
    if (fileKindOf(name) == FileKind::Animation) return refuse(ErrorCode::BadFileName, "an animation, not a picture");
    return refuse(ErrorCode::BadFileName, "not a picture: PCX, BMP, DIB, RLE, PNG, GIF, TGA, LBM and IFF are read");
}

// Does not check the extension itself: the caller has already found the name unsuitable, and this
// only picks the reason.
ErrorCode notWritable(const std::string& name) {
    if (isFolder(name)) return notAFile(name);
    return refuse(ErrorCode::BadFileName, "pictures are written as PCX, BMP, DIB, RLE, PNG, GIF or TGA");
}

ErrorCode notAFile(const std::string&) { return refuse(ErrorCode::BadFileName, "a folder, not a file"); }

ErrorCode notReadable(const std::string&) {
    return refuse(
        ErrorCode::BadFileName,
        "neither a picture (PCX, BMP, DIB, RLE, PNG, GIF, TGA, LBM, IFF) nor an animation (FLI, FLC, CEL, ASA)");
}

// "70 ms per frame (14.29 fps)", or in another unit "5/70 s per frame (71.4 ms, 14.00 fps)".
std::string speedText(const StoredSpeed& speed) {
    // A count of 0 would make the frame rate below divide by zero.
    if (speed.count == 0) return "no speed given";
    const double ms = speed.count * 1000.0 / speed.unitsPerSecond;
    const double fps = static_cast<double>(speed.unitsPerSecond) / speed.count;
    std::ostringstream text;
    // With 1000 units per second the count already is in milliseconds, so no second figure is
    // needed. Otherwise both are shown: 26 units of 1/256 s read "26/256 s per frame (101.6 ms,
    // 9.85 fps)".
    if (speed.unitsPerSecond == 1000) {
        text << speed.count << " ms per frame (";
    } else {
        text << speed.count << '/' << speed.unitsPerSecond << " s per frame (" << std::fixed << std::setprecision(1)
             << ms << " ms, ";
    }
    text << std::fixed << std::setprecision(2) << fps << " fps)";
    return text.str();
}

bool isFolder(const std::string& name) { return platform::isFolder(name.c_str()); }

// Returns true when the folder exists or could be made, and otherwise has already printed the
// reason. The error_code overloads report file system errors without throwing.
bool prepareFolder(std::ostream& err, const std::string& folder) {
    std::error_code ec;
    if (std::filesystem::is_directory(pathOf(folder), ec)) return true;
    if (std::filesystem::exists(pathOf(folder), ec)) {
        reportFileError(err, folder, "not a folder");
        return false;
    }
    // Makes missing parent folders too. The call sets or clears ec itself, so the test below is
    // not misled by what the earlier checks left there.
    std::filesystem::create_directories(pathOf(folder), ec);
    if (ec) {
        reportFileError(err, folder, std::string("cannot make the folder: ") + ec.message());
        return false;
    }
    return true;
}

std::string inFolder(const std::string& folder, const std::string& name) {
    // Must come before back(), which is undefined on an empty string.
    if (folder.empty()) return name;
    // A separator is added only when missing: "out" and "out/" both give "out/a.png".
    return std::strchr(folderSeparators, folder.back()) != nullptr ? folder + name : folder + '/' + name;
}

std::string numbered(int number, int digits) {
    std::string text = std::to_string(number);
    // Pads on the left and never cuts: 7 with three digits gives "007", and 1234 stays "1234".
    if (static_cast<int>(text.size()) < digits) text.insert(0, static_cast<size_t>(digits) - text.size(), '0');
    return text;
}

// Gives the caller a picture with pixels of its own, unpacked if need be. The palette remains the
// frame's, so its owner has to outlive the copy. On failure out is left reset.
ErrorCode unpackedCopy(const RasterInfo& frame, OwnedPicture& out) {
    out.reset();
    if (frame.format != PixelFormat::RunPacked8) {
        const ErrorCode copied = out.raster.copyFrom(frame);
        out.ownsPalette = false;  // the copy shares the frame's palette
        if (copied != ErrorCode::Ok) out.reset();
        return copied;
    }
    RasterInfo plain(PixelFormat::Indexed8, frame.width, frame.height);
    plain.pixels = RasterInfo::allocClearedPixels(plain.size);
    if (plain.pixels == nullptr) return ErrorCode::OutOfMemory;
    // The animation readers checked that the packed rows decode to exactly the frame.
    graphics::RunDecoder decoder;
    // The decoder takes the packed bytes as one stream and moves on with each call, so rows must
    // be decoded from the top down without skipping any.
    decoder.next = frame.pixels;
    decoder.width = frame.width;
    for (int y = 0; y < frame.height; ++y) decoder.decodeRow(plain.pixels + y * plain.pitch);
    plain.transparent = frame.transparent;
    plain.palette = frame.palette;
    // Handed over only once complete. The pixel memory belongs to out from here on, while the
    // palette is marked as borrowed.
    out.raster = plain;
    out.ownsPalette = false;
    return ErrorCode::Ok;
}

// Accepts a whole decimal number from low to high, both included. value is written only on
// success, so a caller's default survives a bad argument.
bool parseNumber(const std::string& text, long low, long high, long& value) {
    if (text.empty() || text.size() > 12) return false;
    char* end = nullptr;
    // strtol sets errno on overflow but does not reset it on success, so an old error would look
    // like a new one.
    errno = 0;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    // The end must be the end of the text, which refuses "12x" and also a lone "-", where nothing
    // is converted.
    if (errno != 0 || end != text.c_str() + text.size() || parsed < low || parsed > high) return false;
    // strtol skips leading spaces and takes a plus sign, so " 5" and "+5" get this far and are
    // refused here.
    if (!std::isdigit(static_cast<unsigned char>(text[0])) && text[0] != '-') return false;
    value = parsed;
    return true;
}

}  // namespace palette8_cli
