#pragma once
#include <gtest/gtest.h>

#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "framework/AESEncryption.h"
#include "tests/engine/TempFolder.h"

// A store on a fresh file, the default key text and a log capture for each test.
class SaveTest : public ::testing::Test {
protected:
    SaveTest() {
        engine::Log::SetEchoLevel(99);
        AESEncryption::SetKeyText(AESEncryption::DEFAULT_KEY_TEXT);
        store.Open(folder.Path() / "save.db");
    }
    ~SaveTest() override { AESEncryption::SetKeyText(AESEncryption::DEFAULT_KEY_TEXT); }

    // Writes the store to disk and reads it back in a new store, as the next run would.
    engine::KeyValueStore& Reopen() {
        store.Save();
        store.Close();
        store.Open(folder.Path() / "save.db");
        return store;
    }

    TempFolder folder;
    engine::KeyValueStore store;
    engine::LogCapture log;
};
