/*
 * Sorts a short list by key alone, then trims copies of it from either end; the letter beside each
 * key tells equal entries apart.
 */
#include "units/TargetOrder.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using Entry = std::pair<int, char>;  // key, identity

TEST(TargetOrder, EqualKeysKeepTheirOrderAndTheTrimsKeepTheRightEnd) {
    std::vector<Entry> items{{5, 'a'}, {9, 'b'}, {7, 'c'}, {5, 'd'}, {9, 'e'}};
    target_order::StableSort(items, [](const Entry& x, const Entry& y) { return x.first < y.first; });
    EXPECT_EQ(items, (std::vector<Entry>{{5, 'a'}, {5, 'd'}, {7, 'c'}, {9, 'b'}, {9, 'e'}}));

    struct Case {
        int n;
        std::vector<char> last, first;
    };
    // The sorted order is a d c b e, so n = 2 keeps b e at the end and a d at the start. An n at
    // or above the size keeps everything, and zero or less keeps nothing.
    for (const Case& c : {Case{2, {'b', 'e'}, {'a', 'd'}}, Case{5, {'a', 'd', 'c', 'b', 'e'}, {'a', 'd', 'c', 'b', 'e'}},
                          Case{9, {'a', 'd', 'c', 'b', 'e'}, {'a', 'd', 'c', 'b', 'e'}}, Case{0, {}, {}}, Case{-1, {}, {}}}) {
        auto last = items, first = items;
        target_order::KeepLast(last, c.n);
        target_order::KeepFirst(first, c.n);
        std::vector<char> gotLast, gotFirst;
        for (auto& e : last) gotLast.push_back(e.second);
        for (auto& e : first) gotFirst.push_back(e.second);
        EXPECT_EQ(gotLast, c.last) << c.n;
        EXPECT_EQ(gotFirst, c.first) << c.n;
    }
}
