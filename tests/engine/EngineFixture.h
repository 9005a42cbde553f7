#pragma once
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

// A fresh headless engine on the fixed 1/60 s clock for each test.
class EngineTest : public ::testing::Test {
protected:
    EngineTest() { engine::Log::SetEchoLevel(99); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) eng.Step();
    }
    engine::Engine eng;
};
