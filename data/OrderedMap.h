// A dictionary that enumerates its entries in insertion order (tables keep file order,
// and lookups such as "the first row with this level" depend on it).
#pragma once
#include <cstddef>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

template <typename Key, typename Value>
class OrderedMap {
public:
    using Entry = std::pair<Key, Value>;
    using const_iterator = typename std::vector<Entry>::const_iterator;

    void Reserve(std::size_t count) {
        mEntries.reserve(count);
        mIndex.reserve(count);
    }
    void Clear() {
        mEntries.clear();
        mIndex.clear();
    }

    // False, and nothing changes, when the key is already present.
    bool Add(const Key& key, Value value) {
        auto [it, added] = mIndex.try_emplace(key, mEntries.size());
        if (!added) return false;
        mEntries.emplace_back(key, std::move(value));
        return true;
    }

    const Value* Find(const Key& key) const {
        auto it = mIndex.find(key);
        return it == mIndex.end() ? nullptr : &mEntries[it->second].second;
    }
    Value* Find(const Key& key) {
        auto it = mIndex.find(key);
        return it == mIndex.end() ? nullptr : &mEntries[it->second].second;
    }
    bool Contains(const Key& key) const { return mIndex.count(key) != 0; }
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
    std::vector<Entry> mEntries;
    std::unordered_map<Key, std::size_t> mIndex;
};
