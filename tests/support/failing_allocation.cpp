// A replacement of the non-throwing scalar operator new that fails on request.
// From the support library it is linked only into the test programs that call
// failNothrowAllocationAfter, so the others keep the standard one.
#include "support/failing_allocation.h"

#include <new>

namespace {
int countdown = -1;
}  // namespace

namespace testing_support {
void failNothrowAllocationAfter(int n) { countdown = n; }
}  // namespace testing_support

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (countdown >= 0 && countdown-- == 0) {
        return nullptr;
    }
    // Through the throwing form, so that the memory pairs with the plain delete.
    try {
        return ::operator new(size);
    } catch (...) {
        return nullptr;
    }
}
