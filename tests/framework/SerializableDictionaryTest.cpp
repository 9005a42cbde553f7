/*
 * These tests pin down the behaviour of a dictionary kept as a list of keys and a list of values,
 * using the int-to-string StringTableDic. Pairs stay in the order they were added, and a lookup
 * takes the first pair whose key matches. Add refuses a key already present, but FromLists accepts
 * stored lists as they are, duplicates included, after cutting them to equal length. Misuse is
 * reported by exceptions whose type and text are both checked.
 */
#include "framework/SerializableDictionary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"

namespace {
// Copies the pairs through the dictionary's own iteration, so order and duplicates can be compared
// with a plain vector.
std::vector<std::pair<int, std::string>> Pairs(const StringTableDic& map) {
    std::vector<std::pair<int, std::string>> out;
    for (auto [key, value] : map) out.emplace_back(key, value);
    return out;
}

template <typename F>
std::string ErrorText(F action) {
    try {
        action();
    } catch (const std::exception& e) {
        return e.what();
    }
    // Returned when nothing was thrown. It matches none of the expected texts, so an action that
    // wrongly succeeds fails the comparison.
    return "(no error)";
}
}  // namespace

TEST(SerializableDictionary, AddEnumerateRemove) {
    StringTableDic texts;
    texts.Add(1001, "A");
    texts.Add({1002, "B"});
    EXPECT_EQ(Pairs(texts), (std::vector<std::pair<int, std::string>>{{1001, "A"}, {1002, "B"}}));
    EXPECT_EQ(texts[1002], "B");
    // Writing through the index operator replaces the value of a key that exists; it does not
    // insert, as the failure cases below show.
    texts[1002] = "B2";
    EXPECT_EQ(texts[1002], "B2");

    EXPECT_TRUE(texts.Remove(1001));
    EXPECT_FALSE(texts.Remove(1001));
    EXPECT_EQ(texts.Keys(), std::vector<int>{1002});
    EXPECT_EQ(texts.Values(), std::vector<std::string>{"B2"});
    EXPECT_EQ(texts.Count(), 1);
    EXPECT_FALSE(texts.IsReadOnly());
    texts.Clear();
    EXPECT_EQ(texts.Count(), 0);
}

TEST(SerializableDictionary, FailuresAndTheirTexts) {
    StringTableDic texts;
    texts.Add(1001, "A");
    struct Case { const char* what; std::function<void()> action; std::string text; };
    const std::vector<Case> cases = {
        {"second Add", [&] { texts.Add(1001, "again"); }, "key already exsits 1001"},
        {"read of an absent key", [&] { (void)texts[5]; }, "key doesn't exsit"},
        {"write of an absent key", [&] { texts[5] = "x"; }, "key doesn't exsit"},
        {"RemoveAt(Count)", [&] { texts.RemoveAt(1); }, "Out of index"},
        {"CopyTo", [&] { std::vector<StringTableDic::Pair> target(3); texts.CopyTo(target, 0); }, "not implemented"},
    };
    for (const auto& c : cases) {
        EXPECT_NE(ErrorText(c.action).find(c.text), std::string::npos) << c.what << ": " << ErrorText(c.action);
        // A failed call must leave the contents untouched. The cases share one dictionary, so a
        // change made by one of them would also upset those after it.
        EXPECT_EQ(texts.Keys(), std::vector<int>{1001}) << c.what;
        EXPECT_EQ(texts.Values(), std::vector<std::string>{"A"}) << c.what;
    }
    EXPECT_THROW(texts.Add(1001, "x"), std::invalid_argument);
    EXPECT_THROW((void)texts[5], std::invalid_argument);
    // With one pair stored, index 0 is the only valid one, so both 1 and -1 are out of range.
    EXPECT_THROW(texts.RemoveAt(1), std::out_of_range);
    EXPECT_THROW(texts.RemoveAt(-1), std::out_of_range);
    std::vector<StringTableDic::Pair> target;
    EXPECT_THROW(texts.CopyTo(target, 0), std::logic_error);

    std::string value = "stale";
    EXPECT_FALSE(texts.TryGetValue(5, value));
    // A failed TryGetValue also overwrites the output with an empty value, so a caller cannot keep
    // its own fallback in that variable.
    EXPECT_EQ(value, "");
    EXPECT_TRUE(texts.TryGetValue(1001, value));
    EXPECT_EQ(value, "A");
}

TEST(SerializableDictionary, PairOperationsCompareKeysOnly) {
    StringTableDic texts;
    texts.Add(1001, "A");
    texts.Add(1002, "B");
    EXPECT_TRUE(texts.Contains({1002, "something else"}));
    // The value in the pair is ignored, so this removes 1002 although its stored value is "B".
    EXPECT_TRUE(texts.Remove({1002, "something else"}));
    EXPECT_FALSE(texts.ContainsKey(1002));
}

TEST(SerializableDictionary, StoredDuplicatesUseTheFirstPair) {
    StringTableDic texts;
    texts.FromLists({5, 7, 5}, {"first", "seven", "second"});
    EXPECT_TRUE(texts.ContainsKey(5));
    EXPECT_EQ(texts[5], "first");
    // Count includes both pairs with key 5, so it can be larger than the number of different keys.
    EXPECT_EQ(texts.Count(), 3);
    EXPECT_EQ(Pairs(texts).size(), 3u);
    EXPECT_THROW(texts.Add(5, "third"), std::invalid_argument);
    EXPECT_TRUE(texts.Remove(5));
    // Remove took out only the first pair with key 5, which uncovers the second. One Remove is
    // thus no guarantee that the key is gone.
    EXPECT_EQ(texts[5], "second");
}

TEST(SerializableDictionary, KeysAreASnapshot) {
    StringTableDic texts;
    texts.Add(1, "a");
    auto keys = texts.Keys();
    texts.Add(2, "b");
    // The list was taken before the second Add and does not follow it, so callers may change the
    // dictionary while walking the keys.
    EXPECT_EQ(keys, std::vector<int>{1});
}

TEST(SerializableDictionary, StoredListsOfDifferentLengthAreCutToWholePairs) {
    engine::Log::SetEchoLevel(99);
    struct Case { std::vector<int> keys; std::vector<std::string> values; std::vector<std::pair<int, std::string>> pairs; };
    const std::vector<Case> cases = {
        {{1, 2, 3}, {"a"}, {{1, "a"}}},
        {{1}, {"a", "b", "c"}, {{1, "a"}}},
        {{}, {"a"}, {}},
        {{1, 2}, {"a", "b"}, {{1, "a"}, {2, "b"}}},
    };
    for (const auto& c : cases) {
        engine::LogCapture capture;
        StringTableDic texts;
        texts.FromLists(c.keys, c.values);
        EXPECT_EQ(Pairs(texts), c.pairs);
        EXPECT_EQ(texts.Keys().size(), texts.Values().size());
        // Unequal lengths give one warning per FromLists call, however many entries are dropped.
        // Three keys with one value lose two keys and still log once.
        EXPECT_EQ(capture.Count(engine::LogLevel::Warning), c.keys.size() == c.values.size() ? 0 : 1);
    }
    StringTableDic cut;
    cut.FromLists({1, 2, 3}, {"a"});
    // A key that lost its value is absent in every respect, so reading it throws as for a key
    // never stored.
    EXPECT_FALSE(cut.ContainsKey(2));
    EXPECT_THROW((void)cut[2], std::invalid_argument);
}
