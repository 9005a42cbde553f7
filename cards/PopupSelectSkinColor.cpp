/*
 * Previews, wears and buys the colours of one skin. OnClickColors is the centre: it selects a
 * slot, swaps the preview figure and chooses between the price, the wear button and the worn mark,
 * while Refresh redraws what does not depend on the selection. Both read ownership from
 * UserManager, so the wear and buy routines first apply the server's reply and then call both
 * again. mLastIndex names the selected slot and also the figure on show, so the old figure must be
 * returned before it changes.
 */
#include "cards/PopupSelectSkinColor.h"

#include "backend/RequestCards.h"
#include "backend/ResponseCards.h"
#include "backend/UserManager.h"
#include "data/DataManager.h"
#include "engine/Format.h"
#include "framework/ControlLookup.h"
#include "framework/GameEvent.h"
#include "framework/StringConstants.h"
#include "framework/StringTable.h"
#include "framework/ToastManager.h"
#include "lobby/LobbyCalls.h"
#include "units/ShamanManager.h"

namespace {

constexpr float FIGURE_SCALE = 220;

// Gives the skin's owned colours, each mapped to whether it is worn, or null without a model or an
// entry for the skin. The pointer leads into the model's own table, so callers look it up afresh
// instead of keeping it across a wait.
const std::map<int, bool>* OwnedColours(int skinId) {
    const UserManager* model = UserManager::Instance.Get();
    if (!model) return nullptr;
    auto it = model->HasSkin.find(skinId);
    return it == model->HasSkin.end() ? nullptr : &it->second;
}

int Gems() {
    const UserManager* model = UserManager::Instance.Get();
    return model ? model->Currency.Cash() : 0;
}

// Collects field_0, field_1 and so on up to the first number missing, so that a control's position
// equals its suffix. A gap ends the list: with _0, _1 and _3 present, only two are returned.
template <typename T>
std::vector<engine::Ref<T>> FindNumbered(engine::GameObject& root, const std::string& field) {
    std::vector<engine::Ref<T>> found;
    for (int i = 0;; ++i) {
        auto control = FindControl<T>(root, field + "_" + std::to_string(i));
        if (!control) break;
        found.push_back(control);
    }
    return found;
}

std::vector<engine::Ref<engine::GameObject>> FindNumberedObjects(engine::GameObject& root, const std::string& field) {
    std::vector<engine::Ref<engine::GameObject>> found;
    for (int i = 0;; ++i) {
        auto object = FindControlRef(root, field + "_" + std::to_string(i));
        if (!object) break;
        found.push_back(object);
    }
    return found;
}

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (auto* o = object.Get()) o->SetActive(shown);
}

}  // namespace

void PopupSelectSkinColor::Awake() {
    WindowBase::Awake();
    auto& root = gameObject();
    mSkinParent = FindControlRef(root, "SkinParent");
    mText_HaveGem = FindControl<engine::Text>(root, "Text_HaveGem");
    mObj_FreeGem = FindControlRef(root, "Obj_FreeGem");
    mObj_Apply = FindControlRef(root, "Obj_Apply");
    mObj_Wearing = FindControlRef(root, "Obj_Wearing");
    mText_SkinPrice = FindControl<engine::Text>(root, "Text_SkinPrice");
    mText_AddStatTitle = FindControl<engine::Text>(root, "Text_AddStatTitle");
    mText_AddStatDesc = FindControl<engine::Text>(root, "Text_AddStatDesc");
    mText_HaveColor = FindControl<engine::Text>(root, "Text_HaveColor");
    mObj_Locks = FindNumberedObjects(root, "Obj_Locks");
    mObj_Applys = FindNumberedObjects(root, "Obj_Applys");
    mImage_Colors = FindNumbered<engine::Image>(root, "Image_Colors");
    mObj_Select = FindNumberedObjects(root, "Obj_Select");
    EventManager::Register<&PopupSelectSkinColor::AdsFinishFreeGem>(this, GAME_EVENT::ADS_FINISH_FREE_GEM);
}

// Colours count from 1, so a ResourcesName of "Fox" with colour 2 gives "Fox_S2".
std::string PopupSelectSkinColor::FigureName(int colorId) const {
    return engine::Format("{0}_S{1}", mProtoData ? mProtoData->ResourcesName : std::string(), colorId);
}

PopupSelectSkinColor::Result PopupSelectSkinColor::OpenPopup(CharacterSkinProto proto) {
    Open();
    mProtoData = std::move(proto);
    ShowGems();
    SetShown(mObj_FreeGem, IsFreeGemVideoReady());
    Refresh();
    // The popup starts on colour 1, whichever colour is worn.
    OnClickColors(0);
    RenewWindowResult(mResult);
    return mResult;
}

void PopupSelectSkinColor::ShowGems() {
    if (auto* text = mText_HaveGem.Get()) text->text = std::to_string(Gems());
}

void PopupSelectSkinColor::Refresh() {
    if (!mProtoData) return;
    const std::map<int, bool>* colours = OwnedColours(mProtoData->ID);
    // Slot colours start at 1, so 0 matches none of them and no slot is marked when nothing is
    // worn.
    int worn = 0;
    if (colours)
        for (const auto& [colour, wearing] : *colours)
            if (wearing) {
                worn = colour;
                break;
            }
    for (std::size_t i = 0; i < mObj_Locks.size(); ++i) {
        const int colour = static_cast<int>(i) + 1;
        SetShown(mObj_Locks[i], !colours || !colours->count(colour));
        if (i < mObj_Applys.size()) SetShown(mObj_Applys[i], colour == worn);
        if (i < mImage_Colors.size())
            if (auto* image = mImage_Colors[i].Get()) image->sprite = colour == worn ? ProfileApplyBG : ProfileBG;
    }
    const int owned = colours ? static_cast<int>(colours->size()) : 0;
    if (auto* text = mText_AddStatTitle.Get())
        text->text = StringTable::GetString(StringConstants::SkinBuffName(mProtoData->SkinBuffType));
    // Value is a fraction for one colour: 0.02 with 3 owned colours gives 0.02 * 100 * 3, shown as
    // "+ 6.00%".
    if (auto* text = mText_AddStatDesc.Get())
        text->text = engine::Format("+ {0:F2}%", static_cast<double>(mProtoData->Value) * 100.0 * owned);
    if (auto* text = mText_HaveColor.Get())
        text->text = engine::Format("{0} / {1}", owned, DataManager::GameSettings().SkinColorMaxCount);
}

// Rebuilds the pool name from mLastIndex, so it has to run before a new index is stored. With
// mLastIndex 1 the figure goes back under the name of colour 2. The reference is dropped even if
// the figure was inactive and not handed back.
void PopupSelectSkinColor::ReturnFigure() {
    auto* figure = mObj_Skin.Get();
    if (figure && figure->ActiveSelf()) ShamanManager::ReturnToPool(figure, FigureName(mLastIndex + 1));
    mObj_Skin = {};
}

void PopupSelectSkinColor::OnClickColors(int index) {
    if (!mProtoData) return;
    for (std::size_t i = 0; i < mObj_Select.size(); ++i) SetShown(mObj_Select[i], static_cast<int>(i) == index);
    ReturnFigure();
    mLastIndex = index;
    const int colour = index + 1;
    const std::map<int, bool>* colours = OwnedColours(mProtoData->ID);
    // The price text's parent holds the whole purchase group, so switching the parent shows or
    // hides the offer in one step.
    auto* buyGroup = mText_SkinPrice.Get() ? mText_SkinPrice->gameObject().Parent() : nullptr;
    // Without owned colours this iterator stays empty; the test below checks colours first, so it
    // is not compared or read then.
    auto owned = colours ? colours->find(colour) : std::map<int, bool>::const_iterator{};
    if (colours && owned != colours->end()) {
        if (buyGroup) buyGroup->SetActive(false);
        SetShown(mObj_Apply, !owned->second);
        SetShown(mObj_Wearing, owned->second);
    } else {
        // A colour not owned shows its price alone: the wear button or the worn mark of a colour
        // chosen before would lie under it.
        SetShown(mObj_Apply, false);
        SetShown(mObj_Wearing, false);
        if (buyGroup) buyGroup->SetActive(true);
    }
    if (auto* text = mText_SkinPrice.Get()) text->text = std::to_string(DataManager::GameSettings().SkinColorBuyPrice);
    mObj_Skin = engine::Ref<engine::GameObject>(ShamanManager::CreateOrGetShaman(
        FigureName(colour), {0, 0, 0}, {FIGURE_SCALE, FIGURE_SCALE, FIGURE_SCALE}, mSkinParent.Get(), Layer::UI));
}

// Skin and colour are fixed at the press: choosing another slot while the call runs does not
// change what is worn. mCall is shared with OnClickBuy, so wearing and buying cannot overlap.
void PopupSelectSkinColor::OnClickApply() {
    if (!mProtoData || !mCall.IsDone()) return;
    mCall = StartCoroutine(CoApply(engine::Ref<PopupSelectSkinColor>(this), mProtoData->ID, mLastIndex + 1));
}

engine::Routine PopupSelectSkinColor::CoApply(engine::Ref<PopupSelectSkinColor> self, int skinId, int colorId) {
    auto request = LobbyCalls::Send<RequestApplySkin, ResponseApplySkin>(RequestApplySkin(skinId, colorId), true);
    co_await request;
    if (!LobbyCalls::Succeeded(request)) co_return;
    co_await LobbyCalls::CoApply(request->Result);
    if (!self) co_return;
    self->Refresh();
    // Redraws the slot selected now, which may differ from the colour just sent. This also updates
    // the wear button and worn mark, which Refresh leaves alone.
    self->OnClickColors(self->mLastIndex);
}

void PopupSelectSkinColor::OnClickBuy() {
    if (!mProtoData || !mCall.IsDone()) return;
    // Stops before any call is sent when the gems fall short; a balance equal to the price passes.
    // Without a model Gems gives 0, so a positive price ends here.
    if (Gems() < DataManager::GameSettings().SkinColorBuyPrice) {
        if (auto* toast = ToastManager::Instance.Get()) toast->Show(StringTable::GetString(StringConstants::ERR_NOT_ENOUGH_GEM));
        return;
    }
    mCall = StartCoroutine(CoBuy(engine::Ref<PopupSelectSkinColor>(this), mProtoData->ID, mLastIndex + 1));
}

engine::Routine PopupSelectSkinColor::CoBuy(engine::Ref<PopupSelectSkinColor> self, int skinId, int colorId) {
    auto request = LobbyCalls::Send<RequestBuySkinColor, ResponseBuySkinColor>(RequestBuySkinColor(skinId, colorId), true);
    co_await request;
    if (!LobbyCalls::Succeeded(request)) co_return;
    co_await LobbyCalls::CoApply(request->Result);
    if (!self) co_return;
    self->Refresh();
    self->OnClickColors(self->mLastIndex);
    // Neither Refresh nor OnClickColors touches the gem text, so the new balance needs its own
    // redraw.
    self->ShowGems();
}

void PopupSelectSkinColor::AdsFinishFreeGem(std::shared_ptr<Event_CommonEventArg>) {
    if (!mFreeGem.TakeFinishedVideo(IsCanvasActive())) return;
    engine::Ref<PopupSelectSkinColor> self(this);
    // The callback may run after the popup has gone, so it holds a Ref and tests it instead of
    // capturing this.
    auto showGems = [self] {
        if (self) self->ShowGems();
    };
    StartCoroutine(CoClaimFreeGem(mObj_FreeGem, showGems));
}

void PopupSelectSkinColor::Close() {
    WindowBase::Close();
    // Returned while mProtoData and mLastIndex still give the figure's name. The result is
    // completed last, so the waiting caller goes on with the figure already back.
    ReturnFigure();
    if (auto result = std::move(mResult)) result->Done();
}
