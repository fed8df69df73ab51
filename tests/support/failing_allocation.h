// Makes a chosen non-throwing allocation of this test program fail.
#pragma once

namespace testing_support {

// The allocation after the next n non-throwing ones fails (n = 0: the very
// next one); a negative n stops the failures.
void failNothrowAllocationAfter(int n);

}  // namespace testing_support
