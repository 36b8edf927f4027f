// LevelLoader: owns the level being played. At scene start it prepares the catalogue and
// publishes the saved level number; on SetLevel it builds the current sub-level's template as
// its own child, which puts the player on the new track; after a won level NextLevel moves the
// saved number on. Labels show "Level " and the number counted from 1.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneSingleton.h"
#include "engine/ui/TextLabel.h"
#include "game/framework/IntScriptableData.h"
#include "game/levels/LevelData.h"
#include "game/levels/LevelsBank.h"

namespace game {

class LevelLoader : public engine::SceneSingleton<LevelLoader> {
public:
    // The catalogue.
    engine::Ref<LevelsBank> levelsBank;
    // The shared level number, counted from 0.
    engine::Ref<IntScriptableData> levelID;
    // When set, every load plays forcedLevelID (and saves it) whatever was asked.
    bool forceLoadLevel = false;
    int forcedLevelID = 0;
    // The labels that show the level.
    std::vector<engine::Ref<engine::TextLabel>> _currentLevelTexts;
    // The sub-level built last; empty until the first load.
    engine::Ref<LevelData> lastLevelData;

    // Asks the platform for 60 frames per second, prepares the catalogue, publishes the saved
    // number in levelID and refreshes the labels. Builds no level.
    void OnCreate() override;

    // Every label of _currentLevelTexts shows "Level " and levelID + 1.
    void UpdateLevelDisplay();
    // Builds the level of the shared number: LoadLevel(levelID). Scene wiring calls it, before
    // the player's first-active step (the player needs the track first).
    void SetLevel();
    // Saves `levelID` (or forcedLevelID when forced) as the current number and builds its
    // sub-level. The shared levelID value is left as it is.
    void LoadLevel(int levelID);
    // Builds the catalogue's current sub-level: destroys the previous level (at the end of the
    // frame), refreshes the labels, instantiates the template under this object, saves the
    // chapter's sub-level states, has the new Level place the player and reports the start to
    // analytics. Throws NullReferenceError for a missing catalogue, template or Level root; the
    // previous level is already on its way out then.
    void LoadLevel();
    // Saves the next number and publishes it in levelID; builds nothing and leaves the labels.
    void NextLevel();
    // Saves the previous number (it may go below 0), publishes it and refreshes the labels.
    void PreviousLevel();
    // The shared level number, counted from 0.
    [[nodiscard]] int GetLevelNumber() const;
};

}  // namespace game
