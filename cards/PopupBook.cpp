/*
 * Fills a scrolling list with animal or skill cards for the chosen tab and shows the clicked
 * animal with its texts, its stats and a figure that is loaded or reused. A tab change goes to the
 * scroll view's sort, which builds the card list; a cell's click finds the book above it and
 * starts both the texts and the figure coroutine. The current card and the current figure belong
 * together, because the card's id is the key under which the figure is pooled later. For that
 * reason the old figure is pooled before the current card is replaced, and a running load is
 * stopped before another starts or the window closes. The reward part reads the new-card count
 * from the user model and is redrawn after a successful claim.
 */
#include "cards/PopupBook.h"

#include <algorithm>
#include <cmath>

#include "backend/NetworkManager.h"
#include "backend/RequestCards.h"
#include "backend/ResponseCards.h"
#include "backend/UserManager.h"
#include "battle/SpineManager.h"
#include "battle/StatusHelper.h"
#include "data/DataManager.h"
#include "engine/BundleTemplates.h"
#include "engine/Format.h"
#include "engine/Log.h"
#include "engine/Skeleton.h"
#include "engine/Time.h"
#include "framework/AttackSpeedType.h"
#include "framework/BundleNames.h"
#include "framework/ControlLookup.h"
#include "framework/ResourceManager.h"
#include "framework/StringConstants.h"
#include "framework/StringTable.h"
#include "framework/ToastManager.h"
#include "lobby/MainWindowLinker.h"
#include "lobby/PopupHelp.h"
#include "units/ShamanManager.h"

namespace {
// These small helpers skip a control whose ref gives null, so a screen template without it still
// works.
void Show(const engine::Ref<engine::GameObject>& object, bool active) {
    if (auto* o = object.Get()) o->SetActive(active);
}
template <typename T>
void ShowControl(const engine::Ref<T>& control, bool active) {
    if (auto* c = control.Get()) c->gameObject().SetActive(active);
}
void Write(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (auto* t = text.Get()) t->text = value;
}
// Searches below one panel instead of the whole window, which matters for names that occur in more
// than one panel.
engine::Ref<engine::Text> TextUnder(engine::GameObject* panel, const char* name) {
    return panel ? FindControl<engine::Text>(*panel, name) : engine::Ref<engine::Text>();
}
// A stat line: the label highlighted, two spaces, the value.
std::string Line(int label, const engine::FormatArg& value) {
    return engine::Format("<color=#FFF178>{0}</color>  {1}", {StringTable::GetString(label), value});
}
// The owned card of that id, else a new record of the row at its own level.
CardData HeldOr(int id, CardData fromRow) {
    // A held card is returned as a copy of the player's record, so its level and pieces are the
    // player's own.
    if (const UserManager* model = UserManager::Instance.Get())
        if (auto held = model->HasCard.find(id); held != model->HasCard.end()) return held->second;
    // A card that is not held must not show pieces, whatever the record built from the row starts
    // with.
    fromRow.CardPiece = 0;
    return fromRow;
}
bool IsHeld(int id) {
    const UserManager* model = UserManager::Instance.Get();
    return model && model->HasCard.count(id) != 0;
}
}  // namespace

// Sorts pointers to the table rows, so the tables themselves keep their order, and then turns the
// wanted rows into cards.
void PopupBookScrollView::Sort(int index) {
    std::vector<const AnimalProto*> animals;
    for (const auto& [id, row] : DataManager::Animals()) animals.push_back(&row);
    std::stable_sort(animals.begin(), animals.end(),
                     [](const AnimalProto* a, const AnimalProto* b) { return a->GradeType > b->GradeType; });
    std::vector<const SkillProto*> skills;
    // Skills with another use type are not cards and stay out of the book.
    for (const auto& [id, row] : DataManager::Skills())
        if (row.UseType == SkillUseType::Card) skills.push_back(&row);
    std::stable_sort(skills.begin(), skills.end(),
                     [](const SkillProto* a, const SkillProto* b) { return a->GradeType > b->GradeType; });

    std::vector<CardData> cards;
    // Without a class each animal passes; with one, only the rows of that class do. The grade
    // order made above is kept, since the rows are only filtered here.
    auto animalsOf = [&](std::optional<ClassType> type) {
        for (const AnimalProto* row : animals)
            if (!type || row->ClassType == *type) cards.push_back(HeldOr(row->ID, CardData(*row)));
    };
    switch (index) {
        case 0: animalsOf(std::nullopt); break;
        case 1: animalsOf(ClassType::Tanker); break;
        case 2: animalsOf(ClassType::Attacker); break;
        case 3: animalsOf(ClassType::Helper); break;
        case 4:
            for (const SkillProto* row : skills) cards.push_back(HeldOr(row->ID, CardData(*row)));
            break;
        default: break;
    }
    SetCellData(std::move(cards));
}

void PopupBookListCell::Awake() {
    ReuseCell::Awake();
    // Refs that are already set are kept; the search, which includes inactive children, only fills
    // in what is empty.
    if (!mCardSlot) mCardSlot = engine::Ref<CardSlot>(gameObject().GetComponentInChildren<CardSlot>(true));
    if (mGrayScales.empty())
        for (auto* effect : gameObject().GetComponentsInChildren<GrayScaleEffect>(true)) mGrayScales.emplace_back(effect);
}

// Runs again whenever the cell is given another card, so it has to set the whole look of the cell.
void PopupBookListCell::UpdateContent(const CardData& card) {
    mData = card;
    // Both cases need a value: a cell that showed a missing card at 0.9 must go back to 0 when it
    // is reused for a held one.
    const float grey = IsHeld(card.ID) ? 0.0f : 0.9f;
    for (auto& effect : mGrayScales)
        if (auto* e = effect.Get()) e->SetEffectFactor(grey);
    // The slot gets a shared copy of its own, independent of mData, which the next card
    // overwrites.
    if (auto* slot = mCardSlot.Get()) slot->SetupData(CardSlotType::Book, std::make_shared<const CardData>(card), true);
}

// The cell holds no pointer to the book but looks for it among its parents; outside a book the
// click does nothing.
void PopupBookListCell::OnClick() {
    if (auto* book = GetComponentInParent<PopupBook>()) book->OnClickCard(*this);
}

void PopupBook::Awake() {
    WindowBase::Awake();
    engine::GameObject& root = gameObject();
    mScrollView = engine::Ref<PopupBookScrollView>(root.GetComponentInChildren<PopupBookScrollView>(true));
    mText_SelectSoulName = FindControl<engine::Text>(root, "Text_SelectSoulName");
    mText_SelectSoulInfo = FindControl<engine::Text>(root, "Text_SelectSoulInfo");
    mText_SelectSoulGrade = FindControl<engine::Text>(root, "Text_SelectSoulGrade");
    mObj_Empty = FindControlRef(root, "Obj_Empty");
    mSpineParent = FindControlRef(root, "SpineParent");
    mTabGroup = FindControl<TabGroup>(root, "TabGroup");
    // The class panels are looked up first and their texts inside them, because Attacker and
    // Helper both have a text named AttackRange. If a panel is missing, its texts stay empty refs.
    auto* tanker = FindControlObject(root, "Tanker");
    mTanker = {engine::Ref<engine::GameObject>(tanker), TextUnder(tanker, "Hp")};
    auto* attacker = FindControlObject(root, "Attacker");
    mAttacker = {engine::Ref<engine::GameObject>(attacker), TextUnder(attacker, "AttackRange"),
                 TextUnder(attacker, "AttackDamage"), TextUnder(attacker, "AttackTarget"), TextUnder(attacker, "AttackDelay")};
    auto* helper = FindControlObject(root, "Helper");
    mHelper = {engine::Ref<engine::GameObject>(helper), TextUnder(helper, "AttackRange"), TextUnder(helper, "HealDamage"),
               TextUnder(helper, "HealTarget"), TextUnder(helper, "HealDelay")};
    mObj_SmokeEffect = FindControlRef(root, "Obj_SmokeEffect");
    mText_RewardCount = FindControl<engine::Text>(root, "Text_RewardCount");
    mProgress_Rewards = FindControl<ProgressBar>(root, "Progress_Rewards");
    mText_Rewards = FindControl<engine::Text>(root, "Text_Rewards");
    mShiny_Progress = FindControl<ShinyEffect>(root, "Shiny_Progress");
    mObj_OnGetButton = FindControlRef(root, "Obj_OnGetButton");
    mObj_OffGetButton = FindControlRef(root, "Obj_OffGetButton");

    // The listener holds a ref and not a bare pointer, so a tab event that arrives after the book
    // is gone does nothing.
    engine::Ref<PopupBook> self(this);
    if (auto* tabs = mTabGroup.Get())
        tabs->OnTab.AddListener([self](int index) {
            if (auto* book = self.Get()) book->OnValueChangedTab(index);
        });
}

// Returns the result that the caller can wait on; Close completes it. Each opening starts on tab 0
// with nothing selected.
PopupBook::Result PopupBook::OpenPopup() {
    Open();
    mObj_CurrentSoul.Reset();
    mCurrentCardData.reset();
    // The tab is selected without its callback and the list is then filled by the direct call
    // below. That fills it once, and also when there is no tab group.
    if (auto* tabs = mTabGroup.Get()) tabs->SelectTabWithoutCallback(0);
    OnValueChangedTab(0);
    auto* registry = MainWindowLinker::Instance.Get();
    if (auto* help = registry ? registry->PopupHelp() : nullptr) help->OpenPopup(HelpType::Book, true);
    HideStats();
    SelectionArea(false);
    Show(mObj_SmokeEffect, false);
    RefreshDatas();
    RenewWindowResult(mResult);
    return mResult;
}

void PopupBook::OnValueChangedTab(int index) {
    if (auto* list = mScrollView.Get()) list->Sort(index);
}

// Selects by position in the current list. Only a cell that the scroller holds for that index at
// the moment can be clicked, so a valid index without such a cell does nothing.
void PopupBook::OnClickCardAt(int dataIndex) {
    auto* list = mScrollView.Get();
    if (!list || dataIndex < 0 || dataIndex >= static_cast<int>(list->CellData().size())) return;
    for (ReuseCell* cell : list->Cells())
        if (cell->DataIndex == dataIndex)
            if (auto* book = dynamic_cast<PopupBookListCell*>(cell)) return OnClickCard(*book);
}

void PopupBook::OnClickCard(PopupBookListCell& cell) {
    // A copy, because the cell can be given another card while the figure for this one is still
    // loading.
    const CardData card = cell.Data();
    const AnimalProto* animal = card.AnimalProto();
    // A newer selection: a figure still loading for the earlier one is not wanted any more.
    StopCoroutine(mLoad);
    // Skill cards have no animal row: they clear the stats and show the empty area. An earlier
    // figure stays the current one but is out of sight, as it sits under mSpineParent, which is
    // switched off.
    if (!animal) {
        HideStats();
        SelectionArea(false);
        return;
    }
    mLoad = StartCoroutine(CoLoadSouls(engine::Ref<PopupBook>(this), card));
    SelectionArea(true);
    Write(mText_SelectSoulName, StringTable::GetString(animal->Name));
    Write(mText_SelectSoulInfo, StringTable::GetString(animal->Desc));
    if (auto* grade = mText_SelectSoulGrade.Get()) {
        grade->text = StringTable::GetString(StringConstants::GradeName(animal->GradeType));
        if (auto* resources = ResourceManager::Instance.Get()) grade->color = resources->GradeColors[animal->GradeType];
    }
    // The level is the player's for a held card and the row's own for one not held, as Sort has
    // put it into the card.
    ShowStats(*animal, card.Level);
}

// mObj_Empty is the counterpart of the other controls: it shows exactly when they are hidden.
void PopupBook::SelectionArea(bool on) {
    Show(mObj_Empty, !on);
    Show(mSpineParent, on);
    ShowControl(mText_SelectSoulName, on);
    ShowControl(mText_SelectSoulInfo, on);
    ShowControl(mText_SelectSoulGrade, on);
}

void PopupBook::HideStats() {
    Show(mTanker.Obj, false);
    Show(mAttacker.Obj, false);
    Show(mHelper.Obj, false);
}

void PopupBook::ShowStats(const AnimalProto& animal, int level) {
    // Hiding all three panels first leaves at most one visible, also when the class changes
    // between two selections.
    HideStats();
    // The value is the total of one attack: 20 damage with an AttackCount of 3 shows 60. A count
    // of 0 or 1 leaves 20, so a row with 0 does not show zero damage. Helpers show the same number
    // as healing.
    const float damage = StatusHelper::GetDamageStats(animal, level, 0) *
                         (animal.AttackCount >= 2 ? static_cast<float>(animal.AttackCount) : 1.0f);
    // The delay is shown as the name of its speed class, not as a number, so it cannot go through
    // Line, which takes a plain value.
    const std::string speed =
        "<color=#FFF178>" + StringTable::GetString(StringConstants::ATTACK_SPEED) + "</color>  " +
        StringTable::GetString(StringConstants::AttackSpeedTypeName(
            static_cast<int>(ExtensionComponents::GetAttackSpeedType(animal.AttackDelay))));
    switch (animal.ClassType) {
        case ClassType::Tanker:
            Show(mTanker.Obj, true);
            Write(mTanker.Hp, Line(StringConstants::HP, StatusHelper::GetHpStats(animal, level, 0)));
            break;
        case ClassType::Attacker:
            Show(mAttacker.Obj, true);
            Write(mAttacker.AttackDamage, Line(StringConstants::DAMAGE, damage));
            Write(mAttacker.AttackTarget, Line(StringConstants::TARGET_COUNT, animal.TargetCount));
            Write(mAttacker.AttackDelay, speed);
            Write(mAttacker.AttackRange, Line(StringConstants::RANGE, animal.AttackRange));
            break;
        case ClassType::Helper:
            Show(mHelper.Obj, true);
            Write(mHelper.HealDamage, Line(StringConstants::HEAL, damage));
            Write(mHelper.HealTarget, Line(StringConstants::TARGET_COUNT, animal.TargetCount));
            Write(mHelper.HealDelay, speed);
            Write(mHelper.AttackRange, Line(StringConstants::RANGE, animal.AttackRange));
            break;
        case ClassType::Skill: break;
    }
}

std::size_t PopupBook::PooledCount(int cardId) const {
    // Uses find and not the index operator, which would add an empty entry and is not possible in
    // a const method.
    auto it = mDic_ProtoIDAnimal.find(cardId);
    return it == mDic_ProtoIDAnimal.end() ? 0 : it->second.size();
}

// A null or destroyed figure is dropped, so only usable ones enter the pool. The figure goes to
// the back of the queue for its card, and CoLoadSouls takes from the front.
void PopupBook::Pool(int cardId, engine::GameObject* figure) {
    if (!figure || figure->IsDestroyed()) return;
    figure->SetActive(false);
    mDic_ProtoIDAnimal[cardId].emplace_back(figure);
}

// Needs mCurrentCardData to still be the card of the shown figure; called after the card has
// changed, it would file the figure under the wrong id. The ref is emptied in any case, so a
// second call pools nothing twice.
void PopupBook::PoolCurrentSoul() {
    if (auto* soul = mObj_CurrentSoul.Get(); soul && mCurrentCardData) Pool(mCurrentCardData->ID, soul);
    mObj_CurrentSoul.Reset();
}

// Pools the old figure, then takes one for this card from the pool or loads its template, prepares
// it while hidden and starts the fade. It is static and takes a ref to the book, so it can notice
// after the wait that the book is gone.
engine::Routine PopupBook::CoLoadSouls(engine::Ref<PopupBook> self, CardData card) {
    auto* book = self.Get();
    if (!book) co_return;
    // This must come before the next line, since pooling uses the id of the old card.
    book->PoolCurrentSoul();
    book->mCurrentCardData = card;
    // Off and then on, so that smoke still active from the previous selection is enabled anew.
    Show(book->mObj_SmokeEffect, false);
    Show(book->mObj_SmokeEffect, true);

    engine::Ref<engine::GameObject> figure;
    auto& pooled = book->mDic_ProtoIDAnimal[card.ID];
    // Figures destroyed while they were in the pool are thrown away here until a live one turns
    // up. If the queue runs empty, figure stays empty and the template is loaded.
    while (!pooled.empty() && !figure) {
        figure = pooled.front();
        pooled.pop_front();
    }
    if (auto* kept = figure.Get()) {
        kept->SetActive(false);
    } else {
        const AnimalProto* animal = card.AnimalProto();
        auto request = engine::BundleTemplates::LoadAsync(BundleNames::Battle_Prefab, animal ? animal->ResourcesName : "");
        co_await request;
        // The book can be destroyed during the load, so the pointer from before the wait must not
        // be used again.
        book = self.Get();
        if (!book) co_return;
        // Without the template or a parent to put it under, the texts and stats stay and only the
        // figure is missing.
        if (!request->asset || !book->mSpineParent) {
            engine::Log::Warning("PopupBook: no figure " + (animal ? animal->ResourcesName : std::string()) +
                                 " in the battle objects' bundle; the book shows none");
            co_return;
        }
        auto made = engine::Instantiate(request->asset, book->mSpineParent.Get());
        if (!made) co_return;
        // Kept hidden until CoFadeIn switches it on, so it does not appear before scale, layer and
        // animation are set.
        made->SetActive(false);
        figure = engine::Ref<engine::GameObject>(made.get());
        // Selected away meanwhile: the figure is kept for its own card, not shown for another.
        if (!book->mCurrentCardData || book->mCurrentCardData->ID != card.ID) {
            book->Pool(card.ID, made.get());
            co_return;
        }
    }
    engine::GameObject* soul = figure.Get();
    // Done for pooled and new figures alike, so both reach the screen in the same state.
    soul->transform().localScale = {PopupBook::PREVIEW_SCALE, PopupBook::PREVIEW_SCALE, PopupBook::PREVIEW_SCALE};
    soul->layer = static_cast<int>(Layer::UI);
    // The layer is set for each object separately; this covers the figure and its direct children,
    // not deeper levels.
    for (auto& child : soul->Children()) child->layer = static_cast<int>(Layer::UI);
    if (auto* skeleton = soul->GetComponentInChildren<engine::Skeleton>(true)) {
        // Both ways ask for the looping idle animation; the direct call on track 0 serves when
        // there is no spine manager.
        if (auto* spine = SpineManager::Instance.Get()) spine->WaitForAnimation(skeleton, BattleActiveType::Idle, true, false);
        else skeleton->SetAnimation(0, SpineManager::GetAnimationNameWithActiveType(BattleActiveType::Idle), true);
    }
    // From here on the figure counts as shown, so the next selection or Close will pool it.
    book->mObj_CurrentSoul = figure;
    book->mFade = book->StartCoroutine(CoFadeIn(figure));
}

// Raises the skeleton's opacity from 0 to 1 in about half a second, as t grows by 2 per second.
// The figure is looked up again each frame because it can be destroyed during the wait.
engine::Routine PopupBook::CoFadeIn(engine::Ref<engine::GameObject> figure) {
    if (auto* soul = figure.Get()) soul->SetActive(true);
    float t = 0;
    while (t < 1) {
        auto* soul = figure.Get();
        if (!soul) co_return;
        // Opacity moves in steps of 1/255: at t = 0.5 it is 127, which gives about 0.498.
        const int alpha = std::clamp(static_cast<int>(255 * t), 0, 255);
        if (auto* skeleton = soul->GetComponentInChildren<engine::Skeleton>(true))
            skeleton->color = {1, 1, 1, static_cast<float>(alpha) / 255.0f};
        co_await engine::NextFrame();
        t += 2 * engine::Time::DeltaTime();
    }
    // The loop ends once t reaches 1 without drawing that value, so full opacity is set here.
    if (auto* soul = figure.Get())
        if (auto* skeleton = soul->GetComponentInChildren<engine::Skeleton>(true)) skeleton->color = {1, 1, 1, 1};
}

// Reads the model anew each time, so it can be called after any change of the count. Without a
// user model the count is 0.
void PopupBook::RefreshDatas() {
    const GameSettingProto& settings = DataManager::GameSettings();
    const UserManager* model = UserManager::Instance.Get();
    const int count = model ? model->NewGetCardCount : 0;
    const int condition = settings.CardGainCondition;
    const bool claimable = count >= condition;
    if (auto* shine = mShiny_Progress.Get()) {
        if (claimable) shine->Play();
        else shine->Stop();
    }
    Write(mText_RewardCount, std::to_string(settings.CardGainReward));
    // A condition of 0 or less would divide by nothing: the bar shows full.
    const float fill = condition > 0 ? static_cast<float>(count) / static_cast<float>(condition) : 1.0f;
    if (auto* bar = mProgress_Rewards.Get()) bar->SetFillAmount(fill);
    Write(mText_Rewards, engine::Format("{0} / {1}", {count, condition}));
    Show(mObj_OnGetButton, claimable);
    Show(mObj_OffGetButton, !claimable);
}

void PopupBook::OnClickGetReward() {
    const UserManager* model = UserManager::Instance.Get();
    const int condition = DataManager::GameSettings().CardGainCondition;
    // The count is checked again at the press, with the same comparison that RefreshDatas uses for
    // the button's look.
    if (!model || model->NewGetCardCount < condition) {
        if (auto* toast = ToastManager::Instance.Get()) toast->Show(StringConstants::ERR_NOT_ENOUGH_POINT, 1.0f);
        return;
    }
    // While a claim is under way further presses are ignored, so one press sends one request.
    if (!mClaim.IsDone()) return;
    mClaim = StartCoroutine(CoGetReward(engine::Ref<PopupBook>(this)));
}

engine::Routine PopupBook::CoGetReward(engine::Ref<PopupBook> self) {
    auto* network = NetworkManager::Instance.Get();
    if (!network) {
        engine::Log::Error("PopupBook: no network manager; the reward is not claimed");
        co_return;
    }
    auto request = network->SendRequest<RequestNewGetCardReward, ResponseNewGetCardReward>(RequestNewGetCardReward{}, true);
    co_await request;
    // A failed request changes nothing here: neither the model nor the reward block is touched.
    if (!request->IsSucceeded || !request->Result) co_return;
    // Applied before the redraw, because RefreshDatas reads the user model and not the response.
    request->Result->Apply();
    if (auto* book = self.Get()) book->RefreshDatas();
}

void PopupBook::OnClickHelp() {
    auto* registry = MainWindowLinker::Instance.Get();
    if (auto* help = registry ? registry->PopupHelp() : nullptr) help->OpenPopup(HelpType::Book, false);
}

void PopupBook::Close() {
    // The load is stopped first; otherwise it could finish after the pooling below and make a
    // figure current in a closed window.
    StopCoroutine(mLoad);
    WindowBase::Close();
    SelectionArea(false);
    PoolCurrentSoul();
    // Moving the result out empties mResult before Done runs, so a second Close does not complete
    // it again.
    if (auto result = std::move(mResult)) result->Done();
}
