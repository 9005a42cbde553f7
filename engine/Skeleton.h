// A stand-in for a skeletal-animation figure: its data names animations with lengths and events
// at given times; each track plays one animation, once or looping, at the skeleton's time scale
// (scaled time). In the animation phase, events fire once each pass over their time, then
// completion fires at the end of each pass; a non-looping track then holds its last frame.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/FigureMotion.h"
#include "engine/GameObject.h"
#include "engine/PhaseTicks.h"
#include "engine/Signal.h"
#include "engine/Vector.h"

namespace engine {

struct SkeletonEvent {
    std::string name;
    float time = 0;
    std::string stringValue;
};

struct SkeletonAnimation {
    std::string name;
    float duration = 1;
    std::vector<SkeletonEvent> events;  // any order
};

// Lives with each figure's template.
struct SkeletonData {
    std::vector<SkeletonAnimation> animations;
    const SkeletonAnimation* Find(const std::string& name) const;
};

struct TrackEntry {
    int track = 0;
    const SkeletonAnimation* animation = nullptr;
    bool loop = false;
    float trackTime = 0;  // seconds played, across loops
    float timeScale = 1;
    Signal<TrackEntry&> onComplete;
    Signal<TrackEntry&, const SkeletonEvent&> onEvent;

    const std::string& Name() const { return animation->name; }
    float Duration() const { return animation->duration; }
    // A non-looping entry that reached its end.
    bool IsComplete() const { return !loop && trackTime >= animation->duration; }
};

class Skeleton : public Component {
public:
    std::shared_ptr<const SkeletonData> data;
    float timeScale = 1;
    Color color = Color::White();  // tint over the whole figure
    // What the presenter draws: the sprite `picture` of the bundle `pictureBundle` (empty: of
    // Resources), drawn facing right; without one a plain shape. Only the presenter reads these.
    std::string picture;
    std::string pictureBundle;
    FigureSide side = FigureSide::None;

    // Every entry's events and completions, after the entry's own listeners.
    Signal<TrackEntry&> onComplete;
    Signal<TrackEntry&, const SkeletonEvent&> onEvent;

    // Replaces what the track plays. Null (with an error logged) for an unknown animation.
    std::shared_ptr<TrackEntry> SetAnimation(int track, const std::string& name, bool loop);
    std::shared_ptr<TrackEntry> GetCurrent(int track) const;
    void ClearTrack(int track);
    void ClearTracks() { mTracks.clear(); }
    bool HasAnimation(const std::string& name) const { return data && data->Find(name); }

    // Advances every track by `seconds` of the figure's own time (already scaled); the animation
    // phase calls it with the frame's scaled time times timeScale.
    void Advance(float seconds);

    void OnEnable() override;
    void OnDisable() override { mTick.Stop(); }

private:
    void AdvanceEntry(const std::shared_ptr<TrackEntry>& entry, float seconds);
    bool Current(const std::shared_ptr<TrackEntry>& entry) const;
    std::map<int, std::shared_ptr<TrackEntry>> mTracks;
    std::vector<std::shared_ptr<TrackEntry>> mAdvancing;  // the entries of a pass, reused
    PhaseTick mTick;
};

}  // namespace engine
