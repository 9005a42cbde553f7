// The device id that finds the guest account survives a damaged, empty or deleted id file as
// long as the save store still holds it.
#include <gtest/gtest.h>

#include "SaveFixture.h"
#include "engine/Files.h"
#include "framework/DeviceIdentifier.h"
#include "framework/GameSaveData.h"

namespace {
class DeviceIdentifierTest : public SaveTest {
protected:
    std::filesystem::path File() const { return folder.Path() / kDeviceIdFile; }
    // A first run: a new id, written to the file and kept in the save store as the title does.
    std::string FirstRun() {
        std::string id = LoadDeviceIdentifier(folder.Path(), store);
        GameSaveData save = GameSaveData::Load(store);
        save.CachedDeviceID = id;
        save.Save(store);
        return id;
    }
};
}  // namespace

TEST_F(DeviceIdentifierTest, AnUnusableFileTakesTheIdTheSaveStoreKeptAndWritesItBack) {
    struct Case {
        const char* what;
        std::optional<std::string> file;   // none: deleted
    };
    for (const Case& c : {Case{"damaged", std::string("\x01garbage")}, Case{"empty", std::string()},
                          Case{"cut short", std::string("0123abcd")}, Case{"deleted", std::nullopt}}) {
        SCOPED_TRACE(c.what);
        std::string id = FirstRun();
        ASSERT_TRUE(IsDeviceIdentifier(id));
        if (c.file) engine::WriteFile(File(), *c.file);
        else std::filesystem::remove(File());
        log.Clear();
        EXPECT_EQ(LoadDeviceIdentifier(folder.Path(), Reopen()), id);
        EXPECT_EQ(engine::ReadFile(File()), id);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "used again and written back"));
        std::filesystem::remove(File());
        GameSaveData cleared = GameSaveData::Load(store);
        cleared.CachedDeviceID.clear();
        cleared.Save(store);
    }
}

TEST_F(DeviceIdentifierTest, OnlyWhenBothAreGoneIsTheDeviceNew) {
    std::string id = FirstRun();
    EXPECT_EQ(LoadDeviceIdentifier(folder.Path(), store), id);   // the file, as it is

    std::filesystem::remove(File());
    GameSaveData save = GameSaveData::Load(store);
    save.CachedDeviceID.clear();
    save.Save(store);
    log.Clear();
    std::string fresh = LoadDeviceIdentifier(folder.Path(), store);
    EXPECT_TRUE(IsDeviceIdentifier(fresh));
    EXPECT_NE(fresh, id);
    EXPECT_EQ(engine::ReadFile(File()), fresh);
    EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "device id"));   // a missing file on a new device is no fault
}

TEST_F(DeviceIdentifierTest, AKeptIdThatIsNoIdIsLoggedAsDamageEvenWithTheFileGone) {
    for (bool filePresent : {false, true}) {
        SCOPED_TRACE(filePresent ? "file damaged" : "file missing");
        FirstRun();
        if (filePresent) engine::WriteFile(File(), "x");
        else std::filesystem::remove(File());
        GameSaveData save = GameSaveData::Load(store);
        save.CachedDeviceID = "not-an-id";
        save.Save(store);
        log.Clear();
        std::string fresh = LoadDeviceIdentifier(folder.Path(), Reopen());
        EXPECT_TRUE(IsDeviceIdentifier(fresh));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "the id kept in the save store is damaged"));
    }
}
