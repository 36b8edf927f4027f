// Level: the root component of every level template. It holds the level's track and starting
// value and, once the loader has built the level, puts the player on that track.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/track/SplinePath.h"
#include "game/framework/FloatScriptableData.h"

namespace game {

class ChapterData;
class LevelData;

class Level : public engine::Component {
public:
    // The track the player follows.
    engine::Ref<engine::SplinePath> levelSpline;
    // The player's starting value; its whole part (toward zero) is used, so 2.9 starts at 2.
    engine::Ref<FloatScriptableData> startingYear;

    // Binds the player to levelSpline with the starting value (Player::Init), which also builds
    // and shows its dog stages. The sub-level and its chapter are handed over for levels that
    // extend this; the base ignores them. Throws NullReferenceError for a missing track,
    // starting value or player.
    virtual void Init(LevelData* levelData, ChapterData* chapterData);
};

}  // namespace game
