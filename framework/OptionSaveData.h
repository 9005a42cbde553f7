// The options kept on the device: language, sound, notifications, and which chapter-start
// analytics events were already sent.
#pragma once
#include <map>

#include "data/TableEnums.h"
#include "framework/SaveData.h"
#include "framework/SupportedLanguage.h"

class OptionSaveData : public SaveData<OptionSaveData> {
public:
    static constexpr const char* TypeName = "OptionSaveData";
    static std::vector<SaveGameFieldAttribute<OptionSaveData>> DeclareSaveFields();

    bool IsInitialized = false;
    SupportedLanguage SelectedLanguage = SupportedLanguage::EN;
    bool SFXSound = true;
    bool BGMSound = true;
    std::map<Chapter, bool> StageChapterOpenDatas = DefaultChapterOpenDatas();
    std::map<Chapter, bool> ReverseChapterOpenDatas = DefaultChapterOpenDatas();
    int Deviceinit = 0;
    bool Push = true;

    // Chapters Cemetery to Volcano, none sent yet.
    static std::map<Chapter, bool> DefaultChapterOpenDatas();
};
