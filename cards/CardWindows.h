// Every card window and the card page, for the registries that hand them out and the game's
// start-up: the built screens and the stand-ins of those still to come.
#pragma once
#include "cards/CardStandIns.h"
#include "cards/CardSettingDeckDialog.h"
#include "cards/CardSettingSynergyDialog.h"
#include "cards/CardSettingSynthesisDialog.h"
#include "cards/CardTemplates.h"
#include "cards/MainCardSettingDialog.h"
#include "cards/PopupBook.h"
#include "cards/PopupCardSettingScrollView.h"
#include "cards/PopupPVPDeckSetting.h"
#include "cards/PopupSynthesisResult.h"
#include "cards/PopupUpdateCard.h"
#include "cards/PopupUpgradeAndInfo.h"
#include "cards/SynergyPopups.h"
