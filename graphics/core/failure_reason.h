// The short human reason the last failed load or save left beside its ErrorCode.
#pragma once

#include "graphics/core/error_code.h"

namespace graphics {

// The reason the last failing load or save of this thread gave, such as
// "PCX version 3 is not supported"; "" after a success. The text lives in a
// fixed buffer and stays until the next load or save begins.
const char* failureReason();

// Empties the reason; every load and save does this first.
void clearFailureReason();

// Sets the reason from a printf format and returns code, so that a failure
// reads `return failWith(ErrorCode::BadFormat, "PCX version %d ...", v);`.
// The first reason set after clearing stays: the innermost cause, not the
// caller's summary. Longer texts are cut to the buffer.
[[gnu::format(printf, 2, 3)]] ErrorCode failWith(ErrorCode code, const char* format, ...);

// Replaces any reason with text (a plain string, not a format).
void setFailureReason(const char* text);

// True when a reason has been set since the last clearing.
bool hasFailureReason();

}  // namespace graphics
