#include "engine/Skeleton.h"

#include <algorithm>
#include <span>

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
    // The entries of this pass in a reused list (listeners may replace tracks meanwhile); a nested
    // pass takes a fresh list. Every figure advances every frame, so nothing is allocated here.
    std::vector<std::shared_ptr<TrackEntry>> entries;
    entries.swap(mAdvancing);
    entries.clear();
    for (auto& [track, entry] : mTracks) entries.push_back(entry);
    for (auto& entry : entries)
        if (Current(entry)) AdvanceEntry(entry, seconds * entry->timeScale);
    entries.clear();
    if (mAdvancing.capacity() < entries.capacity()) mAdvancing.swap(entries);
}

void Skeleton::AdvanceEntry(const std::shared_ptr<TrackEntry>& entry, float seconds) {
    if (seconds <= 0) return;
    const SkeletonAnimation& a = *entry->animation;
    float duration = a.duration;
    // The events in time order; on the stack for the few an animation keys.
    constexpr std::size_t kFew = 8;
    const SkeletonEvent* few[kFew];
    std::vector<const SkeletonEvent*> many;
    const SkeletonEvent** first = few;
    if (a.events.size() > kFew) {
        many.resize(a.events.size());
        first = many.data();
    }
    std::span<const SkeletonEvent*> events(first, a.events.size());
    for (std::size_t i = 0; i < a.events.size(); ++i) events[i] = &a.events[i];
    for (std::size_t i = 1; i < events.size(); ++i)  // insertion sort: stable, no buffer
        for (std::size_t j = i; j > 0 && events[j]->time < events[j - 1]->time; --j) std::swap(events[j], events[j - 1]);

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
