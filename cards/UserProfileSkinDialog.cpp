/*
 * Fills the skin list from the data tables and runs each child popup as a coroutine that turns the
 * profile's figure off, waits for the popup to close and turns the figure on again. The running
 * coroutine is kept in mChild, and both click handlers return early until it is done, so the tab
 * never has two popups open at once.
 */
#include "cards/UserProfileSkinDialog.h"

#include "backend/UserManager.h"
#include "cards/PopupSelectSkinColor.h"
#include "cards/PopupSkinStats.h"
#include "data/DataManager.h"
#include "engine/Format.h"
#include "framework/ControlLookup.h"
#include "framework/GameEvent.h"
#include "framework/StringTable.h"
#include "framework/ToastManager.h"
#include "lobby/MainWindowLinker.h"

namespace {
void ShamanOnOff(bool on) { EventManager::performNewCommonEventArg(GAME_EVENT::PROFILE_SHAMAN_ON_OFF, on); }
}  // namespace

void UserProfileSkinDialog::Awake() {
    auto& root = gameObject();
    mScrollView = FindControl<CharacterSkinScrollView>(root, "ScrollView");
    mText_HasSkin = FindControl<engine::Text>(root, "Text_HasSkin");
    UserProfileDialogBase::Awake();
}

void UserProfileSkinDialog::Open() {
    UserProfileDialogBase::Open();
    const UserManager* model = UserManager::Instance.Get();
    if (auto* text = mText_HasSkin.Get())
        text->text = engine::Format("{0} / {1}", model ? static_cast<int>(model->HasSkin.size()) : 0,
                                    static_cast<int>(DataManager::CharacterSkins().size()));
    ShowRows();
}

void UserProfileSkinDialog::ShowRows() {
    std::vector<CharacterSkinProto> rows;
    // The rows are copied because the list takes over the vector it is given.
    for (const auto& [id, row] : DataManager::CharacterSkins()) rows.push_back(row);
    if (auto* list = mScrollView.Get()) list->SetCellData(std::move(rows));
}

void UserProfileSkinDialog::OnClickSkin(CharacterSkinListCell& cell) {
    if (!mChild.IsDone()) return;
    const CharacterSkinProto& row = cell.ProtoData();
    const UserManager* model = UserManager::Instance.Get();
    // With no user model every skin counts as not owned, so the click ends in the toast.
    if (!model || !model->HasSkin.contains(row.ID)) {
        if (auto* toast = ToastManager::Instance.Get()) toast->Show(StringTable::GetString(row.NoHaveDesc));
        return;
    }
    mChild = StartCoroutine(CoSelectColour(engine::Ref<UserProfileSkinDialog>(this), row));
}

// The row is taken by value because the coroutine outlives the click, and ShowRows replaces the
// list's data before it ends.
engine::Routine UserProfileSkinDialog::CoSelectColour(engine::Ref<UserProfileSkinDialog> self, CharacterSkinProto row) {
    auto* registry = MainWindowLinker::Instance.Get();
    auto* colours = registry ? registry->PopupSelectSkinColor() : nullptr;
    if (!colours) co_return;
    ShamanOnOff(false);
    auto closed = colours->OpenPopup(std::move(row));
    co_await closed;
    // The dialog may be gone after the wait, hence the test. Rebuilding the rows lets the list
    // show a skin changed in the popup.
    if (self) self->ShowRows();
    // The profile gave its figure back under the old name; the true event takes the new one.
    auto* profile = registry->PopupUserProfile();
    const UserManager* model = UserManager::Instance.Get();
    if (profile && model) profile->SetResourceName(model->SkinName());
    ShamanOnOff(true);
}

void UserProfileSkinDialog::OnClickStatInfo() {
    if (!mChild.IsDone()) return;
    mChild = StartCoroutine(CoStats());
}

// Needs no reference to the dialog, since it touches none of its members after the wait.
engine::Routine UserProfileSkinDialog::CoStats() {
    auto* registry = MainWindowLinker::Instance.Get();
    auto* stats = registry ? registry->PopupSkinStats() : nullptr;
    if (!stats) co_return;
    ShamanOnOff(false);
    auto closed = stats->OpenPopup();
    co_await closed;
    ShamanOnOff(true);
}
