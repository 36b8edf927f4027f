/*
 * Keeps a sub-level's progress in the save data under a key built from the asset's name, so
 * renaming the asset loses touch with its saved state.
 */
#include "game/levels/LevelData.h"

#include "game/framework/SaveData.h"

namespace game {

std::string LevelData::CurrentStateKey() const {
    return "LevelData_" + name + "_CurrentState";
}

LevelState LevelData::CurrentState() {
    currentState = static_cast<LevelState>(SaveData::GetInt(CurrentStateKey(), 0));
    return currentState;
}

void LevelData::SetCurrentState(LevelState value) {
    currentState = value;
    SaveData::SetInt(CurrentStateKey(), static_cast<int>(value));
}

}  // namespace game
