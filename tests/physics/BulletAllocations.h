// BulletAllocations.h: counts the blocks that Bullet allocates and has not freed (its
// bodies, motion states, shapes, worlds and their arrays all go through Bullet's
// allocator), so lifetime tests see leaks without the leak sanitizer. The counting
// allocator is installed before main, ahead of any Bullet object.
#pragma once

namespace velk::test {

// Blocks Bullet holds right now.
long liveBulletBlocks();

}  // namespace velk::test
