/*
 * Registers scenes as builder functions and loads them directly and asynchronously, looking
 * objects up by name to see which exist. Frames are stepped between the checks because loading and
 * activation are spread over them.
 */
#include "EngineFixture.h"
#include "engine/AsyncOperation.h"

using namespace engine;

class SceneTest : public EngineTest {};

TEST_F(SceneTest, SingleLoadReplacesRootsButKeepsPersistentOnes) {
    eng.scenes().Register("A", [] { GameObject::Create("inA"); });
    eng.scenes().Register("B", [] { GameObject::Create("inB"); });
    auto keeper = GameObject::Create("keeper");
    // Has to come before the first load, which would otherwise clear this root too.
    DontDestroyOnLoad(keeper.get());
    ASSERT_TRUE(eng.scenes().LoadScene("A"));
    Frames(1);
    EXPECT_NE(GameObject::Find("inA"), nullptr);
    ASSERT_TRUE(eng.scenes().LoadScene("B"));
    // The old scene's objects are already gone before a frame has run.
    EXPECT_EQ(GameObject::Find("inA"), nullptr);
    Frames(1);
    EXPECT_NE(GameObject::Find("inB"), nullptr);
    EXPECT_NE(GameObject::Find("keeper"), nullptr);
    EXPECT_EQ(eng.scenes().ActiveSceneName(), "B");
}

TEST_F(SceneTest, AsyncLoadReportsProgressAndCompletesOnALaterFrame) {
    eng.scenes().Register("A", [] { GameObject::Create("inA"); });
    auto op = eng.scenes().LoadSceneAsync("A");
    EXPECT_FALSE(op->IsDone());
    Frames(1);
    EXPECT_GT(op->Progress(), 0.0f);
    EXPECT_EQ(GameObject::Find("inA"), nullptr);
    // Holds the load at 0.9 for as long as it is false; setting it back lets the next frame
    // activate the scene.
    op->allowSceneActivation = false;
    Frames(5);
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_FALSE(op->IsDone());
    op->allowSceneActivation = true;
    Frames(1);
    EXPECT_TRUE(op->IsDone());
    EXPECT_NE(GameObject::Find("inA"), nullptr);
}

TEST_F(SceneTest, UnknownSceneIsAnErrorNotACrash) {
    LogCapture log;
    EXPECT_FALSE(eng.scenes().LoadScene("Nope"));
    // The operation returned is not null but already done, so a caller waiting on it does not
    // hang.
    EXPECT_TRUE(eng.scenes().LoadSceneAsync("Nope")->IsDone());
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}
