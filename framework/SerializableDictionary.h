// A map kept as two parallel lists, keys and values, so that it is stored with its owner's
// settings. Lookups are linear scans in insertion order; the first pair with a key is the one
// that reads, writes and removals use (stored settings may hold a key twice).
// Failures throw and leave the map unchanged.
#pragma once
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Enum.h"
#include "engine/Invariant.h"
#include "engine/Log.h"

template <typename TKey, typename TValue>
class SerializableDictionary {
public:
    using Pair = std::pair<TKey, TValue>;

    SerializableDictionary() = default;
    explicit SerializableDictionary(int capacity) {
        if (capacity > 0) {
            _keys.reserve(static_cast<std::size_t>(capacity));
            _values.reserve(static_cast<std::size_t>(capacity));
        }
    }
    virtual ~SerializableDictionary() = default;

    // Replaces the contents with lists loaded from storage. Lists of different lengths are cut
    // to the shorter one, with a warning: pairs are only kept where both halves exist.
    void FromLists(std::vector<TKey> keys, std::vector<TValue> values) {
        if (keys.size() != values.size()) {
            engine::Log::Warning("SerializableDictionary: " + std::to_string(keys.size()) + " keys but " +
                                 std::to_string(values.size()) + " values; keeping the first " +
                                 std::to_string(std::min(keys.size(), values.size())) + " pairs");
            std::size_t count = std::min(keys.size(), values.size());
            keys.resize(count);
            values.resize(count);
        }
        _keys = std::move(keys);
        _values = std::move(values);
    }

    bool ContainsKey(const TKey& key) const { return IndexOf(key) >= 0; }

    void Add(const TKey& key, TValue value) {
        CheckKey(key);
        if (ContainsKey(key)) throw std::invalid_argument("key already exsits " + KeyText(key));
        _keys.push_back(key);
        try {
            _values.push_back(std::move(value));
        } catch (...) {
            _keys.pop_back();
            throw;
        }
    }
    void Add(const Pair& pair) { Add(pair.first, pair.second); }

    bool Remove(const TKey& key) {
        CheckKey(key);
        int index = IndexOf(key);
        if (index < 0) return false;
        RemoveAt(index);
        return true;
    }
    // The pair's value is not compared.
    bool Remove(const Pair& pair) { return Remove(pair.first); }

    void RemoveAt(int index) {
        if (index < 0) throw std::out_of_range("Index was out of range: " + std::to_string(index));
        if (index >= Count()) throw std::out_of_range("Out of index");
        if (static_cast<std::size_t>(index) >= _values.size()) throw std::out_of_range("Out of index");
        _keys.erase(_keys.begin() + index);
        _values.erase(_values.begin() + index);
    }

    bool TryGetValue(const TKey& key, TValue& value) const {
        CheckKey(key);
        value = TValue{};
        int index = IndexOf(key);
        if (index < 0) return false;
        value = ValueAt(index);
        return true;
    }

    // Reads or replaces the value of a present key; never adds one.
    TValue& operator[](const TKey& key) { return _values.at(PresentIndex(key)); }
    const TValue& operator[](const TKey& key) const { return _values.at(PresentIndex(key)); }

    void Clear() {
        _keys.clear();
        _values.clear();
    }
    // The pair's value is not compared.
    bool Contains(const Pair& pair) const { return ContainsKey(pair.first); }
    void CopyTo(std::vector<Pair>&, int) const {
        throw std::logic_error("SerializableDictionary::CopyTo is not implemented");
    }

    int Count() const { return static_cast<int>(_keys.size()); }
    bool IsReadOnly() const { return false; }
    // Snapshots: later changes to the map do not show in them.
    std::vector<TKey> Keys() const { return _keys; }
    std::vector<TValue> Values() const { return _values; }

    // (key, value) pairs in order, reading the lists at each step.
    class Iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = std::pair<const TKey&, const TValue&>;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;
        explicit Iterator(const SerializableDictionary* map) : mMap(map) {}
        value_type operator*() const { return {mMap->_keys.at(mPosition), mMap->ValueAt(static_cast<int>(mPosition))}; }
        Iterator& operator++() {
            ++mPosition;
            return *this;
        }
        void operator++(int) { ++mPosition; }
        bool operator==(std::default_sentinel_t) const { return mPosition >= mMap->_keys.size(); }

    private:
        const SerializableDictionary* mMap = nullptr;
        std::size_t mPosition = 0;
    };
    Iterator begin() const { return Iterator(this); }
    std::default_sentinel_t end() const { return {}; }

protected:
    std::vector<TKey> _keys;
    std::vector<TValue> _values;

private:
    int IndexOf(const TKey& key) const {
        for (std::size_t i = 0; i < _keys.size(); ++i)
            if (_keys[i] == key) return static_cast<int>(i);
        return -1;
    }
    int PresentIndex(const TKey& key) const {
        CheckKey(key);
        int index = IndexOf(key);
        if (index < 0) throw std::invalid_argument("key doesn't exsit");
        return index;
    }
    const TValue& ValueAt(int index) const {
        if (static_cast<std::size_t>(index) >= _values.size())
            throw std::out_of_range("SerializableDictionary: no value stored at position " + std::to_string(index));
        return _values[static_cast<std::size_t>(index)];
    }
    static void CheckKey(const TKey& key) {
        if constexpr (std::is_pointer_v<TKey>)
            if (key == nullptr) throw std::invalid_argument("key null");
    }
    static std::string KeyText(const TKey& key) {
        if constexpr (engine::ReflectedEnum<TKey>) {
            auto name = engine::EnumName(key);
            return name.empty() ? std::to_string(engine::ToInt(key)) : std::string(name);
        } else if constexpr (std::is_floating_point_v<TKey>) {
            return engine::ToInvariant(key);
        } else if constexpr (std::is_same_v<TKey, bool>) {
            return key ? "True" : "False";
        } else if constexpr (std::is_arithmetic_v<TKey>) {
            return std::to_string(key);
        } else if constexpr (std::is_convertible_v<const TKey&, std::string>) {
            return std::string(key);
        } else {
            return "(key)";
        }
    }
};

// One language's texts by string-table id.
class StringTableDic : public SerializableDictionary<int, std::string> {
public:
    StringTableDic() = default;
};
