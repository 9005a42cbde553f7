// A fresh engine, bus and data folder for the service wrappers, with the game events raised
// recorded by value name and arg1.
#pragma once
#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "backend/AdsService.h"
#include "backend/LocalNotificationService.h"
#include "backend/PurchaseStore.h"
#include "backend/ServiceContext.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "framework/EventManager.h"

// Set-up and tear-down reset the same process-wide services and event bus, so a test starts
// without an earlier test's state and leaves none of its own behind.
class ServiceFixture : public ::testing::Test {
protected:
    struct RaisedEvent {
        std::string name;
        std::string arg1;
        std::any arg2;
    };

    ServiceFixture() {
        engine::Log::SetEchoLevel(99);
        EventManager::ResetForNewProcess();
        ServiceContext::Reset();
        AdsService::Instance().Reset();
        PurchaseStore::Instance().Reset();
        LocalNotificationService::Instance().Reset();
        // mkdtemp writes the folder's final name over the six X characters, so it needs this
        // writable local string and not a literal.
        std::string pattern = (std::filesystem::temp_directory_path() / "brackmoor-services-XXXXXX").string();
        mDataFolder = mkdtemp(pattern.data());
        mPreviousDataPath = engine::Application::persistentDataPath;
        engine::Application::persistentDataPath = mDataFolder.string();
    }
    ~ServiceFixture() override {
        // Members are destroyed only after this body ends, so the engine and mRaised, which the
        // Record lambdas reach through their captured this, still exist during these resets.
        AdsService::Instance().Reset();
        PurchaseStore::Instance().Reset();
        LocalNotificationService::Instance().Reset();
        ServiceContext::Reset();
        EventManager::ResetForNewProcess();
        engine::Application::persistentDataPath = mPreviousDataPath;
        std::error_code error;
        // The overload taking an error_code reports a failed delete through it and does not throw
        // for it, which matters inside a destructor.
        std::filesystem::remove_all(mDataFolder, error);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) eng.Step();
    }

    // Records every raise of the given game events.
    void Record(std::initializer_list<GAME_EVENT> events) {
        // One processor is registered per listed event, and all of them append to mRaised, so the
        // list keeps the order of the calls across different events.
        for (GAME_EVENT value : events)
            EventManager::registerEventProcessor(nullptr, value, EventManager::EVENT_FIRST_PRIORITY,
                                                 [this](const EventPtr& record) {
                                                     RaisedEvent raised{record->eventType().Name(), "", {}};
                                                     // An event of another type is still recorded, by
                                                     // name alone, with arg1 and arg2 left empty.
                                                     if (auto* arg = dynamic_cast<const Event_CommonEventArg*>(record.get())) {
                                                         raised.arg1 = arg->arg1;
                                                         raised.arg2 = arg->arg2;
                                                     }
                                                     mRaised.push_back(std::move(raised));
                                                 });
    }
    std::vector<std::string> RaisedNames() const {
        std::vector<std::string> names;
        for (const auto& raised : mRaised) names.push_back(raised.name);
        return names;
    }

    // Every line of a service log in the data folder.
    std::vector<engine::Json> LogLines(const std::string& fileName) const {
        // The file is read afresh on each call, one JSON value per line; a file that cannot be
        // opened gives an empty list.
        std::vector<engine::Json> lines;
        std::ifstream in(mDataFolder / fileName);
        for (std::string line; std::getline(in, line);) lines.push_back(engine::Json::parse(line));
        return lines;
    }

    // Declared first, so it is built before the other members and destroyed after them.
    engine::Engine eng;
    std::filesystem::path mDataFolder;
    std::string mPreviousDataPath;
    std::vector<RaisedEvent> mRaised;
};
