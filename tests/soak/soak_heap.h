// tests/soak/soak_heap.h
// Counts every heap allocation of the soak, so that it can check which frames allocate.
#pragma once

// Allocations through operator new since the program started.
long long SoakHeapAllocations();
