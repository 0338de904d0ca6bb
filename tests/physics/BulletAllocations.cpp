/*
 * Counts the live blocks Bullet allocates. A static initialiser installs the malloc and free hooks
 * before main.
 */
#include "BulletAllocations.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstdlib>

namespace {

long live = 0;

void* countedAlloc(size_t size) {
    ++live;
    return std::malloc(size);
}

void countedFree(void* block) {
    // Freeing null does not change the count.
    if (block != nullptr) --live;
    std::free(block);
}

const bool installed = [] {
    btAlignedAllocSetCustom(&countedAlloc, &countedFree);
    return true;
}();

}  // namespace

namespace velk::test {

long liveBulletBlocks() {
    (void)installed;
    return live;
}

}  // namespace velk::test
