#include "server/CardPool.h"

#include "data/DataManager.h"

namespace server {

namespace {
template <typename Visit>
void EachCard(Visit visit) {
    for (const auto& [id, row] : DataManager::Animals()) visit(id, row.GradeType);
    for (const auto& [id, row] : DataManager::Skills())
        if (row.UseType == SkillUseType::Card && !DataManager::Animals().Contains(id)) visit(id, row.GradeType);
}
}  // namespace

std::vector<int> AllCards() {
    std::vector<int> ids;
    EachCard([&](int id, GradeType) { ids.push_back(id); });
    return ids;
}

std::vector<int> CardsOfGrade(GradeType grade) {
    std::vector<int> ids;
    EachCard([&](int id, GradeType g) {
        if (g == grade) ids.push_back(id);
    });
    return ids;
}

std::optional<GradeType> GradeOfCard(int cardId) {
    if (const AnimalProto* animal = DataManager::Animals().Find(cardId)) return animal->GradeType;
    if (const SkillProto* skill = DataManager::Skills().Find(cardId))
        if (skill->UseType == SkillUseType::Card) return skill->GradeType;
    return std::nullopt;
}

}  // namespace server
