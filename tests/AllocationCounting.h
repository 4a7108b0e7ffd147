#pragma once

// Counts the heap allocations (calls of the global operator new) made on this thread between
// StartCounting and StopCounting. The allocation test program replaces operator new for the
// whole program to do it (AllocationCounting.cpp); outside a count it only forwards to malloc.

namespace alloc_test {

void StartCounting();
/// Ends the count and returns the allocations made since StartCounting.
long StopCounting();

}  // namespace alloc_test
