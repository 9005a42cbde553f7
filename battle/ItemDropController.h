// One reward pickup on the board: it stands for one reward-group row, bobs in place where a monster
// fell, and flies to the player's shaman once gathered. Made and kept by ItemDropManager; its
// user returns it to the manager's pool once it has arrived.
#pragma once
#include "data/StoreRows.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/SpriteRenderer.h"

class ItemDropController : public engine::Component {
public:
    // World units a flying pickup covers per second.
    static constexpr float FLY_SPEED = 5.0f;

    void Awake() override;

    // Stands for the row from now on and starts bobbing.
    void SetupData(const RewardGroupProto& proto);
    // Starts the flight to the shaman, once; the bobbing stops where it is.
    void MoveToSummoner();

    int ID() const { return mProto.ID; }
    const RewardGroupProto& Proto() const { return mProto; }
    bool IsMove() const { return mIsMove; }
    // The flight has reached the shaman's cell.
    bool HasArrived() const { return mArrived; }

    engine::Ref<engine::SpriteRenderer> mSprite;

private:
    engine::Routine CoBobbing();
    engine::Routine CoMoveToSummoner();

    RewardGroupProto mProto;
    bool mIsMove = false;
    bool mArrived = false;
};
