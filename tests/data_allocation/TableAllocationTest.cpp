// What binding a table allocates, counted by a replaced global operator new (this program only):
// the table's own storage and its lists' blocks once, and a row's long text values, but nothing
// per cell.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "data/DataParser.h"
#include "data/TableSet.h"

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<std::size_t> gAllocations{0};
}  // namespace

void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
// The other forms too, so that nothing this program frees comes from an allocator it did not
// replace (the sanitizers replace every form they are not given).
void* operator new[](std::size_t size) { return ::operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return ::operator new(size, tag); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

// Monster rows of numbers and short names, in the forms a sheet writes them: plain, spaced,
// quoted, signed, with an exponent, empty.
std::string Monsters(int rows) {
    std::string t =
        "ID,class,level,resources_name,effect_name,max_hp,attack_damage,attack_range,attack_count,move_speed,"
        "target_count,attack_delay,move_type,attack_type,scale,damage_to_shaman,skill_type,skill_delay,"
        "delay_after_skill,reverse_revival_time\r\n";
    for (int id = 1; id <= rows; ++id)
        t += std::to_string(id) + ",1,3,Slime_" + std::to_string(id % 97) +
             ",Hit_01, 1250.5 ,87.25,\"1.5\",+1,7.5e-1,1,1.2,0,2,,1,0,0,0,3.5\r\n";
    return t;
}

// Wave rows with four list cells each (bracketed, plain, spaced) and a ranged float.
std::string Waves(int rows) {
    std::string t = "ID,monster_ids,monster_levels_easy,clear_count,monster_show_seconds,boss_id,boss_level_easy,"
                    "monster_levels_normal,boss_level_normal,monster_levels_hard,boss_level_hard\n";
    for (int id = 1; id <= rows; ++id)
        t += std::to_string(id) + ",[101]/[102]/[103],1/2/3, 30 ,\"1.5\",0,0,5/ 6 /7,0,[10]/[11]/[12],0\n";
    return t;
}

// The allocations of binding `text` into a fresh table, the row type's binding already built and
// the text's header already resolved (both are done once per thread).
template <typename Row>
std::size_t AllocationsOfBinding(const std::string& text, std::size_t& rowsBound) {
    {
        Table<Row> warm;
        DataParser::ParseCsvToDictionary<Row>(text.substr(0, text.find('\n') + 1), [](const Row& r) { return r.ID; },
                                              warm);
    }
    Table<Row> rows;
    std::vector<int> lines;
    const std::size_t before = gAllocations.load();
    const LoadOutcome outcome =
        DataParser::ParseCsvToDictionary<Row>(text, [](const Row& r) { return r.ID; }, rows, &lines);
    const std::size_t made = gAllocations.load() - before;
    EXPECT_TRUE(outcome.ok) << outcome.Describe();
    rowsBound = rows.size();
    return made;
}

TEST(TableAllocations, NumberAndShortTextCellsAllocateNothingPerRow) {
    std::size_t small = 0, large = 0;
    const std::size_t forFew = AllocationsOfBinding<MonsterProto>(Monsters(50), small);
    const std::size_t forMany = AllocationsOfBinding<MonsterProto>(Monsters(5000), large);
    ASSERT_EQ(small, 50u);
    ASSERT_EQ(large, 5000u);
    EXPECT_EQ(forMany, forFew) << "a table of 5000 rows allocates " << forMany << " times, one of 50 rows "
                               << forFew;
}

// The list cells of a table share blocks sized from its text: one for these tables, whatever
// their length.
TEST(TableAllocations, ListCellsAllocateNothingPerRow) {
    std::size_t small = 0, large = 0;
    const std::size_t forFew = AllocationsOfBinding<MonsterGroupProto>(Waves(50), small);
    const std::size_t forMany = AllocationsOfBinding<MonsterGroupProto>(Waves(5050), large);
    ASSERT_EQ(large - small, 5000u);
    EXPECT_EQ(forMany, forFew) << "a table of 5050 rows with four list cells each allocates " << forMany
                               << " times, one of 50 rows " << forFew;
}

// Store rows carry long texts (names, store ids, sale windows): they share the table's block too.
TEST(TableAllocations, StoreTextsAllocateNothingPerRow) {
    auto stores = [](int rows) {
        std::string t = "ID,name,product_name,bundle_name,icon_name,sell_type,payment_type,price,total_gem_count,"
                        "gem_count,gold_count,chest_id,chest_count,card_id,card_count,heart_count,skin_id,limit_count,"
                        "sale_percent,start_time,end_time,display_type,inapp_id,product_type,sort,design_type,"
                        "double_event\n";
        for (int id = 1; id <= rows; ++id)
            t += std::to_string(id) + ",340021,Charge Diamond Package " + std::to_string(id) +
                 ",Store,Chest_Icon_Long_Name_06,3,3,4.99,0,0,0,106,1,0,0,0,0,0,0,2020-01-01 00:00:00,"
                 "2099-12-31 23:59:59,0,com.brackmoor.diamond_package,0,0,0,0\n";
        return t;
    };
    std::size_t small = 0, large = 0;
    const std::size_t forFew = AllocationsOfBinding<StoreProto>(stores(50), small);
    const std::size_t forMany = AllocationsOfBinding<StoreProto>(stores(5050), large);
    ASSERT_EQ(large - small, 5000u);
    EXPECT_EQ(forMany, forFew) << "a store table of 5050 rows allocates " << forMany << " times, one of 50 rows "
                               << forFew;
}

TEST(TableAllocations, ALongTextAllocatesOnlyTheTextItKeeps) {
    auto withLongNames = [](int rows) {
        std::string t = Monsters(rows);
        std::size_t at = 0;
        while ((at = t.find("Hit_01", at)) != std::string::npos) t.replace(at, 6, "Hit_Effect_Long_Name_01");
        return t;
    };
    std::size_t small = 0, large = 0;
    const std::size_t forFew = AllocationsOfBinding<MonsterProto>(withLongNames(50), small);
    const std::size_t forMany = AllocationsOfBinding<MonsterProto>(withLongNames(1050), large);
    EXPECT_EQ(forMany - forFew, 1000u);
}

}  // namespace
