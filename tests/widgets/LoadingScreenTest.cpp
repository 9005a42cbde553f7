/*
 * Drives the loading screen made from its real template: showing and hiding it, picking a tip, and
 * following an asynchronous operation as a percentage and a fill bar. The fixture sets the assets
 * folder, string table and language first, then registers and instantiates the template, and puts
 * the global settings back afterwards. Tests hold an operation themselves or load a real scene,
 * step the engine, and read the text and bar from the screen's named controls.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "framework/ControlLookup.h"
#include "framework/LoadingManager.h"
#include "framework/LocalizationBase.h"
#include "framework/StringConstants.h"
#include "framework/StringTable.h"
#include "widgets/DefaultLoading.h"
#include "widgets/FrameworkTemplates.h"

using namespace engine;

namespace {
class LoadingScreenTest : public ::testing::Test {
protected:
    // The assets folder is a global setting, so the former one is saved before the body replaces
    // it and is restored in the destructor.
    LoadingScreenTest() : mFormerAssets(Resources::AssetsFolder()) {
        Log::SetEchoLevel(99);
        Resources::SetAssetsFolder(std::string(BRACKMOOR_SOURCE_DIR) + "/assets");
        // Drops strings left by an earlier test, so that the tips are looked up afresh in the
        // language set next.
        StringTable::ResetForNewProcess();
        LocalizationBase::SetLanguage(SupportedLanguage::EN);
        RegisterFrameworkTemplates();
        auto object = Instantiate(Resources::Load(FrameworkTemplates::LOADING_MANAGER));
        // Keeps the screen alive across a scene change, which the real scene load below depends
        // on.
        DontDestroyOnLoad(object.get());
        loading = object->GetComponent<LoadingManager>();
    }
    ~LoadingScreenTest() override {
        StringTable::ResetForNewProcess();
        LocalizationBase::SetLanguage(SupportedLanguage::KR);
        Resources::SetAssetsFolder(mFormerAssets);
    }
    GameObject& Screen() { return loading->DefaultCanvas()->gameObject(); }
    std::string ProgressText() { return FindControl<Text>(Screen(), "Text_Progress")->text; }
    float Fill() { return FindControl<Image>(Screen(), "Image_Fill")->FillAmount(); }

    // Declared ahead of the other members and built before the constructor body runs, so an engine
    // exists when the template is instantiated.
    Engine eng;
    LoadingManager* loading = nullptr;

private:
    std::string mFormerAssets;
};
}  // namespace

TEST_F(LoadingScreenTest, NotReadyBeforeTheFirstShowAndHiddenUntilThen) {
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(LoadingManager::Instance.Get(), loading);
    ASSERT_NE(loading->DefaultCanvas(), nullptr);
    EXPECT_FALSE(loading->IsReady());
    EXPECT_FALSE(Screen().ActiveSelf());
    EXPECT_EQ(loading->LoadingCamera()->depth, LoadingManager::HIDDEN_CAMERA_DEPTH);
}

TEST_F(LoadingScreenTest, ShowingRaisesTheCameraAndPutsUpATip) {
    loading->ShowLoadingCanvas();
    EXPECT_TRUE(loading->IsReady());
    EXPECT_TRUE(Screen().ActiveSelf());
    EXPECT_EQ(loading->LoadingCamera()->depth, LoadingManager::SHOWN_CAMERA_DEPTH);
    std::set<std::string> tips;
    // TIP_MAX is exclusive: the last valid tip id is TIP_MAX - 1. The tip is picked at random, so
    // the test accepts whichever member of this set appears.
    for (int id = StringConstants::TIP_MIN; id < StringConstants::TIP_MAX; ++id) tips.insert(StringTable::GetString(id));
    EXPECT_EQ(tips.count(FindControl<Text>(Screen(), "Text_Tip")->text), 1u);

    loading->HideLoadingCavnas();
    EXPECT_FALSE(Screen().ActiveSelf());
    EXPECT_EQ(loading->LoadingCamera()->depth, LoadingManager::HIDDEN_CAMERA_DEPTH);
    EXPECT_EQ(loading->CurrentCanvas(), loading->DefaultCanvas());
}

TEST_F(LoadingScreenTest, ProgressShowsWholePercentsRoundedHalfToEvenAndTheBarUnrounded) {
    loading->ShowLoadingCanvas();
    auto operation = std::make_shared<AsyncOperation>();
    auto wait = loading->WaitAsyncOperation(operation);
    // No frame has run yet, so the wait writes the current progress as soon as it is started.
    EXPECT_EQ(ProgressText(), "0%");
    struct Case {
        float progress;
        const char* text;
    };
    // 0.125 and 0.375 are exact in binary, so they give true halves: 12.5 goes down to the even 12
    // and 37.5 up to the even 38. Rounding halves upwards would show 13% for the first. The bar
    // takes the raw fraction.
    for (Case c : {Case{0.125f, "12%"}, Case{0.375f, "38%"}, Case{0.45f, "45%"}, Case{0.9f, "90%"}}) {
        operation->SetProgress(c.progress);
        eng.Step();
        EXPECT_EQ(ProgressText(), c.text);
        EXPECT_FLOAT_EQ(Fill(), c.progress);
    }
    // Progress alone does not end the wait; the operation has to be completed and a frame has to
    // pass.
    EXPECT_FALSE(wait.IsDone());
    operation->Complete();
    eng.Step();
    EXPECT_TRUE(wait.IsDone());
    EXPECT_EQ(ProgressText(), "100%");
    EXPECT_EQ(Fill(), 1.0f);
}

TEST_F(LoadingScreenTest, ALoadAlreadyDoneShowsAHundredAtOnce) {
    loading->ShowLoadingCanvas();
    auto operation = std::make_shared<AsyncOperation>();
    operation->Complete();
    // The operation is complete before the wait begins, so the wait finishes within this call and
    // no engine step is needed.
    auto wait = loading->WaitAsyncOperation(operation);
    EXPECT_TRUE(wait.IsDone());
    EXPECT_EQ(ProgressText(), "100%");
    EXPECT_EQ(Fill(), 1.0f);
}

TEST_F(LoadingScreenTest, FollowsARealSceneLoadToItsEnd) {
    SceneManager::Current().Register("MainScene", [] { GameObject::Create("Lobby"); });
    loading->ShowLoadingCanvas();
    auto wait = loading->WaitAsyncOperation(SceneManager::Current().LoadSceneAsync("MainScene"));
    // The limit of ten frames turns a load that does not finish into a failed check instead of an
    // endless loop.
    for (int i = 0; i < 10 && !wait.IsDone(); ++i) eng.Step();
    EXPECT_TRUE(wait.IsDone());
    EXPECT_EQ(ProgressText(), "100%");
    EXPECT_NE(GameObject::Find("Lobby"), nullptr);
    EXPECT_TRUE(Screen().ActiveSelf());  // the screen outlives the scene it covers
}

TEST_F(LoadingScreenTest, TipIsNeverTheIdPastTheLastOne) {
    // A fixed seed makes the 200 picks repeatable, so a failure can be reproduced.
    Random::Seed(7);
    // The text just past the range is fetched for comparison, which would reveal a random pick
    // that treats its upper bound as inclusive.
    std::string beyond = StringTable::GetString(StringConstants::TIP_MAX);
    for (int i = 0; i < 200; ++i) {
        loading->ShowLoadingCanvas();
        EXPECT_NE(FindControl<Text>(Screen(), "Text_Tip")->text, beyond);
    }
}
