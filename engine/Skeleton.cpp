#include "engine/Skeleton.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Time.h"

namespace engine {

const SkeletonAnimation* SkeletonData::Find(const std::string& name) const {
    for (auto& a : animations)
        if (a.name == name) return &a;
    return nullptr;
}

std::shared_ptr<TrackEntry> Skeleton::SetAnimation(int track, const std::string& name, bool loop) {
    const SkeletonAnimation* animation = data ? data->Find(name) : nullptr;
    if (!animation) {
        Log::Error("Skeleton.SetAnimation: animation '" + name + "' not found on '" + gameObject().Name() + "'");
        return nullptr;
    }
    auto entry = std::make_shared<TrackEntry>();
    entry->track = track;
    entry->animation = animation;
    entry->loop = loop;
    mTracks[track] = entry;
    return entry;
}

std::shared_ptr<TrackEntry> Skeleton::GetCurrent(int track) const {
    auto it = mTracks.find(track);
    return it == mTracks.end() ? nullptr : it->second;
}

void Skeleton::ClearTrack(int track) { mTracks.erase(track); }

bool Skeleton::Current(const std::shared_ptr<TrackEntry>& entry) const {
    auto it = mTracks.find(entry->track);
    return it != mTracks.end() && it->second == entry && !IsDestroyed();
}

void Skeleton::OnEnable() {
    mTick.Start(Engine::Phase::Animation, [this] { Advance(Time::DeltaTime() * timeScale); });
}

void Skeleton::Advance(float seconds) {
    std::vector<std::shared_ptr<TrackEntry>> entries;
    for (auto& [track, entry] : mTracks) entries.push_back(entry);
    for (auto& entry : entries)
        if (Current(entry)) AdvanceEntry(entry, seconds * entry->timeScale);
}

void Skeleton::AdvanceEntry(const std::shared_ptr<TrackEntry>& entry, float seconds) {
    if (seconds <= 0) return;
    const SkeletonAnimation& a = *entry->animation;
    float duration = a.duration;
    std::vector<const SkeletonEvent*> events;
    for (auto& e : a.events) events.push_back(&e);
    std::stable_sort(events.begin(), events.end(), [](auto* x, auto* y) { return x->time < y->time; });

    float from = entry->trackTime, to = from + seconds;
    if (!entry->loop) {
        if (from >= duration) return;  // holding the last frame
        to = std::min(to, duration);
    }
    entry->trackTime = to;
    if (duration <= 0) {
        // Nothing to play: one completion, or none again for a loop.
        if (entry->loop) return;
        for (auto* e : events) {
            entry->onEvent.Invoke(*entry, *e);
            if (!Current(entry)) return;
            onEvent.Invoke(*entry, *e);
            if (!Current(entry)) return;
        }
        entry->onComplete.Invoke(*entry);
        if (Current(entry)) onComplete.Invoke(*entry);
        return;
    }
    // Walk pass by pass: an event fires when its time lies in [pass start, pass end), and those at
    // the very end fire as the pass completes.
    for (float passStart = static_cast<float>(static_cast<long>(from / duration)) * duration; passStart < to;
         passStart += duration) {
        float lo = std::max(from, passStart) - passStart;
        float hi = std::min(to, passStart + duration) - passStart;
        bool completes = to >= passStart + duration;
        for (auto* e : events) {
            bool inside = (e->time >= lo && e->time < hi) || (completes && e->time >= hi && e->time <= duration && e->time >= lo);
            if (!inside) continue;
            entry->onEvent.Invoke(*entry, *e);
            if (!Current(entry)) return;
            onEvent.Invoke(*entry, *e);
            if (!Current(entry)) return;
        }
        if (completes) {
            entry->onComplete.Invoke(*entry);
            if (!Current(entry)) return;
            onComplete.Invoke(*entry);
            if (!Current(entry)) return;
        }
        if (!entry->loop) return;
    }
}

}  // namespace engine
