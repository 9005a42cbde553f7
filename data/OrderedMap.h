// A dictionary that enumerates its entries in insertion order (tables keep file order,
// and lookups such as "the first row with this level" depend on it).
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

template <typename Key, typename Value>
class OrderedMap {
public:
    using Entry = std::pair<Key, Value>;
    using const_iterator = typename std::vector<Entry>::const_iterator;

    void Reserve(std::size_t count) {
        mEntries.reserve(count);
        if (count > kLinear && count * 2 > mSlots.size()) Rehash(count * 2);
    }
    void Clear() {
        mEntries.clear();
        std::fill(mSlots.begin(), mSlots.end(), 0u);
    }

    // False, and nothing changes, when the key is already present.
    template <typename V = Value>
    bool Add(const Key& key, V&& value) {
        if (mSlots.empty() && mEntries.size() < kLinear) {
            for (const Entry& entry : mEntries)
                if (entry.first == key) return false;
            mEntries.emplace_back(key, std::forward<V>(value));
            return true;
        }
        if ((mEntries.size() + 1) * 2 > mSlots.size()) Rehash((mEntries.size() + 1) * 2);
        std::size_t slot = Home(key);
        std::size_t probes = 0;
        while (const std::uint32_t taken = mSlots[slot]) {
            if (mEntries[taken - 1].first == key) return false;
            slot = (slot + 1) & (mSlots.size() - 1);
            ++probes;
        }
        mSlots[slot] = static_cast<std::uint32_t>(mEntries.size() + 1);
        mEntries.emplace_back(key, std::forward<V>(value));
        if (probes > kLongestRun && !mScattered) {
            // Keys that crowd together in the low bits (multiples of a power of two): spread them.
            mScattered = true;
            Rehash(mSlots.size());
        }
        return true;
    }

    // Drops the entries whose value meets `drop`, keeping the order of the rest.
    template <typename Drop>
    void RemoveIf(Drop&& drop) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < mEntries.size(); ++i) {
            if (drop(std::as_const(mEntries[i].second))) continue;
            if (kept != i) mEntries[kept] = std::move(mEntries[i]);
            ++kept;
        }
        if (kept == mEntries.size()) return;
        mEntries.erase(mEntries.begin() + static_cast<std::ptrdiff_t>(kept), mEntries.end());
        if (!mSlots.empty()) Rehash(mSlots.size());
    }

    const Value* Find(const Key& key) const {
        const std::size_t position = Position(key);
        return position == kAbsent ? nullptr : &mEntries[position].second;
    }
    Value* Find(const Key& key) {
        const std::size_t position = Position(key);
        return position == kAbsent ? nullptr : &mEntries[position].second;
    }
    bool Contains(const Key& key) const { return Position(key) != kAbsent; }
    const Value& At(const Key& key) const {
        const Value* v = Find(key);
        if (!v) throw std::out_of_range("OrderedMap: key not present");
        return *v;
    }

    std::size_t size() const { return mEntries.size(); }
    bool empty() const { return mEntries.empty(); }
    const_iterator begin() const { return mEntries.begin(); }
    const_iterator end() const { return mEntries.end(); }
    const Entry& EntryAt(std::size_t position) const { return mEntries[position]; }

private:
    static constexpr std::size_t kAbsent = ~std::size_t{0};

    static constexpr std::size_t kLongestRun = 32;
    // A map of this few entries has no index: a look-up compares them all, as cheap as hashing.
    static constexpr std::size_t kLinear = 8;

    // The index is open addressing over a power-of-two count of slots, each holding an entry's
    // position plus one (0 is a free slot), at most half of them taken: adding a row allocates
    // nothing once the map has its size. A key's first slot is its hash's low bits, so the
    // consecutive IDs of a table fill consecutive slots (a large table is built without a cache
    // miss per row); keys that collide there are spread by Fibonacci hashing instead.
    std::size_t Home(const Key& key) const {
        const auto hash = static_cast<std::uint64_t>(std::hash<Key>{}(key));
        if (mScattered) return static_cast<std::size_t>((hash * 0x9E3779B97F4A7C15ull) >> mShift);
        return static_cast<std::size_t>(hash) & (mSlots.size() - 1);
    }
    std::size_t Position(const Key& key) const {
        if (mSlots.empty()) {
            for (std::size_t i = 0; i < mEntries.size(); ++i)
                if (mEntries[i].first == key) return i;
            return kAbsent;
        }
        std::size_t slot = Home(key);
        while (const std::uint32_t taken = mSlots[slot]) {
            if (mEntries[taken - 1].first == key) return taken - 1;
            slot = (slot + 1) & (mSlots.size() - 1);
        }
        return kAbsent;
    }
    void Rehash(std::size_t least) {
        std::size_t count = 16;
        unsigned shift = 60;
        while (count < least) {
            count *= 2;
            --shift;
        }
        mSlots.assign(count, 0u);
        mShift = shift;
        for (std::size_t i = 0; i < mEntries.size(); ++i) {
            std::size_t slot = Home(mEntries[i].first);
            while (mSlots[slot]) slot = (slot + 1) & (count - 1);
            mSlots[slot] = static_cast<std::uint32_t>(i + 1);
        }
    }

    std::vector<Entry> mEntries;
    std::vector<std::uint32_t> mSlots;
    unsigned mShift = 64;
    bool mScattered = false;
};
