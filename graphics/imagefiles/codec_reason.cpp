// The general reasons, one per result code, behind the codecs' own.
#include "graphics/imagefiles/codec_reason.h"

#include "graphics/core/failure_reason.h"

namespace graphics {

// Chooses a general message by result code and hands back the code that failWith returns, so a
// caller can return the call directly. No check for an earlier, more precise reason is made here;
// that is left to failWith. Ok passes through without setting a reason.
ErrorCode explainFailure(ErrorCode code, const char* format, const char* doing) {
    switch (code) {
        case ErrorCode::Ok: return code;
        case ErrorCode::ReadError: return failWith(code, "%s data ends early or cannot be read", format);
        case ErrorCode::WriteError: return failWith(code, "%s file could not be written in full (disk full?)", format);
        case ErrorCode::BadFormat:
            // The first letter tells "writing" from "reading": BadFormat blames the picture when
            // writing and the file's data when reading.
            if (doing[0] == 'w')
                return failWith(code, "%s cannot store a picture of this pixel format or size", format);
            return failWith(code, "%s data is damaged or of a kind not supported", format);
        case ErrorCode::WrongVersion: return failWith(code, "%s file is of a version not supported", format);
        case ErrorCode::LimitExceeded: return failWith(code, "%s picture is larger than the limits allow", format);
        case ErrorCode::OutOfMemory: return failWith(code, "not enough memory for %s %s", doing, format);
        default: return failWith(code, "%s failed while %s", format, doing);
    }
}

}  // namespace graphics
