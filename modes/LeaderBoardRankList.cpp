/*
 * Fills one leaderboard row from an entry, or from null for the player's own empty row. Awake
 * looks up the row's controls by name, and UpdateContent writes them on each call. Since rows are
 * reused for other entries, both the medal look and the plain look are set every time, so nothing
 * of the previous entry stays.
 */
#include "modes/LeaderBoardRankList.h"

#include <string>

#include "backend/UserManager.h"
#include "engine/Graphic.h"
#include "framework/ControlLookup.h"
#include "framework/ResourceManager.h"

namespace {

// Takes positions 0 to 2; the default branch serves the third place. Without a resource manager
// the plain sprite names are used.
std::string MedalSprite(int position) {
    auto* resources = ResourceManager::Instance.Get();
    switch (position) {
        case 0: return resources ? resources->Rank_01 : std::string("Rank_01");
        case 1: return resources ? resources->Rank_02 : std::string("Rank_02");
        default: return resources ? resources->Rank_03 : std::string("Rank_03");
    }
}

}  // namespace

void LeaderBoardRankListCell::Awake() {
    ReuseCell::Awake();
    auto& root = gameObject();
    mObj_BG = FindControlRef(root, "Obj_BG");
    mImage_Rank = FindControl<engine::Image>(root, "Image_Rank");
    mText_Rankinfo = FindControlRef(root, "Text_Rankinfo");
    mText_Rank = FindControl<engine::Text>(root, "Text_Rank");
    mText_Nickname = FindControl<engine::Text>(root, "Text_Nickname");
    mText_Wave = FindControl<engine::Text>(root, "Text_Wave");
}

void LeaderBoardRankListCell::UpdateContent(const LeaderBoardEntry* entry) {
    if (auto* bg = mObj_BG.Get()) bg->SetActive(true);
    // A medal implies an entry, which the reads of entry->Position under `medal` rely on. A
    // negative position gets the plain frame.
    const bool medal = entry && entry->Position >= 0 && entry->Position <= 2;
    if (auto* frame = mText_Rankinfo.Get()) {
        frame->SetActive(!medal);
        if (auto* graphic = frame->GetComponent<engine::Graphic>()) graphic->color = engine::Color::White();
    }
    if (auto* image = mImage_Rank.Get()) {
        image->gameObject().SetActive(medal);
        if (medal) image->sprite = MedalSprite(entry->Position);
    }
    engine::Color rankColor = engine::Color::White();
    if (medal) rankColor = entry->Position == 0 ? kFirst : entry->Position == 1 ? kSecond : kThird;
    if (auto* rank = mText_Rank.Get()) {
        rank->color = rankColor;
        // Positions count from 0, so position 0 shows "1" and position 9 shows "10".
        rank->text = entry ? std::to_string(entry->Position + 1) : "-";
    }
    if (auto* wave = mText_Wave.Get()) wave->text = entry ? std::to_string(entry->StatValue) : "-";
    if (auto* name = mText_Nickname.Get()) {
        // Without an entry the name comes from the player's model, and is cleared if there is no
        // model, so a reused row keeps no old name.
        if (entry) name->text = entry->DisplayName;
        else if (auto* model = UserManager::Instance.Get()) name->text = model->Nickname;
        else name->text.clear();
    }
}
