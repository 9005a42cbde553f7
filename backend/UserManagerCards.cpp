// Merging newly received cards into the collection: new cards are revealed one by one, a
// completed synergy is announced, and a first legendary card may ask for a store review.
#include <algorithm>

#include "backend/PlayerModelServices.h"
#include "backend/UserManager.h"
#include "data/DataManager.h"
#include "engine/Format.h"
#include "engine/Log.h"

namespace {

constexpr int COMPLETED_SYNERGY = 10019;
constexpr int TITLE_NOTICE = 20001;
constexpr int REVIEW = 110014;
constexpr int CONFIRM = 1;
constexpr int CANCEL = 8;

// Call this after the card is in HasCard, since the card itself is part of the check. With a
// synergy of cards 1, 2 and 3, getting 3 announces it if 1 and 2 are held; otherwise nothing is
// shown.
void AnnounceCompletedSynergy(const UserManager& model, int cardId) {
    for (const auto& [synergyId, synergy] : DataManager::Synergies()) {
        if (std::find(synergy.CardIDs.begin(), synergy.CardIDs.end(), cardId) == synergy.CardIDs.end()) continue;
        bool complete = std::all_of(synergy.CardIDs.begin(), synergy.CardIDs.end(),
                                    [&](int id) { return model.HasCard.count(id) != 0; });
        if (complete && PlayerModelServices::QueueSlideMessage)
            PlayerModelServices::QueueSlideMessage(
                SlideNoticeKind::Synergy,
                engine::Format(PlayerModelServices::Text(COMPLETED_SYNERGY), PlayerModelServices::Text(synergy.Name)));
        return;  // only the first synergy holding the card counts
    }
}

}  // namespace

engine::Coroutine UserManager::UpdateCards(std::map<int, CardData> cards) {
    return StartCoroutine(CoWaitUpdateCards(engine::Ref<UserManager>(this), std::move(cards)));
}

// Both parameters are taken by value because the coroutine outlives the call that started it.
engine::Routine UserManager::CoWaitUpdateCards(engine::Ref<UserManager> self, std::map<int, CardData> cards) {
    std::vector<std::pair<int, CardData>> ordered(cards.begin(), cards.end());
    // Lower grades come first, so the highest is revealed last; the stable sort keeps equal grades
    // in id order.
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) {
        return static_cast<int>(a.second.GradeType()) < static_cast<int>(b.second.GradeType());
    });

    bool metLegend = false;
    for (const auto& [id, card] : ordered) {
        UserManager* model = self.Get();
        if (!model) co_return;
        // A card already owned just takes its new data, with no popup and no synergy check.
        if (model->HasCard.count(id)) {
            model->HasCard[id] = card;
            continue;
        }
        // Stored before the popup opens, so the card is kept even if the model goes away during
        // the wait.
        model->HasCard[id] = card;
        if (PlayerModelServices::OpenNewCardPopup) {
            if (auto popup = PlayerModelServices::OpenNewCardPopup(card)) co_await popup;
        }
        // The popup may stay open for long, so the model is looked up again before use.
        model = self.Get();
        if (!model) co_return;
        AnnounceCompletedSynergy(*model, id);
        if (!metLegend) metLegend = card.GradeType() == GradeType::Legend;
    }

    if (!metLegend) co_return;
    bool asked = PlayerModelServices::GetFirstLegendReview ? PlayerModelServices::GetFirstLegendReview() : false;
    // Without a popup hook the flag stays unset, so a later legendary card can still ask.
    if (asked || !PlayerModelServices::OpenYesNoPopup) co_return;
    auto answer = PlayerModelServices::OpenYesNoPopup(TITLE_NOTICE, REVIEW, CONFIRM, CANCEL);
    if (answer) co_await answer;
    // Recorded for a no as well as a yes, so the question does not return.
    if (PlayerModelServices::SetFirstLegendReview) PlayerModelServices::SetFirstLegendReview(true);
    if (answer && answer->Value && PlayerModelServices::OpenStorePage) PlayerModelServices::OpenStorePage();
}
