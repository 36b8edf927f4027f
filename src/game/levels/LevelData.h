// LevelData: one authored sub-level, a playable track: whether it stays in play after the first
// pass through the catalogue, the template it is built from, and its saved progress state.
#pragma once

#include <string>

#include "engine/core/Asset.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace game {

// Progress of a sub-level, saved as its integer value.
enum class LevelState { NotDone = 0, Current = 1, Done = 2 };

class LevelData : public engine::Asset {
public:
    // Kept in the looped catalogue after the first pass; false: played once.
    bool isLooped = true;
    // The level template to instantiate for this sub-level.
    engine::Ref<engine::Prefab> levelTemplate;
    // The live level the loader built from levelTemplate. A plain object handle, so the catalogue
    // does not depend on the level's own component; it reads empty once the level is destroyed.
    engine::Ref<engine::SceneObject> levelInstance;
    // The state last read or written through CurrentState / SetCurrentState.
    LevelState currentState = LevelState::NotDone;

    // "LevelData_" + the asset's name + "_CurrentState".
    [[nodiscard]] std::string CurrentStateKey() const;
    // Reads the saved state (NotDone when absent) into currentState and returns it. A stored
    // integer outside the three states is returned as it is.
    LevelState CurrentState();
    // currentState = value, and saves it.
    void SetCurrentState(LevelState value);
};

}  // namespace game
