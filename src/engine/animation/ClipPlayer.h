// ClipPlayer: the simple animation player. It holds named clips and plays one at a time, from its
// start, with no state machine; the clip's timed events reach the object's components the same way
// as an Animator's (see AnimationEvent.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationEvent.h"
#include "engine/core/ActionList.h"
#include "engine/core/Component.h"

namespace engine {

struct AnimationClip {
    std::string name{};
    float length = 1;  // seconds
    bool loop = false;
    std::vector<AnimationEvent> events{};  // seconds into the clip, by time
};

class ClipPlayer : public Component {
public:
    std::vector<AnimationClip> clips;
    std::string defaultClip;  // empty: the first clip
    bool playOnEnable = false;
    AnimationUpdateMode updateMode = AnimationUpdateMode::Scaled;
    // Raised with the name of every event delivered, after the object's components got it.
    ActionList<const std::string&> onEvent;

    // Plays the clip from its start (restarting it if it is the one playing) and returns its
    // length in seconds. An unknown name logs an error, leaves playback as it was and returns 0.
    // Its events at time 0 fire on the next frame's advance.
    float Play(std::string_view clipName);
    // Plays the default clip from its start; logs an error and returns 0 when there is none.
    float Play();
    void Stop();

    [[nodiscard]] bool IsPlaying() const { return current_ >= 0; }
    [[nodiscard]] bool IsPlaying(std::string_view clipName) const;
    // The clip playing, or nullptr. A clip that doesn't loop stops at its end, after its events.
    [[nodiscard]] const AnimationClip* currentClip() const;
    // Seconds since the current clip started (loops keep counting).
    [[nodiscard]] float time() const { return static_cast<float>(time_); }

    void OnEnable() override;
    void OnUpdate() override;  // disabling the player pauses it

private:
    float Start(size_t clip);

    int current_ = -1;
    double time_ = 0;
    bool atClipStart_ = true;
    uint64_t plays_ = 0;  // counts starts and stops, so event delivery notices either
};

}  // namespace engine
