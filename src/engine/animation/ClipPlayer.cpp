// ClipPlayer: starting and stopping clips and the per-frame advance.
#include "engine/animation/ClipPlayer.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

void ClipPlayer::Bind() {
    if (bound_ && boundClips_ == clips.size()) return;
    // The lambda hands out references into clips, which the binding keeps pointing into, so clips
    // must not move while those tracks are in use. A change in their number makes the next call
    // bind again.
    pose_.Bind(
        object(), engine().types(), clips.size(),
        [this](size_t i) -> const std::vector<AnimationTrack>& { return clips[i].tracks; },
        "Clip player on '" + object().name + "'");
    bound_ = true;
    boundClips_ = clips.size();
}

void ClipPlayer::Rebind() {
    // Rest goes through the old binding, while its rest values still stand. Binding first would
    // take the current pose as the new rest. The flag is then cleared because Bind returns early
    // while it is set and the count matches.
    if (bound_) pose_.ApplyRest();
    bound_ = false;
    Bind();
}

float ClipPlayer::Start(size_t clip) {
    Bind();
    current_ = static_cast<int>(clip);
    time_ = 0;
    atClipStart_ = true;
    ++plays_;
    poseDirty_ = true;
    // Drops the closing pose still owed to a clip that ended earlier this frame, so only the new
    // clip is sampled.
    ended_ = -1;
    return clips[clip].length;
}

float ClipPlayer::Play(std::string_view clipName) {
    for (size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == clipName) return Start(i);
    Log::Error("Clip player on '" + object().name + "' has no clip named '" +
               std::string(clipName) + "'");
    return 0;
}

float ClipPlayer::Play() {
    if (defaultClip.empty()) {
        if (!clips.empty()) return Start(0);
        Log::Error("Clip player on '" + object().name + "' has no clip to play");
        return 0;
    }
    return Play(defaultClip);
}

void ClipPlayer::Stop() {
    current_ = -1;
    time_ = 0;
    // Counted as a change too, so an event receiver that stops the player ends the delivery
    // running in OnUpdate.
    ++plays_;
}

bool ClipPlayer::IsPlaying(std::string_view clipName) const {
    const AnimationClip* clip = currentClip();
    return clip && clip->name == clipName;
}

const AnimationClip* ClipPlayer::currentClip() const {
    if (current_ < 0 || static_cast<size_t>(current_) >= clips.size()) return nullptr;
    return &clips[static_cast<size_t>(current_)];
}

void ClipPlayer::OnEnable() {
    AnimationSystem::Of(engine()).Join(*this);
    if (playOnEnable) Play();
}

void ClipPlayer::OnDisable() {
    if (AnimationSystem* s = AnimationSystem::Find(engine())) s->Leave(*this);
}

void ClipPlayer::SamplePose() {
    if (current_ >= 0 && static_cast<size_t>(current_) < clips.size() && poseDirty_) {
        Bind();
        const AnimationClip& clip = clips[static_cast<size_t>(current_)];
        pose_.Apply(current_, ClipTime(clip.length, clip.loop, time_));
    } else if (ended_ >= 0 && static_cast<size_t>(ended_) < clips.size()) {
        Bind();
        const AnimationClip& clip = clips[static_cast<size_t>(ended_)];
        if (clip.returnToRest)
            pose_.ApplyRest(ended_);
        else
            pose_.Apply(ended_, clip.length);
    }
    poseDirty_ = false;
    ended_ = -1;
}

void ClipPlayer::OnUpdate() {
    if (current_ < 0) return;
    if (static_cast<size_t>(current_) >= clips.size()) {  // the clip list shrank under it
        Stop();
        return;
    }
    const float dt = AnimationDeltaTime(engine().time(), updateMode);
    // Returning before anything changes keeps the events at time 0 waiting for the first real
    // advance.
    if (dt <= 0) return;
    poseDirty_ = true;
    const AnimationClip& clip = clips[static_cast<size_t>(current_)];
    const double from = time_;
    time_ += dt;
    const bool ends = !clip.loop && time_ >= clip.length;
    // Event delivery is cut at the clip's end: from 0.95 with a step of 0.1 and length 1, time_
    // becomes 1.05 but events are crossed only up to 1. The max keeps the range from running
    // backwards when the length was cut below the time already played.
    const double to = ends ? std::max(from, static_cast<double>(clip.length)) : time_;
    const bool includeFrom = atClipStart_;
    atClipStart_ = false;
    const uint64_t play = plays_;
    ForEachCrossedEvent(clip.events, from, to, clip.length, clip.loop, includeFrom,
                        [&](const AnimationEvent& e) {
                            DeliverAnimationEvent(*this, e, onEvent);
                            return plays_ == play;  // a receiver restarted or stopped it
                        });
    // If a receiver restarted or stopped the player, the end no longer applies, and stopping here
    // would kill the new clip. The index is saved first because Stop clears current_, and
    // SamplePose needs it to write the closing pose.
    if (ends && plays_ == play) {
        const int clipIndex = current_;
        Stop();
        ended_ = clipIndex;
    }
}

}  // namespace engine
