// The lobby with the real profile popup and its tabs over the sample tables: the shaman figures of
// two skins in every colour, the player owning the basic skin in colour 1, and a rewarded-video
// service scripted by each test.
#pragma once
#include <string>

#include "backend/AdsManager.h"
#include "backend/AdsService.h"
#include "cards/CardTemplates.h"
#include "cards/PopupUserProfile.h"
#include "engine/BundleTemplates.h"
#include "tests/lobby/StageSelectFixture.h"
#include "units/BattleFigures.h"
#include "units/ShamanManager.h"

class ProfileTest : public StageSelectTest {
protected:
    ProfileTest() {
        std::string figures;
        for (const char* skin : {"Shaman_Basic", "Shaman_Frost"})
            for (int colour = 1; colour <= 3; ++colour)
                figures += std::string(figures.empty() ? "" : ",") + R"({"name": ")" + skin + "_S" + std::to_string(colour) +
                           R"(", "skeleton": "shaman"})";
        std::string error;
        auto catalogue = FigureCatalogue::Parse(
            R"({"skeletons": {"shaman": [{"name": "idle", "duration": 1}]}, "figures": [)" + figures + "]}", error);
        EXPECT_TRUE(catalogue) << error;
        RegisterBattleFigures(std::make_shared<const FigureCatalogue>(std::move(*catalogue)));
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
