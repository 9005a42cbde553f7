// The portal shown on a monster spawn cell while a wave enters. The battle flow shows it at a cell,
// waits for its closing animation and puts it away itself.
#pragma once
#include "engine/Animator.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Vector.h"
#include "framework/CanvasBehaviour.h"

class BattleGate : public CanvasBehaviour {
public:
    void Awake() override;
    // Scale 1, at (pos x, pos y, 0), shown.
    void Setup(engine::Vector3 pos);
    // Plays the closing animation; the handle ends when it has played. The gate stays shown.
    engine::Coroutine Close();

private:
    engine::Ref<engine::Animator> mAnim;
};
