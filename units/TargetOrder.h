// The ordering steps of the unit managers' targeting queries: a stable sort that allocates nothing
// (the queries run every frame for every fighting unit, on lists of a few dozen entries at most),
// and "keep the last n" / "keep the first n" of a sorted list.
//
// Each query collects (key, unit) entries in live-list order into a reused buffer, sorts them by
// key with StableSort (equal keys keep live-list order) and trims them with KeepLast or KeepFirst.
#pragma once
#include <cstddef>
#include <utility>
#include <vector>

namespace target_order {

// Insertion sort: stable, in place, no allocation.
template <typename T, typename Less>
void StableSort(std::vector<T>& items, Less less) {
    for (std::size_t i = 1; i < items.size(); ++i) {
        T item = std::move(items[i]);
        std::size_t j = i;
        while (j > 0 && less(item, items[j - 1])) {
            items[j] = std::move(items[j - 1]);
            --j;
        }
        items[j] = std::move(item);
    }
}

// When the list is longer than n, drops entries from its front until n remain (none for n <= 0).
template <typename T>
void KeepLast(std::vector<T>& items, int n) {
    std::size_t keep = n > 0 ? static_cast<std::size_t>(n) : 0;
    if (items.size() <= keep) return;
    items.erase(items.begin(), items.end() - static_cast<std::ptrdiff_t>(keep));
}

// The first min(n, length) entries.
template <typename T>
void KeepFirst(std::vector<T>& items, int n) {
    std::size_t keep = n > 0 ? static_cast<std::size_t>(n) : 0;
    if (items.size() > keep) items.erase(items.begin() + static_cast<std::ptrdiff_t>(keep), items.end());
}

}  // namespace target_order
