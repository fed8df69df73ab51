// Texts built around a file name in fixed-size buffers: a name too long to fit
// is shortened rather than written past the end of the buffer.
#pragma once

#include <cstddef>

namespace lumora {

// Writes format with its first %s replaced by name and its second (if any) by
// detail into buffer, always terminated. When the whole text would not fit,
// the name keeps only its end, after "...", since the end of a path names the
// file and the rest of the text must stay readable; a UTF-8 character is never
// cut in two.
void formatWithName(char* buffer, size_t size, const char* format, const char* name, const char* detail = "");

}  // namespace lumora
