/*
 * Allocates and frees the reference-counted blocks behind list cells, and moves an arena from one
 * block to the next.
 */
#include "data/ListCell.h"

#include <limits>
#include <new>
#include <stdexcept>

namespace listcell {

Block* NewBlock(std::size_t bytes, std::size_t refs) {
    // A cell keeps its place in the block in 32 bits.
    if (bytes > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("list cell block too large");
    void* memory = ::operator new(sizeof(Block) + bytes);
    return new (memory) Block{{refs}, bytes};
}

void Release(Block* block) noexcept {
    if (block->refs.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    block->~Block();
    ::operator delete(block);
}

}  // namespace listcell

void ListArena::NextBlock(std::size_t least) {
    std::size_t bytes = mNextBytes;
    while (bytes < least) bytes *= 2;
    bytes = std::min<std::size_t>(bytes, std::max<std::size_t>(least, std::numeric_limits<std::uint32_t>::max()));
    // Allocated before Leave, so a throw keeps the arena on its current block.
    listcell::Block* block = listcell::NewBlock(bytes, 1 + kBias);
    Leave();
    mBlock = block;
    mUsed = 0;
    mNextBytes = bytes * 2;
}

void ListArena::Leave() noexcept {
    if (!mBlock) return;
    // After 3 cells this adds 3 - kBias, which wraps as unsigned and cancels the bias; Release
    // then drops the arena's own reference.
    mBlock->refs.fetch_add(mHanded - kBias, std::memory_order_relaxed);
    listcell::Release(mBlock);
    mBlock = nullptr;
    mHanded = 0;
}
