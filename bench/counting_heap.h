// bench/counting_heap.h
// Counts every operator new of the bench, so that it can tell how many a steady match frame makes.
#pragma once

// Allocations through operator new since the program started.
long long HeapAllocations();
