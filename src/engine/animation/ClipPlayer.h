// ClipPlayer: the simple animation player. It holds named clips and plays one at a time, from its
// start, with no state machine; the clip's timed events reach the object's components the same way
// as an Animator's (see AnimationEvent.h), and its tracks pose the object the same way too (see
// Animator.h): time and events in OnUpdate, the pose after OnUpdate and routines. Playing another
// clip switches at once; a stopped clip leaves the pose as it was.
//
// The tracks of every clip are bound on the first Play (or pose), or earlier through Bind, and
// again when the number of clips changes; Rebind puts what they drive back to rest and binds
// again (call it after editing a clip's tracks from code: the binding points into them).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationBinding.h"
#include "engine/animation/AnimationEvent.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/core/ActionList.h"
#include "engine/core/Component.h"

namespace engine {

struct AnimationClip {
    std::string name{};
    float length = 1;  // seconds
    bool loop = false;
    std::vector<AnimationEvent> events{};  // seconds into the clip, by time
    std::vector<AnimationTrack> tracks{};  // seconds into the clip
    // At the end of a clip that doesn't loop: false holds its last frame, true puts what its
    // tracks drive back to rest.
    bool returnToRest = false;
};

class ClipPlayer : public Component, public PoseSampler {
public:
    std::vector<AnimationClip> clips;
    std::string defaultClip;  // empty: the first clip
    bool playOnEnable = false;
    AnimationUpdateMode updateMode = AnimationUpdateMode::Scaled;
    // Raised with the name of every event delivered, after the object's components got it.
    ActionList<const std::string&> onEvent;

    // Plays the clip from its start (restarting it if it is the one playing) and returns its
    // length in seconds. An unknown name logs an error, leaves playback as it was and returns 0.
    // Its events at time 0 fire on the next frame's advance; its pose at time 0 is written this
    // frame (after OnUpdate), even while the player's clock is frozen.
    float Play(std::string_view clipName);
    // Plays the default clip from its start; logs an error and returns 0 when there is none.
    float Play();
    void Stop();
    // Every property the clips' tracks drive back to its rest value, then bound again.
    void Rebind();
    // Binds the clips' tracks now (unless bound to as many clips already), leaving the pose
    // alone: a player made before play then allocates nothing on its first Play.
    void Bind();

    [[nodiscard]] bool IsPlaying() const { return current_ >= 0; }
    [[nodiscard]] bool IsPlaying(std::string_view clipName) const;
    // The clip playing, or nullptr. A clip that doesn't loop stops at its end, after its events.
    [[nodiscard]] const AnimationClip* currentClip() const;
    // Seconds since the current clip started (loops keep counting).
    [[nodiscard]] float time() const { return static_cast<float>(time_); }

    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;  // disabling the player pauses it
    void SamplePose() override;

private:
    float Start(size_t clip);

    int current_ = -1;
    double time_ = 0;
    bool atClipStart_ = true;
    uint64_t plays_ = 0;  // counts starts and stops, so event delivery notices either
    AnimationBinding pose_;
    size_t boundClips_ = 0;
    bool bound_ = false;
    bool poseDirty_ = false;
    int ended_ = -1;  // the clip that reached its end this frame, whose last pose is owed
};

}  // namespace engine
