// A vertical picker: while dragged it tracks the entry nearest the centre marker; released, it
// glides so that entry rests on the marker, and reports each newly snapped entry.
#pragma once
#include <vector>

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Signal.h"

using SnapEvent = engine::Signal<int>;

class uVerticalScrollSnap : public engine::Component {
public:
    SnapEvent snapEvent;
    engine::Ref<engine::RectTransform> container;  // its children are the entries
    engine::Ref<engine::RectTransform> center;     // marks the centre line

    int TargetItemIndex() const { return targetItemIndex; }
    float ItemDistance() const { return itemDistance; }
    // Two frames later: snaps to the entry and reports it. An index that is no entry does nothing.
    void SnapToItem(int itemIndex);
    void SetToItem(float position);
    void StartDrag() { dragging = true; }
    void EndDrag();
    void LerpToItem(float position);
    // Finds the entry nearest the centre (a tie goes to the later one) and its resting offset.
    void MeasureItems();

    void Start() override { MeasureItems(); }
    void Update() override;

private:
    static engine::Routine CoSnapToItem(engine::Ref<uVerticalScrollSnap> snap, int itemIndex);
    void Report(int index);
    std::vector<float> distances;
    bool dragging = false;
    float itemDistance = 0;
    int targetItemIndex = 0;
    float targetPosition = 0;
    int lastTargetItemIndex = -1;
};
