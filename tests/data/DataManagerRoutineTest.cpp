#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "data/DataManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"

using namespace engine;

namespace {
Routine CoAwait(Coroutine load, int* frames) {
    co_await load;
    *frames = static_cast<int>(Time::FrameCount());
}
}  // namespace

// The shipped sample set, loaded the way the title does: a routine polls the worker each frame.
TEST(DataManagerRoutine, LoadsTheSampleSetThroughTheWorkerAndPublishesOnTheMainThread) {
    Log::SetEchoLevel(99);
    Engine eng;
    Resources::SetAssetsFolder(std::string(BRACKMOOR_SOURCE_DIR) + "/assets");
    auto* manager = GameObject::Create("Managers")->AddComponent<DataManager>();
    ASSERT_EQ(DataManager::Instance.Get(), manager);
    int doneAt = -1;
    Coroutine load = manager->LoadProtoDataAsync();
    eng.StartRoutine(CoAwait(load, &doneAt));
    // Headless frames take no time, so give the worker wall time between them.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int frames = 0;
    while (!load.IsDone() && std::chrono::steady_clock::now() < until) {
        eng.Step();
        ++frames;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(load.IsDone());
    ASSERT_TRUE(DataManager::LastOutcome().ok) << DataManager::LastOutcome().Describe();
    EXPECT_GE(doneAt, 1);
    EXPECT_GE(frames, 2);  // parsed on the worker while frames went on
    EXPECT_GE(DataManager::Animals().size(), 12u);
    EXPECT_EQ(DataManager::Stats().size(), 30u);
    EXPECT_EQ(DataManager::AllStages().size(),
              DataManager::Cemeteries().size() + DataManager::Deserts().size() + DataManager::Volcanoes().size());
    EXPECT_GT(DataManager::GameSettings().CardMaxLevel, 0);
}
