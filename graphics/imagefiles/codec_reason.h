// The reason a codec's failure leaves when the codec gave none of its own.
#pragma once

#include "graphics/core/error_code.h"

namespace graphics {

// Sets a reason naming the format and what went wrong in general terms
// ("PNG data ends early or cannot be read") unless one is set; returns code.
// doing is "reading" or "writing" (a writer's BadFormat is a picture it cannot store).
ErrorCode explainFailure(ErrorCode code, const char* format, const char* doing);

}  // namespace graphics
