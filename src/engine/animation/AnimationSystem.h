// The engine service that writes the poses of animation players (Animators and ClipPlayers with
// property tracks) once a frame, in the systems' AfterUpdate: after OnUpdate (where players
// advance their time and fire their events) and routines, before OnLateUpdate, so late updates
// (a camera, a jiggle bone) see this frame's pose.
//
// Players join when enabled and leave when disabled; a player that joins or leaves while poses
// are being written (a track switching an object on or off) takes effect from the next frame.
#pragma once

#include <vector>

#include "engine/core/Engine.h"

namespace engine {

// A player whose pose the system writes.
class PoseSampler {
public:
    virtual void SamplePose() = 0;

protected:
    ~PoseSampler() = default;
};

class AnimationSystem final : public System {
public:
    // The engine's animation system, added the first time a player joins.
    static AnimationSystem& Of(Engine& engine);
    [[nodiscard]] static AnimationSystem* Find(const Engine& engine);

    void Join(PoseSampler& player);
    void Leave(PoseSampler& player);
    [[nodiscard]] size_t playerCount() const;

    void AfterUpdate() override;

private:
    std::vector<PoseSampler*> players_;  // null slots while sampling, compacted after
    bool sampling_ = false;
};

}  // namespace engine
