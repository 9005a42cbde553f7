#include "server/CardPool.h"

#include <array>
#include <memory>
#include <string>
#include <unordered_map>

#include "data/DataManager.h"

namespace server {

namespace {

template <typename Visit>
void EachCard(Visit visit) {
    for (const auto& [id, row] : DataManager::Animals()) visit(id, row.GradeType);
    for (const auto& [id, row] : DataManager::Skills())
        if (row.UseType == SkillUseType::Card && !DataManager::Animals().Contains(id)) visit(id, row.GradeType);
}

// Every call that rolls a chest or judges a card line reads these; they are built once for each
// table set (known by its digest) rather than filtered from the tables on every draw.
struct Pools {
    std::string digest;
    std::vector<int> all;
    std::array<std::vector<int>, 8> byGrade;   // indexed by the grade's value; others stay empty
    std::unordered_map<int, GradeType> grades;
};

const Pools& Current() {
    // One copy per thread: calls run on several workers, and a copy never changes under its reader.
    thread_local std::unique_ptr<Pools> pools;
    const std::string& digest = DataManager::CurrentSet().Digest;
    if (!pools || pools->digest != digest) {
        auto made = std::make_unique<Pools>();
        made->digest = digest;
        EachCard([&](int id, GradeType grade) {
            made->all.push_back(id);
            const auto index = static_cast<size_t>(grade);
            if (index < made->byGrade.size()) made->byGrade[index].push_back(id);
            made->grades.emplace(id, grade);
        });
        pools = std::move(made);
    }
    return *pools;
}

}  // namespace

const std::vector<int>& AllCards() { return Current().all; }

const std::vector<int>& CardsOfGrade(GradeType grade) {
    static const std::vector<int> kNone;
    const auto index = static_cast<size_t>(grade);
    const Pools& pools = Current();
    return index < pools.byGrade.size() ? pools.byGrade[index] : kNone;
}

std::optional<GradeType> GradeOfCard(int cardId) {
    const Pools& pools = Current();
    auto it = pools.grades.find(cardId);
    if (it == pools.grades.end()) return std::nullopt;
    return it->second;
}

}  // namespace server
