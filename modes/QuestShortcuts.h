// The go-to shortcuts of quest rows that are not yet complete: every popup above the lobby is
// closed, then the place where the quest is played opens (a lobby page through the event bus, or
// a window of the popup registry). A type without a shortcut only closes the popups.
#pragma once
#include "data/TableEnums.h"

namespace QuestShortcuts {

void MoveTo(DailyQuestType type);

// Each place a shortcut leads to, for the growth quests' own table.
void CloseAllPopups();
void StorePage(float normalized);
void LobbyPage(int page);
void CardSettingTab(int tab);
void StagePreparation();
void ReversePreparation();
void AdsPots();
void InfiniteWave();

}  // namespace QuestShortcuts
