// tests/support/counting_heap.h
// A global operator new that counts, for the programs that check the game's heap use: the soak, the match
// allocation test, the block flood and the benchmark. Linking this replaces the allocator of the whole
// binary, so each of them is an executable of its own.
#pragma once

#include <cstddef>

// What the program has asked of operator new since it started.
struct HeapUse {
    long long allocations = 0;  // calls of operator new, of any form
    std::size_t liveBytes = 0;  // bytes held: asked for and not yet given back
};

HeapUse CurrentHeapUse();
