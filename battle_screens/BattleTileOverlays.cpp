// The panel's overlays over the board: the selection squares (summon cells, build mode, skill
// aiming, wave marks) and the range squares (a unit's attack range, a skill's area), and the
// events that drive them. While a card is chosen the game runs slowed; choosing or dropping a card
// withdraws the placement preview and the units' buttons and sets the units' touch boxes for the
// choice at hand.
#include <algorithm>

#include "backend/UserManager.h"
#include "battle/BattleGeometry.h"
#include "battle/BattleManager.h"
#include "battle/ModeBattleInfos.h"
#include "battle/SkillApplication.h"
#include "battle/TileMapInfo.h"
#include "battle/TileMapManager.h"
#include "battle/UnitRosters.h"
#include "battle_screens/BattleRootBottomController.h"
#include "battle_screens/BattleRootPanel.h"
#include "battle_screens/BattleScreenUnits.h"
#include "data/DataManager.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/Trace.h"
#include "framework/EventManager.h"
#include "framework/GameEvent.h"
#include "framework/GameInstanceManager.h"

namespace {
// The cell the first tutorial battle keeps free for its drag lesson.
constexpr engine::Vector3Int TUTORIAL_MOVE_CELL{0, -1, 0};

// any_cast matches the exact stored type, so pointers to mutable and to const cards are tried
// separately. Any other payload gives null, which the callers take as nothing to do.
std::shared_ptr<const CardData> CardOf(const std::any& argument) {
    if (const auto* card = std::any_cast<std::shared_ptr<CardData>>(&argument)) return *card;
    if (const auto* card = std::any_cast<std::shared_ptr<const CardData>>(&argument)) return *card;
    return nullptr;
}

// One cell is one world unit, so the coordinates carry over unchanged.
engine::Vector3 CellPosition(engine::Vector3Int cell) {
    return {static_cast<float>(cell.x), static_cast<float>(cell.y), static_cast<float>(cell.z)};
}

bool Contains(const std::vector<engine::Vector3Int>& cells, engine::Vector3Int cell) {
    return std::find(cells.begin(), cells.end(), cell) != cells.end();
}

bool IsReverse() {
    auto* game = GameInstanceManager::Instance.Get();
    return game && game->IsReverseBattleInfo();
}

void SlowDown() { engine::Time::SetTimeScale(DataManager::GameSettings().SlowSpeed); }
}  // namespace

// Adds one hidden range square and returns it, or null if the template gave none. The name takes
// the list's size before the append, so the first is RangeTiles0. Squares are kept and reused by
// position, not removed.
RangeTiles* BattleRootPanel::CreateRangeTile(engine::Vector3 position) {
    auto* layer = engine::GameObject::Find("RangeTiles");
    auto made = engine::Instantiate(engine::Resources::Load(RANGE_TILES_TEMPLATE), layer);
    RangeTiles* tile = made ? made->GetComponent<RangeTiles>() : nullptr;
    if (!tile) return nullptr;
    made->transform().SetPosition(position);
    made->SetName("RangeTiles" + std::to_string(mList_RangeTiles.size()));
    made->SetActive(false);
    mList_RangeTiles.emplace_back(tile);
    return tile;
}

// Fits the main camera to the board in the part of the screen between the bottom bar and the top
// panel: first the extent in cells, then the zoom, then the camera's position.
void BattleRootPanel::FrameBoard() {
    auto* board = TileMapManager::Instance.Get();
    engine::Camera* camera = engine::Camera::Main();
    // A minimum above the maximum means the board has no extent yet, and the camera is left alone.
    if (!board || !camera || board->MinX() > board->MaxX()) return;
    float minX = static_cast<float>(board->MinX()), maxX = static_cast<float>(board->MaxX());
    float minY = static_cast<float>(board->MinY()), maxY = static_cast<float>(board->MaxY());
    // A versus battle shows both boards.
    for (const auto& [cell, isWay] : board->Dic_EnemyTiles()) {
        minX = std::min(minX, static_cast<float>(cell.x));
        maxX = std::max(maxX, static_cast<float>(cell.x));
        minY = std::min(minY, static_cast<float>(cell.y));
        maxY = std::max(maxY, static_cast<float>(cell.y));
    }
    // Both end cells count, hence the added 1: cells from -3 to 3 are 7 wide.
    const float width = maxX - minX + 1, height = maxY - minY + 1;
    const float shownHeight = SCREEN_HEIGHT - BOTTOM_BAR_HEIGHT - TOP_PANEL_HEIGHT;
    // The smaller of the two scales is the one at which both the width and the height fit.
    float pixelsPerUnit = std::min(SCREEN_WIDTH / width, shownHeight / height);
    // An orthographic size is half the visible height in world units, so the full screen height is
    // used here, not only the free part.
    camera->orthographicSize = SCREEN_HEIGHT / (2 * pixelsPerUnit);
    float boardCentreOnScreen = BOTTOM_BAR_HEIGHT + shownHeight / 2;
    engine::Vector3 at = camera->transform().localPosition;
    at.x = (minX + maxX) / 2;
    // The board has to appear at the centre of the free area, not of the screen, so the camera
    // moves the opposite way. If that centre lies 100 pixels above the screen's and a unit is 50
    // pixels, the camera sits 2 units below the board's centre.
    at.y = (minY + maxY) / 2 - (boardCentreOnScreen - SCREEN_HEIGHT / 2) / pixelsPerUnit;
    camera->transform().localPosition = at;
}

// Needs the board's cells to be ready. Both square lists are appended to without being cleared, so
// this is to run once per board. All squares start hidden, and the other methods only switch and
// recolour them.
void BattleRootPanel::SetupTiles() {
    auto* board = TileMapManager::Instance.Get();
    if (!board) return;
    FrameBoard();
    for (const auto& [cell, isWay] : board->Dic_Tiles()) CreateRangeTile(CellPosition(cell));
    auto* layer = engine::GameObject::Find("SelectTiles");
    if (layer) mSelectTiles = engine::Ref<engine::GameObject>(layer);
    auto place = [&](engine::Vector3Int cell) {
        auto made = engine::Instantiate(engine::Resources::Load(SELECT_TILES_TEMPLATE), layer);
        SelectTiles* tile = made ? made->GetComponent<SelectTiles>() : nullptr;
        if (!tile) return;
        made->transform().SetPosition(CellPosition(cell));
        made->transform().localScale = {SELECT_TILE_SCALE, SELECT_TILE_SCALE, 1};
        made->SetName("SelectTiles" + std::to_string(mList_SelectTiles.size()));
        made->SetActive(false);
        mList_SelectTiles.emplace_back(tile);
    };
    // Squares are made for the way and for the side area, the two sets OnOffAnimalTiles chooses
    // between.
    for (engine::Vector3Int cell : board->List_Way()) place(cell);
    for (engine::Vector3Int cell : board->List_SideCreateArea()) place(cell);
    // The limits lie two cells above and below the summoner: for a summoner at y = 1 they are 3
    // and -1.
    mHighConditionPos = board->SummonerPos().y + 2;
    mLowConditionPos = board->SummonerPos().y - 2;
}

// Switches the build mode's green squares. Squares on the summoner's cell or on cells in the
// board's two create lists are skipped and keep whatever state they had.
void BattleRootPanel::OnOffCreateTiles(bool isOn) {
    auto* board = TileMapManager::Instance.Get();
    if (!board) return;
    for (auto& ref : mList_SelectTiles) {
        SelectTiles* tile = ref.Get();
        if (!tile) continue;
        engine::Vector3Int cell = ExtensionComponents::ChangeVector3Int(tile->transform().Position());
        if (cell == board->SummonerPos() || Contains(board->List_CreateSide(), cell) ||
            Contains(board->List_CreateWay(), cell))
            continue;
        tile->SetupSprite(TileType::Green);
        tile->gameObject().SetActive(isOn);
    }
}

// Shows where the chosen animal card may be placed, or hides the squares. It reads mLastCard, so
// callers set the card first.
void BattleRootPanel::OnOffAnimalTiles(bool isOn) {
    // Remembered so that DieAnimal can repeat the same call after the set of live animals changes.
    mIsClick = isOn;
    auto* board = TileMapManager::Instance.Get();
    if (!mLastCard || !board) {
        for (auto& ref : mList_SelectTiles)
            if (auto* tile = ref.Get()) tile->gameObject().SetActive(false);
        return;
    }
    const AnimalProto* animal = mLastCard->AnimalProto();
    const std::vector<engine::Vector3Int>* allowed = nullptr;
    // Tankers go on the way, other classes on the side area. A card without an animal row leaves
    // this null, and then no square is shown.
    if (animal) allowed = animal->ClassType == ClassType::Tanker ? &board->List_Way() : &board->List_SideCreateArea();
    // Copied into a member because the roster's list is valid only until the next call and more
    // cells are added below.
    mTakenCells = BattleScreenUnits::AliveAnimalCells();
    mTakenCells.push_back(board->SummonerPos());
    auto* game = GameInstanceManager::Instance.Get();
    // In a PVP battle the first wave cell counts as taken too.
    if (game && dynamic_cast<PVPBattleInfo*>(game->NextBattleInfo.get()) && !board->List_Wave1Pos().empty())
        mTakenCells.push_back(board->List_Wave1Pos().front());
    auto* model = UserManager::Instance.Get();
    if (model && model->TutorialStep == TutorialStep::CreateID) mTakenCells.push_back(TUTORIAL_MOVE_CELL);
    for (auto& ref : mList_SelectTiles) {
        SelectTiles* tile = ref.Get();
        if (!tile) continue;
        // Each square is hidden first, so a square shown for an earlier card does not linger when
        // it is not allowed for this one.
        tile->gameObject().SetActive(false);
        if (!isOn || !allowed) continue;
        engine::Vector3Int cell = ExtensionComponents::ChangeVector3Int(tile->transform().Position());
        if (!Contains(*allowed, cell)) continue;
        tile->gameObject().SetActive(true);
        // Taken cells stay visible in red instead of disappearing: with an animal on (2, 1), that
        // square is red and its free neighbours in the allowed area are green.
        tile->SetupSprite(Contains(mTakenCells, cell) ? TileType::Red : TileType::Green);
        tile->SetupCardData(mLastCard);
    }
}

// Turning on leaves the choice and look of the squares to the board; turning off hides the
// selection squares and the skill's range as well.
void BattleRootPanel::OnOffSkillTiles(bool isOn) {
    mIsClick = isOn;
    if (isOn) {
        if (auto* board = TileMapManager::Instance.Get(); board && mLastCard)
            board->SetupSkillTiles(mList_SelectTiles, *mLastCard, true);
        return;
    }
    for (auto& ref : mList_SelectTiles)
        if (auto* tile = ref.Get()) tile->gameObject().SetActive(false);
    HideRangeTiles();
}

void BattleRootPanel::HideRangeTiles() {
    for (auto& ref : mList_RangeTiles)
        if (auto* tile = ref.Get()) tile->gameObject().SetActive(false);
}

void BattleRootPanel::HideArrow() {
    if (auto* arrow = mTransform_CreateArrow.Get()) arrow->SetActive(false);
}

void BattleRootPanel::SetUnitColliders(bool animalsOn) { BattleScreenUnits::SetColliders(animalsOn); }

// Handles the choosing or dropping of an animal card: arg1 is "1" for chosen, and arg2 holds the
// card.
void BattleRootPanel::ShowTilesForAnimal(std::shared_ptr<Event_CommonEventArg> record) {
    if (!record || mIsFinished) return;
    auto card = CardOf(record->arg2);
    if (!card) return;
    bool select = record->arg1 == "1";
    // Kept even when the card is dropped, unlike in ShowTilesForSkill; CompleteAnimal therefore
    // also checks the hand's selected index.
    mLastCard = card;
    // Must come before OnOffAnimalTiles: it hides every selection square and sets mIsClick to
    // false, which would undo the squares just shown.
    OnOffSkillTiles(false);
    OnOffAnimalTiles(select);
    if (select) SlowDown();
    else SetupQuickly();
    HideArrow();
    BattleScreenUnits::RemovePlacementPreview();
    BattleScreenUnits::HideAnimalButtons();
    // While a card is chosen the animals' colliders are off; dropping it turns them on again.
    SetUnitColliders(!select);
    HideRangeTiles();
}

// The counterpart of ShowTilesForAnimal for skill cards, with the same record layout.
void BattleRootPanel::ShowTilesForSkill(std::shared_ptr<Event_CommonEventArg> record) {
    if (!record || mIsFinished) return;
    auto card = CardOf(record->arg2);
    if (!card) return;
    bool select = record->arg1 == "1";
    mLastCard = select ? card : nullptr;
    // The animal squares go first, since this call hides all squares and clears mIsClick; the next
    // line then sets both for the skill.
    OnOffAnimalTiles(false);
    OnOffSkillTiles(select);
    if (select) SlowDown();
    else SetupQuickly();
    // Forgets the earlier aim, so the first tap after choosing a card aims and cannot count as a
    // confirmation.
    mTemponarySkillData.reset();
    HideArrow();
    HideRangeTiles();
    BattleScreenUnits::RemovePlacementPreview();
    BattleScreenUnits::HideAnimalButtons();
    // Dropping the card gives the animals their colliders back; choosing one does not change them
    // here.
    if (!select) SetUnitColliders(true);
}

// Shows a range square on every given cell and sets its border lines by its neighbours. Earlier
// squares are not hidden here, so callers clear the old range first or it merges with the new one.
void BattleRootPanel::UpdateAndShowRangeTiles(const std::vector<engine::Vector3>& cells, engine::Vector3 centre) {
    for (engine::Vector3 position : cells) {
        // Positions without a square get one now, for example range cells that lie outside the
        // board; later calls find it again.
        bool standing = std::any_of(mList_RangeTiles.begin(), mList_RangeTiles.end(), [&](const auto& ref) {
            auto* tile = ref.Get();
            return tile && tile->transform().Position() == position;
        });
        if (!standing) CreateRangeTile(position);
    }
    // Collected completely before any lines are set, because a square's lines depend on squares
    // that may come later in the list.
    mShownRange.clear();
    for (auto& ref : mList_RangeTiles) {
        RangeTiles* tile = ref.Get();
        if (!tile) continue;
        engine::Vector3 at = tile->transform().Position();
        for (engine::Vector3 position : cells)
            if (at == position) {
                tile->gameObject().SetActive(true);
                mShownRange.push_back(tile);
            }
    }
    for (RangeTiles* tile : mShownRange) {
        engine::Vector3 p = tile->transform().Position();
        auto neighbour = [&](float dx, float dy) {
            engine::Vector3 q{p.x + dx, p.y + dy, p.z};
            // The centre counts as a neighbour even when it is not part of the range. For a centre
            // at (0, 0), the square at (1, 0) has a left neighbour.
            if (centre.x == q.x && centre.y == q.y) return true;
            return std::any_of(mShownRange.begin(), mShownRange.end(), [&](RangeTiles* other) {
                engine::Vector3 o = other->transform().Position();
                return o.x == q.x && o.y == q.y;
            });
        };
        // The order is up, down, right, left.
        tile->SetupLines(neighbour(0, 1), neighbour(0, -1), neighbour(1, 0), neighbour(-1, 0));
    }
}

// Shows the attack range of an animal. The old range is hidden before the checks, so a record with
// no unit, another kind of unit or a Tanker simply clears it.
void BattleRootPanel::ShowAnimalRangeTiles(std::shared_ptr<Event_CommonEventArg> record) {
    HideRangeTiles();
    if (!record) return;
    const auto* unitRef = std::any_cast<engine::Ref<BattleUnit>>(&record->arg2);
    BattleUnit* unit = unitRef ? unitRef->Get() : nullptr;
    if (!unit || unit->UnitKind() != BattleUnitKind::Animal) return;
    const AnimalProto* row = unit->AnimalRow();
    if (!row || row->ClassType == ClassType::Tanker) return;
    // Snapped to the cell, so that the range falls on the grid the squares stand on.
    engine::Vector3Int cell = ExtensionComponents::ChangeVector3Int(unit->Position());
    engine::Vector3 centre = CellPosition(cell);
    UpdateAndShowRangeTiles(ExtensionComponents::GetVector3WithAttackRange(centre, row->AttackRange), centre);
}

// Aims a skill in two taps: the first on a square shows its range and the arrow, a second on the
// same square confirms. A tap on a different square moves the aim.
void BattleRootPanel::ShowRangeSkillTiles(std::shared_ptr<Event_CommonEventArg> record) {
    if (!record || mIsFinished) return;
    const auto* request = std::any_cast<std::shared_ptr<SkillTargetRequest>>(&record->arg2);
    // A square still holding no card makes no request worth aiming.
    if (!request || !*request || !(*request)->CardData) return;
    const std::shared_ptr<SkillTargetRequest>& next = *request;
    // The same square is recognised by its Transform object, not by its position; an empty
    // Transform never confirms.
    if (mTemponarySkillData && mTemponarySkillData->Transform.Get() &&
        mTemponarySkillData->Transform.Get() == next->Transform.Get()) {
        HideArrow();
        // The stored request is sent on, not the one from this tap.
        EventManager::performNewCommonEventArg(GAME_EVENT::SETUP_SKILL_TARGETS, mTemponarySkillData);
        return;
    }
    if (mTemponarySkillData) HideRangeTiles();
    if (auto* arrow = mTransform_CreateArrow.Get()) {
        arrow->SetActive(true);
        // The arrow's position is worked out in the rectangle of the panel's parent, or in the
        // panel's own when the parent has none.
        auto* parent = gameObject().Parent() ? gameObject().Parent()->GetComponent<engine::RectTransform>() : nullptr;
        if (!parent) parent = GetComponent<engine::RectTransform>();
        arrow->transform().SetPosition(
            ExtensionComponents::GetPositionToWorldPos(next->Transform.Get(), 0, mUICamera.Get(), parent));
    }
    mTemponarySkillData = next;
    // The centre affects only squares directly beside it, so for a range away from (99, 99) the
    // lines follow from the shown squares alone.
    UpdateAndShowRangeTiles(ExtensionComponents::GetVector3WithRangeType(*next), {99, 99, 0});
}

// Carries out a summon and ends the selection. The payload is either SummonData, which brings its
// own card and position, or a bare position, which uses the card chosen last.
void BattleRootPanel::CompleteAnimal(std::shared_ptr<Event_CommonEventArg> record) {
    if (!record || mIsFinished) return;
    auto* bottom = mBottomController.Get();
    engine::Vector3 position;
    if (const auto* summon = std::any_cast<std::shared_ptr<BattleRootBottomController::SummonData>>(&record->arg2);
        summon && *summon) {
        mLastCard = (*summon)->Data;
        position = (*summon)->Position;
    } else if (const auto* tapped = std::any_cast<engine::Vector3>(&record->arg2)) {
        position = *tapped;
    } else {
        return;
    }
    // A square of the build mode may still hold an earlier card: without a chosen card of the
    // hand there is nothing to summon and nothing to pay.
    if (!mLastCard || !mLastCard->AnimalProto() || !bottom || bottom->LastSelectedIndex() < 0) return;
    // A second owner keeps the card alive while the event and the summon run, whatever happens to
    // mLastCard meanwhile.
    std::shared_ptr<const CardData> card = mLastCard;
    // Outside reverse battles the tile event goes out before the animal is summoned at that
    // position.
    if (!IsReverse())
        EventManager::performNewCommonEventArg(
            GAME_EVENT::BATTLE_CREATE_TILES, std::make_shared<TileMapInfo::CreateTileInfo>(position, card->GradeType()));
    BattleScreenUnits::Summon(*card, position);
    OnOffAnimalTiles(false);
    HideArrow();
    mLastCard.reset();
    SetupQuickly();
    SetUnitColliders(true);
    bottom->CompleteSummon();
}

// Ends the player's aiming once a skill is applied. Applications by the enemy return early, so
// they do not cancel a card the player is holding.
void BattleRootPanel::ApplySkillTargets(std::shared_ptr<Event_CommonEventArg> record) {
    if (!record || mIsFinished) return;
    const auto* application = std::any_cast<std::shared_ptr<SkillApplication>>(&record->arg2);
    if (!application || !*application || (*application)->SkillUserType == SkillUserType::Enemy) return;
    if (engine::Trace::Enabled() && (*application)->CardData) {
        // The trace line shows (0, 0) when no aim was stored.
        engine::Vector3Int cell = mTemponarySkillData ? ExtensionComponents::ChangeVector3Int(mTemponarySkillData->position)
                                                      : engine::Vector3Int{};
        engine::Trace::Line("battle", "skill " + std::to_string((*application)->CardData->ID) + " at (" +
                                          std::to_string(cell.x) + "," + std::to_string(cell.y) +
                                          ") targets=" + std::to_string((*application)->Targets.size()));
    }
    OnOffSkillTiles(false);
    mLastCard.reset();
    SetupQuickly();
    SetUnitColliders(true);
    if (auto* bottom = mBottomController.Get()) bottom->CompleteSkill();
}

// Repeats the current display with the last on or off state, so the taken cells are read afresh.
// Without a chosen card, or while the battle is in IsCreateTiles, the squares are left alone.
void BattleRootPanel::DieAnimal() {
    auto* battle = BattleManager::Instance.Get();
    if ((battle && battle->IsCreateTiles) || !mLastCard) return;
    if (mLastCard->AnimalProto()) OnOffAnimalTiles(mIsClick);
    else OnOffSkillTiles(mIsClick);
}

// Hides the first square at the position and refreshes the bottom bar's count. A position without
// a square changes nothing, not even the count.
void BattleRootPanel::UpdateCreateTile(engine::Vector3 position) {
    for (auto& ref : mList_SelectTiles)
        if (auto* tile = ref.Get(); tile && tile->transform().Position() == position) {
            tile->gameObject().SetActive(false);
            if (auto* bottom = mBottomController.Get()) bottom->UpdateCreateTileCount();
            return;
        }
}

// Searches as UpdateCreateTile does, but only refreshes the count and does not touch the square.
void BattleRootPanel::RecallCreateTile(engine::Vector3 position) {
    for (auto& ref : mList_SelectTiles)
        if (auto* tile = ref.Get(); tile && tile->transform().Position() == position) {
            if (auto* bottom = mBottomController.Get()) bottom->UpdateCreateTileCount();
            return;
        }
}

void BattleRootPanel::UpdateCreateTileCount() {
    if (auto* bottom = mBottomController.Get()) bottom->UpdateCreateTileCount();
}

// Only switches squares on. The marks last until another pass hides or recolours the squares, such
// as OnOffAnimalTiles or OnOffCreateTiles.
void BattleRootPanel::MarkWavePoints(const std::vector<engine::Vector3Int>& cells) {
    for (auto& ref : mList_SelectTiles) {
        SelectTiles* tile = ref.Get();
        if (!tile) continue;
        if (!Contains(cells, ExtensionComponents::ChangeVector3Int(tile->transform().Position()))) continue;
        tile->gameObject().SetActive(true);
        tile->SetupSprite(TileType::Wave);
    }
}
