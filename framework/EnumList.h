// One value per declared value of an enumeration, kept as a list so that it is stored with its
// owner's settings. The slot of a key is its position among the declared values, not its number:
// an enumeration with values 0-6 and 8 has eight slots and 8 is slot 7.
//
// Keyed and positional access first pads the stored list with default values up to one per
// declared value; a longer stored list (saved when the enumeration had more values) is kept as
// it is. Every access outside the list throws std::out_of_range.
#pragma once
#include <cstddef>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/Enum.h"

// The untyped face of every EnumList.
class EnumListBase {
public:
    virtual ~EnumListBase() = default;
    // The enumeration's declared values, as numbers in ascending order.
    virtual std::vector<long long> GetEnumValues() const { throw std::logic_error("EnumListBase::GetEnumValues is not implemented"); }
};

template <engine::ReflectedEnum TEnum, typename TValue>
class EnumList : public EnumListBase {
public:
    // The declared values in ascending order; shared by every list of this type.
    static constexpr const auto& sEnumArray = engine::EnumInfo<TEnum>::values;

    EnumList() {
        mList.reserve(sEnumArray.size());
        EnsureSize();
    }

    // The number of declared values, whatever the stored list's length.
    int Count() const { return static_cast<int>(sEnumArray.size()); }

    void EnsureSize() {
        while (mList.size() < sEnumArray.size()) mList.emplace_back();
    }

    TValue& operator[](TEnum key) {
        std::size_t position = PositionOf(key);
        EnsureSize();
        return mList[position];
    }
    // Reads as if padded, without changing the stored list.
    TValue operator[](TEnum key) const {
        std::size_t position = PositionOf(key);
        return position < mList.size() ? mList[position] : TValue{};
    }

    TValue GetValue(TEnum key) { return (*this)[key]; }
    TValue GetValue(int index) {
        EnsureSize();
        return mList[CheckedIndex(index, "GetValue")];
    }
    void SetValue(int index, TValue value) {
        EnsureSize();
        mList[CheckedIndex(index, "SetValue")] = std::move(value);
    }
    // The key's number used directly as the position; right only for enumerations numbered 0 … n-1.
    TValue GetFast(TEnum key) {
        EnsureSize();
        return mList[CheckedIndex(engine::ToInt(key), "GetFast")];
    }
    void SetFast(TEnum key, TValue value) {
        EnsureSize();
        mList[CheckedIndex(engine::ToInt(key), "SetFast")] = std::move(value);
    }

    std::vector<long long> GetEnumValues() const override {
        std::vector<long long> numbers;
        for (TEnum v : sEnumArray) numbers.push_back(static_cast<long long>(v));
        return numbers;
    }

    // The stored list as persisted with the owner; loading replaces it as it is, without padding.
    const std::vector<TValue>& StoredList() const { return mList; }
    void LoadStoredList(std::vector<TValue> list) { mList = std::move(list); }

    // (key, value) pairs in the enumeration's order, reading the stored list at each step
    // without padding it: a stored list shorter than the enumeration throws at the first missing slot.
    class Iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = std::pair<TEnum, TValue>;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;
        Iterator(const EnumList* list, std::size_t position) : mList(list), mPosition(position) {}
        value_type operator*() const {
            if (mPosition >= mList->mList.size())
                throw std::out_of_range("EnumList: the stored list has no slot " + std::to_string(mPosition) + " (it holds " +
                                        std::to_string(mList->mList.size()) + ")");
            return {sEnumArray[mPosition], mList->mList[mPosition]};
        }
        Iterator& operator++() {
            ++mPosition;
            return *this;
        }
        void operator++(int) { ++mPosition; }
        bool operator==(const Iterator& other) const { return mPosition == other.mPosition; }

    private:
        const EnumList* mList = nullptr;
        std::size_t mPosition = 0;
    };
    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(this, sEnumArray.size()); }

private:
    static std::size_t PositionOf(TEnum key) {
        int position = engine::EnumPosition(key);
        if (position < 0)
            throw std::out_of_range("EnumList: " + std::to_string(static_cast<long long>(engine::ToInt(key))) +
                                    " is not a declared value of the enumeration");
        return static_cast<std::size_t>(position);
    }
    std::size_t CheckedIndex(long long index, const char* operation) const {
        if (index < 0 || static_cast<std::size_t>(index) >= mList.size())
            throw std::out_of_range(std::string("EnumList::") + operation + ": position " + std::to_string(index) +
                                    " is outside the stored list of " + std::to_string(mList.size()));
        return static_cast<std::size_t>(index);
    }

    std::vector<TValue> mList;
};
