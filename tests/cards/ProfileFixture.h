// The lobby with the real profile popup and its tabs over the sample tables: the shipped shaman
// figures, the player owning the basic skin in colour 1, and a rewarded-video service scripted by
// each test.
#pragma once
#include <string>

#include "backend/AdsManager.h"
#include "backend/AdsService.h"
#include "cards/CardTemplates.h"
#include "cards/PopupUserProfile.h"
#include "engine/BundleTemplates.h"
#include "tests/lobby/StageSelectFixture.h"
#include "tests/units/ShippedFigures.h"
#include "units/BattleFigures.h"
#include "units/ShamanManager.h"

class ProfileTest : public StageSelectTest {
protected:
    ProfileTest() {
        // The figures the game ships: every skin's shaman in every colour.
        EXPECT_TRUE(ShippedFigures());
        RegisterBattleFigures(ShippedFigures());
        ShamanManager::Init();
        RegisterCardTemplates();
        model->HasSkin = {{1, {{1, true}}}};
        profile = registry->PopupUserProfile();
    }
    ~ProfileTest() override {
        ShamanManager::Init();
        engine::BundleTemplates::Reset();
        AdsService::Instance().Reset();
    }
    // A rewarded-video service that ends every video with `outcome` (the ads manager made once).
    void UseAds(AdsOutcome outcome) {
        if (!AdsManager::Instance) {
            AdsService::Instance().Reset();
            engine::GameObject::Create("AdsManager", &manager->gameObject())->AddComponent<AdsManager>()->InitLoad("player");
        }
        AdsService::Instance().SetSettings({outcome, AdsCallbackOrder::RewardFirst});
    }
    std::string FigureName() const { return profile->mObj_CurrentShaman ? profile->mObj_CurrentShaman->Name() : ""; }

    PopupUserProfile* profile = nullptr;
};
