/*
 * Prepares a window test for code that shows localised messages. The constructor points asset
 * loading at the source tree, starts the string tables afresh in English and registers the window
 * templates, so a test body can spawn a template by path straight away. Controls are then reached
 * by name through the spawned component. The destructor puts the shared language and asset folder
 * back for whatever runs next in the process.
 */
#pragma once
#include <string>

#include "engine/Resources.h"
#include "framework/ControlLookup.h"
#include "framework/LocalizationBase.h"
#include "framework/StringTable.h"
#include "framework/WindowTemplates.h"
#include "WindowFixture.h"

// The window stack plus the game's string tables in English and the framework's window
// templates registered; Spawn makes one under the persistent managers object.
class GlobalMessageTest : public WindowTest {
protected:
    // The former folder is read in the initialiser list because the body overwrites it.
    GlobalMessageTest() : mFormerAssets(engine::Resources::AssetsFolder()) {
        engine::Resources::SetAssetsFolder(std::string(BRACKMOOR_SOURCE_DIR) + "/assets");
        StringTable::ResetForNewProcess();
        LocalizationBase::SetLanguage(SupportedLanguage::EN);
        WindowTemplates::Register();
    }
    ~GlobalMessageTest() override {
        StringTable::ResetForNewProcess();
        LocalizationBase::SetLanguage(SupportedLanguage::KR);
        engine::Resources::SetAssetsFolder(mFormerAssets);
    }

    template <typename T>
    T* Spawn(const char* path) {
        auto object = engine::Instantiate(engine::Resources::Load(path), &manager->gameObject());
        return object ? object->template GetComponent<T>() : nullptr;
    }
    template <typename T>
    T* Control(engine::Component* owner, const char* name) {
        return FindControl<T>(owner->gameObject(), name).Get();
    }
    bool Shown(engine::Component* owner, const char* name) {
        auto* object = FindControlObject(owner->gameObject(), name);
        // A name that isn't found counts as not shown, so a false result alone doesn't prove the
        // control exists.
        return object && object->ActiveInHierarchy();
    }

private:
    std::string mFormerAssets;
};
