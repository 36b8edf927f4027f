// Blackboard: a registry asset listing value assets that must be loaded at application start,
// before the first scene, whether or not anything has loaded them yet. BlackboardBootstrap runs
// that start-up step.
#pragma once

#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Ref.h"
#include "game/framework/ScriptableData.h"

namespace game {

class Blackboard : public engine::Asset {
public:
    std::vector<engine::Ref<ScriptableData<>>> dataKeys;
};

class BlackboardBootstrap {
public:
    BlackboardBootstrap() = delete;
    // For every Blackboard in the global asset library, Load() every live asset it lists.
    static void Initialization();
};

}  // namespace game
