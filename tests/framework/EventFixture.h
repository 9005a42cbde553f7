#pragma once
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "framework/EventManager.h"

// A fresh engine, an empty bus and a log capture for each test.
class EventTest : public ::testing::Test {
protected:
    EventTest() {
        engine::Log::SetEchoLevel(99);
        EventManager::ResetForNewProcess();
    }
    ~EventTest() override { EventManager::ResetForNewProcess(); }

    engine::Engine eng;
    engine::LogCapture log;
};
