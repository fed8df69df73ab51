// What the sub-commands share: pictures that free themselves, the kind of file a
// name stands for, output names, and error lines that name the file.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

#include "graphics/core/error_code.h"
#include "graphics/core/palette.h"
#include "graphics/core/raster_info.h"
#include "programs/common/owned_picture.h"

namespace palette8_cli {

// Exit codes of every sub-command.
enum ExitCode : int { Success = 0, InputFailed = 1, UsageError = 2 };

// Pictures that free themselves, shared with the programs.
using programs::OwnedPicture;

// What a file name's extension makes of it.
enum class FileKind { Unknown, Picture, Animation };
FileKind fileKindOf(const std::string& name);
// The extension in upper case, without the dot ("" when there is none).
std::string extensionOf(const std::string& name);
// The file's name without its folder and its extension.
std::string stemOf(const std::string& name);

// The tool's own refusals of a name, as the library's failures are: the code
// with its reason (an earlier reason goes).
graphics::ErrorCode notAPicture(const std::string& name);
graphics::ErrorCode notWritable(const std::string& name);
graphics::ErrorCode notAFile(const std::string& name);
graphics::ErrorCode notReadable(const std::string& name);

// "palette8: NAME: REASON" on err; with a code, its message and the library's reason.
void reportFileError(std::ostream& err, const std::string& name, const std::string& reason);
void reportFileError(std::ostream& err, const std::string& name, graphics::ErrorCode code);

// Makes the folder (and its parents) when it does not exist yet; false with the
// reason on err when it cannot be had or is no folder.
bool prepareFolder(std::ostream& err, const std::string& folder);
bool isFolder(const std::string& name);
// folder/name, with one separator.
std::string inFolder(const std::string& folder, const std::string& name);
// number in decimal, zero-padded to digits.
std::string numbered(int number, int digits);

// An Indexed8 copy of a RunPacked8 frame (other formats copied as they are),
// palette shared; OutOfMemory leaves out empty.
graphics::ErrorCode unpackedCopy(const graphics::RasterInfo& frame, OwnedPicture& out);

// An animation's speed as its file stores it: a count of the format's own
// unit per frame (FLC milliseconds, FLI 1/70 s, GIF 1/100 s, ASA 1/256 s).
struct StoredSpeed {
    uint32_t count = 0;
    uint32_t unitsPerSecond = 256;
};
// "70 ms per frame (14.29 fps)"; in another unit with the milliseconds it
// stands for, "5/70 s per frame (71.4 ms, 14.00 fps)"; "no speed given" for 0.
std::string speedText(const StoredSpeed& speed);

// Parses a whole decimal number within [low, high]; false otherwise.
bool parseNumber(const std::string& text, long low, long high, long& value);

}  // namespace palette8_cli
