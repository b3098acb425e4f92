// Allocation failures on demand, for tests of what running out of memory leaves behind: the
// test program's operator new fails once, at a chosen allocation.
#pragma once

namespace test_support {

// The n-th allocation from now (1: the next one) raises std::bad_alloc; the others succeed.
void FailAllocation(long n);
// Stops counting; true when the failure happened.
bool StopFailingAllocations();

}  // namespace test_support
