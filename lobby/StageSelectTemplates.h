// Templates of the stage selection: the two chapter popups with their page of stage buttons, the
// stage button, the item purchase popup, and the item and monster slots of the start popups. Each
// root carries its class name; controls carry their fields' names, array elements "<Field>_<i>".
#pragma once

namespace StageSelectTemplates {
inline constexpr const char* STAGE_BUTTON = "Prefab/UI/Main/StageButtons";
inline constexpr const char* ITEM_SLOT = "Prefab/UI/Main/ItemSlot";
// Stage buttons on a chapter page: a chapter's stage count.
inline constexpr int STAGES_PER_PAGE = 25;
inline constexpr int STAR_COUNT = 3;
}  // namespace StageSelectTemplates

void RegisterStageSelectTemplates();
