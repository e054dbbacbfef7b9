// tests/support/counting_heap.cpp
#include "counting_heap.h"

#include <cstdlib>
#include <new>

namespace {

// The count has nowhere else to live: operator new takes no state.
HeapUse heapUse;

// Every block carries a header in front of what it hands out: the size asked for, so that delete can take it
// off the count, and the header's own length, which is larger for over-aligned types.
struct BlockHeader {
    std::size_t size;
    std::size_t headerBytes;
};

void* Allocate(std::size_t size, std::size_t alignment) {
    const std::size_t headerBytes =
        alignment > alignof(std::max_align_t) ? alignment : alignof(std::max_align_t);
    static_assert(sizeof(BlockHeader) <= alignof(std::max_align_t));
    const std::size_t total = headerBytes + (size == 0 ? 1 : size);
    char* block = static_cast<char*>(
        alignment > alignof(std::max_align_t)
            ? std::aligned_alloc(alignment, (total + alignment - 1) / alignment * alignment)
            : std::malloc(total));
    if (block == nullptr) std::abort();  // out of memory ends the program, as in the game
    char* handed = block + headerBytes;
    new (handed - sizeof(BlockHeader)) BlockHeader{size, headerBytes};
    heapUse.allocations++;
    heapUse.liveBytes += size;
    return handed;
}

void Release(void* pointer) {
    if (pointer == nullptr) return;
    char* handed = static_cast<char*>(pointer);
    const BlockHeader header = *reinterpret_cast<BlockHeader*>(handed - sizeof(BlockHeader));
    heapUse.liveBytes -= header.size;
    std::free(handed - header.headerBytes);
}

}  // namespace

HeapUse CurrentHeapUse() {
    return heapUse;
}

void* operator new(std::size_t size) {
    return Allocate(size, alignof(std::max_align_t));
}
void* operator new[](std::size_t size) {
    return Allocate(size, alignof(std::max_align_t));
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return Allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return Allocate(size, static_cast<std::size_t>(alignment));
}
void operator delete(void* p) noexcept {
    Release(p);
}
void operator delete[](void* p) noexcept {
    Release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    Release(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    Release(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    Release(p);
}
