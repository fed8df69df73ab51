// The progress hook of each thread: a row's report is one test when none is set.
#include "graphics/core/progress_hook.h"

namespace graphics {
namespace {

thread_local ProgressHook currentHook = nullptr;
thread_local void* currentContext = nullptr;

}  // namespace

ProgressHook setProgressHook(ProgressHook hook, void* context) {
    const ProgressHook previous = currentHook;
    currentHook = hook;
    currentContext = context;
    return previous;
}

void reportProgress(int32_t done, int32_t total) {
    if (currentHook != nullptr) currentHook(currentContext, done, total);
}

}  // namespace graphics
