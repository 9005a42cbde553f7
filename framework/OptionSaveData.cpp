/*
 * Lists the option fields that are saved and builds the default chapter maps.
 */
#include "framework/OptionSaveData.h"

// One token gives both the key and the member, so renaming a member changes its stored key: Push
// is kept under "OptionSaveData_Push".
#define OPTION_SAVE_FIELD(name) SaveGameField(#name, &OptionSaveData::name)

std::vector<SaveGameFieldAttribute<OptionSaveData>> OptionSaveData::DeclareSaveFields() {
    return {
        OPTION_SAVE_FIELD(IsInitialized),
        OPTION_SAVE_FIELD(SelectedLanguage),
        OPTION_SAVE_FIELD(SFXSound),
        OPTION_SAVE_FIELD(BGMSound),
        OPTION_SAVE_FIELD(StageChapterOpenDatas),
        OPTION_SAVE_FIELD(ReverseChapterOpenDatas),
        OPTION_SAVE_FIELD(Deviceinit),
        OPTION_SAVE_FIELD(Push),
    };
}

#undef OPTION_SAVE_FIELD

std::map<Chapter, bool> OptionSaveData::DefaultChapterOpenDatas() {
    std::map<Chapter, bool> sent;
    for (Chapter chapter : engine::EnumInfo<Chapter>::values)
        if (chapter <= Chapter::Volcano) sent[chapter] = false;
    return sent;
}
