// The values of a table's list cell ("101/102/103"): a read-only run of numbers in a block that
// the list cells of one table share (ListArena fills it as the table is read), or in a block of
// its own for a list made in code. A copy shares the block and the last one frees it, so a row
// copied out of a table, a table copied or moved, or a set swapped out by a reload never leaves
// a list reading freed memory; binding a table allocates per block, not per cell.
#pragma once
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <type_traits>
#include <utility>
#include <vector>

namespace listcell {

struct Block {
    std::atomic<std::size_t> refs;
    std::size_t capacity;  // bytes of storage after the header

    std::byte* Storage() { return reinterpret_cast<std::byte*>(this + 1); }
    const std::byte* Storage() const { return reinterpret_cast<const std::byte*>(this + 1); }
};

// A block of `bytes` of storage, held `refs` times by the caller.
Block* NewBlock(std::size_t bytes, std::size_t refs = 1);
inline void Retain(Block* block) noexcept { block->refs.fetch_add(1, std::memory_order_relaxed); }
void Release(Block* block) noexcept;

}  // namespace listcell

class ListArena;

template <typename T>
class ListCell {
    static_assert(std::is_trivially_copyable_v<T> && alignof(T) <= alignof(listcell::Block),
                  "a list cell holds plain numbers");

public:
    using value_type = T;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = const T&;
    using const_reference = const T&;
    using pointer = const T*;
    using const_pointer = const T*;
    using iterator = const T*;
    using const_iterator = const T*;

    ListCell() noexcept = default;
    // A list of its own (tests and code that make rows by hand).
    ListCell(std::initializer_list<T> values) : ListCell(values.begin(), values.size()) {}
    ListCell(const std::vector<T>& values) : ListCell(values.data(), values.size()) {}
    ListCell(const T* values, std::size_t count) {
        if (count == 0) return;
        mBlock = listcell::NewBlock(count * sizeof(T));
        std::copy_n(values, count, reinterpret_cast<T*>(mBlock->Storage()));
        mSize = static_cast<std::uint32_t>(count);
    }

    ListCell(const ListCell& other) noexcept : mBlock(other.mBlock), mOffset(other.mOffset), mSize(other.mSize) {
        if (mBlock) listcell::Retain(mBlock);
    }
    ListCell(ListCell&& other) noexcept
        : mBlock(std::exchange(other.mBlock, nullptr)), mOffset(other.mOffset), mSize(std::exchange(other.mSize, 0)) {}
    ListCell& operator=(ListCell other) noexcept {
        swap(other);
        return *this;
    }
    ~ListCell() {
        if (mBlock) listcell::Release(mBlock);
    }

    void swap(ListCell& other) noexcept {
        std::swap(mBlock, other.mBlock);
        std::swap(mOffset, other.mOffset);
        std::swap(mSize, other.mSize);
    }
    void clear() noexcept { ListCell().swap(*this); }

    std::size_t size() const noexcept { return mSize; }
    bool empty() const noexcept { return mSize == 0; }
    const T* data() const noexcept {
        return mBlock ? reinterpret_cast<const T*>(mBlock->Storage() + mOffset) : nullptr;
    }
    const T* begin() const noexcept { return data(); }
    const T* end() const noexcept { return data() + mSize; }
    const T& operator[](std::size_t i) const noexcept {
        return reinterpret_cast<const T*>(mBlock->Storage() + mOffset)[i];
    }
    const T& front() const noexcept { return (*this)[0]; }
    const T& back() const noexcept { return (*this)[mSize - 1]; }

    friend bool operator==(const ListCell& a, const ListCell& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }
    friend bool operator==(const ListCell& a, const std::vector<T>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    friend class ListArena;
    // Adopts a reference to `block` the arena has counted.
    ListCell(listcell::Block* block, std::size_t offset, std::size_t count) noexcept
        : mBlock(block), mOffset(static_cast<std::uint32_t>(offset)), mSize(static_cast<std::uint32_t>(count)) {}

    listcell::Block* mBlock = nullptr;
    std::uint32_t mOffset = 0;  // bytes into the block's storage
    std::uint32_t mSize = 0;
};

// Hands out room in a growing chain of blocks for the list cells of one table as it is bound: a
// cell's values are written into Room, then Keep makes the cell of them. A block is never moved,
// so the cells made so far stay valid as the next block is taken; each block lives as long as a
// cell uses it. The references of the cells made from a block are counted here and added to the
// block's count at once when the arena leaves it: until then the block holds a bias far above any
// count of cells, so cells dropped in the meantime cannot free it.
class ListArena {
public:
    // `firstBytes`: the storage of the first block, taken at the first Room (none for a table
    // without list cells); each later one is twice the size of the one before.
    explicit ListArena(std::size_t firstBytes) : mNextBytes(firstBytes < kLeastBytes ? kLeastBytes : firstBytes) {}
    ListArena(const ListArena&) = delete;
    ListArena& operator=(const ListArena&) = delete;
    ~ListArena() { Leave(); }

    // Space for `count` values, valid until the next Room.
    template <typename T>
    T* Room(std::size_t count) {
        std::size_t at = (mUsed + alignof(T) - 1) & ~(alignof(T) - 1);
        if (!mBlock || at + count * sizeof(T) > mBlock->capacity) {
            NextBlock(count * sizeof(T));
            at = 0;
        }
        return reinterpret_cast<T*>(mBlock->Storage() + at);
    }
    // The first `count` values of the last Room, as a cell.
    template <typename T>
    ListCell<T> Keep(const T* first, std::size_t count) {
        if (count == 0) return {};
        const std::size_t at = static_cast<std::size_t>(reinterpret_cast<const std::byte*>(first) - mBlock->Storage());
        mUsed = at + count * sizeof(T);
        ++mHanded;
        return ListCell<T>(mBlock, at, count);
    }

private:
    static constexpr std::size_t kLeastBytes = 256;
    static constexpr std::size_t kBias = std::size_t{1} << (sizeof(std::size_t) * 8 - 2);
    void NextBlock(std::size_t least);
    // Hands the counted references to the current block and drops the arena's own.
    void Leave() noexcept;

    listcell::Block* mBlock = nullptr;
    std::size_t mUsed = 0;
    std::size_t mHanded = 0;  // cells made from mBlock
    std::size_t mNextBytes;
};
