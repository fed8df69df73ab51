// Progress within one long job (the rows of a picture being read or reduced),
// for a program that shows a progress bar. Off unless a program sets a hook.
#pragma once

#include <cstdint>

namespace graphics {

// Called with the rows done so far and the rows in all, from the thread doing
// the work; it must be quick and must not call back into the library.
using ProgressHook = void (*)(void* context, int32_t done, int32_t total);

// Sets the hook of this thread (null for none), answering the one it replaces
// so that a caller can put it back.
ProgressHook setProgressHook(ProgressHook hook, void* context);

// What the readers and the quantiser call once a row; nothing without a hook.
void reportProgress(int32_t done, int32_t total);

}  // namespace graphics
