#include "data/OrderedMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Vector.h"

namespace {

std::vector<int> Keys(const OrderedMap<int, std::string>& map) {
    std::vector<int> keys;
    for (const auto& [key, value] : map) keys.push_back(key);
    return keys;
}

TEST(OrderedMap, KeepsInsertionOrderAndRefusesARepeatedKey) {
    OrderedMap<int, std::string> map;
    EXPECT_EQ(map.Find(3), nullptr);  // an empty map has no index yet
    EXPECT_FALSE(map.Contains(3));
    for (int key : {30, -5, 10, 0, 20}) EXPECT_TRUE(map.Add(key, "v" + std::to_string(key)));
    EXPECT_FALSE(map.Add(10, "again"));
    EXPECT_EQ(map.At(10), "v10");  // the first value stays
    EXPECT_EQ(Keys(map), (std::vector<int>{30, -5, 10, 0, 20}));
    EXPECT_EQ(map.EntryAt(1).second, "v-5");
    EXPECT_THROW(map.At(7), std::out_of_range);

    *map.Find(0) = "changed";
    EXPECT_EQ(map.At(0), "changed");
    map.Clear();
    EXPECT_TRUE(map.empty());
    EXPECT_FALSE(map.Contains(30));
    EXPECT_TRUE(map.Add(30, "back"));
    EXPECT_EQ(Keys(map), (std::vector<int>{30}));
}

// A map of a few entries compares them all; past eight it builds its index from them. Either way
// it finds every key, refuses a repeat, and drops entries keeping the order of the rest.
TEST(OrderedMap, GrowsAnIndexPastAFewEntriesAndDropsEntriesInOrder) {
    for (int count : {1, 7, 8, 9, 40}) {
        OrderedMap<int, std::string> map;
        for (int key = 0; key < count; ++key) ASSERT_TRUE(map.Add(key * 7, std::to_string(key)));
        for (int key = 0; key < count; ++key) {
            EXPECT_FALSE(map.Add(key * 7, "again")) << count;
            ASSERT_NE(map.Find(key * 7), nullptr) << count;
            EXPECT_EQ(*map.Find(key * 7), std::to_string(key));
        }
        EXPECT_FALSE(map.Contains(3));
        map.RemoveIf([](const std::string& value) { return std::stoi(value) % 2 == 1; });
        std::vector<int> expected;
        for (int key = 0; key < count; key += 2) expected.push_back(key * 7);
        EXPECT_EQ(Keys(map), expected) << count;
        for (int key = 0; key < count; ++key) EXPECT_EQ(map.Contains(key * 7), key % 2 == 0) << count << " " << key;
        EXPECT_TRUE(map.Add(7, "back"));
        EXPECT_EQ(map.At(7), "back");
    }
}

// Consecutive IDs, IDs that share their low bits (multiples of a large power of two, which crowd
// one slot until the index spreads them), the integer extremes and a grid's cells.
TEST(OrderedMap, FindsEveryKeyOfAnyPattern) {
    std::vector<std::vector<int>> patterns(3);
    for (int i = 0; i < 5000; ++i) patterns[0].push_back(1000 + i);
    for (int i = 0; i < 5000; ++i) patterns[1].push_back((i - 2500) * 65536);
    patterns[2] = {std::numeric_limits<int>::min(), -1, 0, 1, std::numeric_limits<int>::max()};
    for (const std::vector<int>& keys : patterns) {
        OrderedMap<int, int> map;
        if (keys.size() > 100) map.Reserve(keys.size() / 2);  // growing past a reservation
        for (std::size_t i = 0; i < keys.size(); ++i) ASSERT_TRUE(map.Add(keys[i], static_cast<int>(i)));
        ASSERT_EQ(map.size(), keys.size());
        for (std::size_t i = 0; i < keys.size(); ++i) {
            ASSERT_NE(map.Find(keys[i]), nullptr) << keys[i];
            EXPECT_EQ(*map.Find(keys[i]), static_cast<int>(i));
            EXPECT_FALSE(map.Add(keys[i], -1));
            EXPECT_EQ(map.EntryAt(i).first, keys[i]);
        }
        EXPECT_FALSE(map.Contains(keys.front() + 1 == keys[1] ? keys.back() + 1 : 12345));
        OrderedMap<int, int> copy = map;
        EXPECT_EQ(*copy.Find(keys.back()), static_cast<int>(keys.size() - 1));
    }

    OrderedMap<engine::Vector3Int, bool> cells;
    for (int x = -20; x < 20; ++x)
        for (int y = -20; y < 20; ++y) ASSERT_TRUE(cells.Add({x, y, 0}, (x + y) % 2 == 0));
    EXPECT_EQ(cells.size(), 1600u);
    EXPECT_TRUE(cells.At({-20, -20, 0}));
    EXPECT_FALSE(cells.At({3, 4, 0}));
    EXPECT_FALSE(cells.Contains({0, 0, 1}));
}

}  // namespace
