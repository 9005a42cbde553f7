/*
 * Checks a list with one slot per declared enumeration value. Keyed access and GetValue turn a key
 * into its position among the declared values, while the Fast accessors use the key's number
 * itself as the slot, so the two agree only where value and position are equal. Stored lists of
 * another length are accepted: a short one is padded on keyed access, a long one is kept whole.
 */
#include "framework/EnumList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// Shaped like the game's enumerations: dense, with a gap, and starting at 1.
enum class TestClass { Tanker = 0, Attacker = 1, Helper = 2, Skill = 3 };
// 7 is left out, so Gacha has value 8 but position 7.
enum class TestBgm { Title = 0, Lobby = 1, Stage = 2, Boss = 3, Pvp = 4, Win = 5, Lose = 6, Gacha = 8 };
enum class TestChest { Star = 1, Bronze, Silver, Gold, Ruby, Sapphire, Emerald, Diamond, Royal, Epic, Mythic, Legend };
}  // namespace
BRACKMOOR_ENUM(TestClass, Tanker, Attacker, Helper, Skill)
BRACKMOOR_ENUM(TestBgm, Title, Lobby, Stage, Boss, Pvp, Win, Lose, Gacha)
BRACKMOOR_ENUM(TestChest, Star, Bronze, Silver, Gold, Ruby, Sapphire, Emerald, Diamond, Royal, Epic, Mythic, Legend)

TEST(EnumList, SlotsArePositionsNotValues) {
    EnumList<TestBgm, std::string> sounds;
    EXPECT_EQ(sounds.Count(), 8);
    EXPECT_EQ(sounds.StoredList(), std::vector<std::string>(8));
    sounds[TestBgm::Gacha] = "gacha.ogg";
    EXPECT_EQ(sounds.GetValue(TestBgm::Gacha), "gacha.ogg");
    EXPECT_EQ(sounds.GetValue(7), "gacha.ogg");
    EXPECT_THROW(sounds.GetFast(TestBgm::Gacha), std::out_of_range);  // 8 is no slot of 8
    // Lose lies before the gap, so its value 6 is also its slot.
    EXPECT_EQ(sounds.GetFast(TestBgm::Lose), "");

    EnumList<TestChest, int> particles;
    EXPECT_EQ(particles.Count(), 12);
    particles[TestChest::Star] = 1;
    particles[TestChest::Legend] = 12;
    EXPECT_EQ(particles.GetValue(0), 1);
    EXPECT_EQ(particles.GetValue(11), 12);
    // Legend is 12, but the last slot is 11.
    EXPECT_THROW(particles.SetFast(TestChest::Legend, 5), std::out_of_range);
    EXPECT_EQ(particles.GetFast(TestChest::Star), 0);  // value 1 is slot 1, which holds Bronze's
    EXPECT_EQ(particles.GetEnumValues(), (std::vector<long long>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
}

TEST(EnumList, EnumeratesPairsInValueOrder) {
    EnumList<TestClass, int> upgrades;
    for (TestClass c : {TestClass::Tanker, TestClass::Attacker, TestClass::Helper, TestClass::Skill}) EXPECT_EQ(upgrades[c], 0);
    upgrades[TestClass::Attacker] = 3;
    std::vector<std::pair<TestClass, int>> seen;
    for (auto [key, value] : upgrades) seen.emplace_back(key, value);
    EXPECT_EQ(seen, (std::vector<std::pair<TestClass, int>>{
                        {TestClass::Tanker, 0}, {TestClass::Attacker, 3}, {TestClass::Helper, 0}, {TestClass::Skill, 0}}));
}

TEST(EnumList, StoredListsOfAnotherLength) {
    // Shorter: the first keyed access pads it; enumerating before that fails at the first missing slot.
    EnumList<TestClass, int> shorter;
    shorter.LoadStoredList({5, 6});
    std::vector<int> seen;
    // The walk covers slots 0 and 1, then throws at slot 2; the two values read before that remain
    // in seen.
    EXPECT_THROW(
        for (auto [key, value] : shorter) seen.push_back(value), std::out_of_range);
    EXPECT_EQ(seen, (std::vector<int>{5, 6}));
    EXPECT_EQ(shorter[TestClass::Attacker], 6);
    EXPECT_EQ(shorter.StoredList(), (std::vector<int>{5, 6, 0, 0}));

    // Longer: kept; only the positional accessors reach the extra slots.
    EnumList<TestClass, int> longer;
    longer.LoadStoredList({1, 2, 3, 4, 5, 6});
    // Count is the number of declared values, not the stored length of 6.
    EXPECT_EQ(longer.Count(), 4);
    int pairs = 0;
    for (auto pair : longer) {
        (void)pair;
        ++pairs;
    }
    EXPECT_EQ(pairs, 4);
    EXPECT_EQ(longer.GetValue(5), 6);
    // Slot 4 belongs to no declared value, yet a position within the stored length can be written.
    longer.SetValue(4, 50);
    EXPECT_EQ(longer.StoredList(), (std::vector<int>{1, 2, 3, 4, 50, 6}));
    EXPECT_THROW(longer.GetValue(6), std::out_of_range);
    EXPECT_THROW(longer.SetValue(-1, 0), std::out_of_range);

    // A const list reads as if padded and does not change.
    EnumList<TestClass, int> stored;
    stored.LoadStoredList({9});
    const auto& view = stored;
    EXPECT_EQ(view[TestClass::Tanker], 9);
    EXPECT_EQ(view[TestClass::Skill], 0);
    EXPECT_EQ(stored.StoredList().size(), 1u);
}

TEST(EnumList, UndeclaredKeysThrowAndChangeNothing) {
    EnumList<TestBgm, int> list;
    list.LoadStoredList({1, 2});
    auto undeclared = static_cast<TestBgm>(7);
    try {
        // The key is checked before any padding, so the failed write leaves the stored list at two
        // slots.
        list[undeclared] = 1;
        FAIL() << "expected out_of_range";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("7 is not a declared value"), std::string::npos) << e.what();
    }
    // Taken as a key, not a position: 7 would be the last slot of a full list.
    EXPECT_THROW(list.GetValue(undeclared), std::out_of_range);
    EXPECT_EQ(list.StoredList(), (std::vector<int>{1, 2}));
    const auto& view = list;
    EXPECT_THROW(view[static_cast<TestBgm>(-1)], std::out_of_range);
}

TEST(EnumList, TheBaseHasNoValues) {
    EnumListBase base;
    EXPECT_THROW(base.GetEnumValues(), std::logic_error);
    EnumList<TestClass, int> list;
    // Through the base reference the derived list's values are still found.
    const EnumListBase& asBase = list;
    EXPECT_EQ(asBase.GetEnumValues(), (std::vector<long long>{0, 1, 2, 3}));
}
