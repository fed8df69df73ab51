// Result codes of the library and their message texts.
#pragma once

#include <cstdint>

namespace graphics {

// Every result of the library: Ok (0) or a failure (negative).
enum class ErrorCode : int32_t {
    Ok = 0,
    OutOfMemory = -1,
    CannotOpenFile = -2,
    ReadError = -3,
    WriteError = -4,
    BadFileName = -5,
    BadFormat = -6,
    MissingDriver = -7,
    WrongVersion = -8,
    InvalidMode = -9,
    CannotAccessDevice = -10,
    LimitExceeded = -11,
};

// The message of a code; a value outside 0 to -11 gives "Unknown error".
const char* errorMessage(ErrorCode code);

}  // namespace graphics
