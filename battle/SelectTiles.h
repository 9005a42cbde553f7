// One tappable square over a board cell, laid out by the battle screen: it shows whether the card
// being placed may be used there (Green) or not (Red), or blinks purple on a wave spawn cell
// (Wave), and turns a tap on a Green square into the event that summons an animal
// (CREATE_COMPLETE_ANIMAL, with the square's world position) or opens a skill's range preview
// (SHOW_RANGE_SKILL_TILES, with a request for this square). Red and Wave squares, and every square
// while the pause popup shows, ignore taps.
//
// The object carries a SpriteRenderer (the square), an Animator (the wave marker's blink) and a
// Collider2D (what the tap's ray meets), sized so that at the tile scale they cover one cell;
// AddParts puts them on a template's root.
#pragma once
#include <memory>

#include "backend/CardData.h"
#include "engine/Animator.h"
#include "engine/Ref.h"
#include "engine/SpriteRenderer.h"
#include "engine/Vector.h"
#include "framework/CanvasBehaviour.h"

enum class TileType { Green = 0, Red = 1, Wave = 2 };

class SelectTiles : public CanvasBehaviour {
public:
    // The sprite and collider side at scale 1: one cell at the tile scale of 3.15.
    static constexpr float kSideAtScale1 = 1 / 3.15f;
    // The square's parts and this component on a template's root (the battle screen's template).
    static SelectTiles* AddParts(engine::GameObject& root);

    void Awake() override;
    void Update() override;

    void SetupSprite(TileType type);
    void SetupCardData(std::shared_ptr<const CardData> data) { mCardData = std::move(data); }

    TileType Type() const { return mType; }
    const std::shared_ptr<const CardData>& Card() const { return mCardData; }

    engine::Vector2 mTileScale{3.15f, 3.15f};

private:
    engine::Routine CoWaveMarker();
    // `eventIndex`: the tap's place in the frame's events, for the battle's input log.
    void OnTap(engine::Vector2 screenPoint, int eventIndex);

    engine::Ref<engine::SpriteRenderer> mCurrentSprite;
    TileType mType = TileType::Green;
    std::shared_ptr<const CardData> mCardData;
    engine::Ref<engine::Animator> mAnim;
};
