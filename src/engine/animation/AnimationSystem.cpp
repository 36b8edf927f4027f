#include "engine/animation/AnimationSystem.h"

#include <algorithm>

namespace engine {

namespace {
constexpr size_t kLeastRoom = 32;
}

AnimationSystem& AnimationSystem::Of(Engine& engine) {
    if (AnimationSystem* s = engine.GetSystem<AnimationSystem>()) return *s;
    return engine.AddSystem<AnimationSystem>();
}

AnimationSystem* AnimationSystem::Find(const Engine& engine) {
    return engine.GetSystem<AnimationSystem>();
}

void AnimationSystem::Join(PoseSampler& player) {
    if (std::find(players_.begin(), players_.end(), &player) != players_.end()) return;
    // Grown by twice what is needed: a player joining mid-race (a model shown while the last
    // one still fades out) finds room made when the level's players first joined.
    if (players_.size() == players_.capacity())
        players_.reserve(std::max<size_t>(kLeastRoom, 2 * players_.capacity()));
    players_.push_back(&player);
}

void AnimationSystem::Leave(PoseSampler& player) {
    auto it = std::find(players_.begin(), players_.end(), &player);
    if (it == players_.end()) return;
    if (sampling_)
        *it = nullptr;
    else
        players_.erase(it);
}

size_t AnimationSystem::playerCount() const {
    return static_cast<size_t>(
        std::count_if(players_.begin(), players_.end(), [](PoseSampler* p) { return p; }));
}

void AnimationSystem::AfterUpdate() {
    sampling_ = true;
    // By index and up to the count at the start: players joining now wait for the next frame.
    for (size_t i = 0, n = players_.size(); i < n; ++i)
        if (PoseSampler* p = players_[i])
            Engine::Guard("Animation pose", nullptr, [p] { p->SamplePose(); });
    sampling_ = false;
    std::erase(players_, nullptr);
}

}  // namespace engine
