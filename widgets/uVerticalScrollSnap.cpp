/*
 * Measuring turns the entries' places into an index and an offset, targetPosition, and Update
 * glides the container by that offset while no drag is on. SnapToItem replaces the measured result
 * after its wait. Both routes end in Report, which passes an index on only when it differs from
 * the last one sent.
 */
#include "widgets/uVerticalScrollSnap.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Log.h"
#include "engine/Routine.h"
#include "engine/Time.h"

namespace {
float AnchoredY(engine::GameObject& object) {
    if (auto* rect = object.GetComponent<engine::RectTransform>()) return rect->AnchoredPosition().y;
    return object.transform().localPosition.y;
}
}  // namespace

engine::Routine uVerticalScrollSnap::CoSnapToItem(engine::Ref<uVerticalScrollSnap> snap, int itemIndex) {
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    auto* self = snap.Get();
    if (!self) co_return;
    // Measuring refreshes itemDistance for the offset below, but also reports the entry nearest
    // now, so listeners may hear of that one before itemIndex.
    self->MeasureItems();
    self->targetItemIndex = itemIndex;
    self->targetPosition = self->itemDistance * itemIndex;
    self->Report(itemIndex);
}

void uVerticalScrollSnap::MeasureItems() {
    auto* box = container.Get();
    auto* mark = center.Get();
    if (!box || !mark) return;
    const auto& entries = box->gameObject().Children();
    // The gap between the first two entries stands for all of them, so they need even spacing.
    // Fractions are cut: a gap of 100.6 counts as 100.
    if (entries.size() >= 3)
        itemDistance = std::trunc(std::abs(AnchoredY(*entries[1]) - AnchoredY(*entries[0])));
    else
        itemDistance = std::trunc(mark->sizeDelta.y) + 1;

    float centreY = mark->transform().Position().y;
    distances.assign(entries.size(), 0);
    for (std::size_t i = 0; i < entries.size(); ++i) distances[i] = std::abs(entries[i]->transform().Position().y - centreY);
    if (!distances.empty()) {
        float nearest = *std::min_element(distances.begin(), distances.end());
        for (std::size_t i = 0; i < distances.size(); ++i)
            if (distances[i] == nearest) targetItemIndex = static_cast<int>(i);
    }
    targetPosition = itemDistance * targetItemIndex;
    Report(targetItemIndex);
}

void uVerticalScrollSnap::Report(int index) {
    // The last index starts at -1, so the first report goes out even for entry 0.
    if (index == lastTargetItemIndex) return;
    snapEvent.Invoke(index);
    lastTargetItemIndex = index;
}

// The glide's goal lies two spacings below targetPosition: with a spacing of 100, entry 2 rests at
// container y 0 and entry 3 at 100.
void uVerticalScrollSnap::Update() {
    if (dragging)
        MeasureItems();
    else
        LerpToItem(targetPosition - 2 * itemDistance);
}

void uVerticalScrollSnap::LerpToItem(float position) {
    auto* box = container.Get();
    if (!box) return;
    engine::Vector2 at = box->AnchoredPosition();
    // Each frame covers a share of the remaining way, a fifth at 0.02 seconds. The cap at 1 makes
    // a frame longer than 0.1 seconds land on the goal instead of passing it.
    at.y += (position - at.y) * std::min(1.0f, 10 * engine::Time::DeltaTime());
    box->SetAnchoredPosition(at);
}

void uVerticalScrollSnap::SetToItem(float position) {
    auto* box = container.Get();
    if (!box) return;
    box->SetAnchoredPosition({box->AnchoredPosition().x, position});
}

void uVerticalScrollSnap::EndDrag() {
    dragging = false;
    MeasureItems();
}

void uVerticalScrollSnap::SnapToItem(int itemIndex) {
    auto* box = container.Get();
    int count = box ? static_cast<int>(box->gameObject().Children().size()) : 0;
    // Without a container the count is 0, so an index of 0 or more is dropped quietly, while a
    // negative one gets past this check and is logged.
    if (itemIndex >= count) return;
    if (itemIndex < 0) {
        engine::Log::Error("uVerticalScrollSnap on '" + gameObject().Name() + "': no entry " + std::to_string(itemIndex));
        return;
    }
    StartCoroutine(CoSnapToItem(engine::Ref<uVerticalScrollSnap>(this), itemIndex));
}
