#include "game/levels/Level.h"

#include "engine/math/Math.h"
#include "game/run/Player.h"

namespace game {

void Level::Init(LevelData* /*levelData*/, ChapterData* /*chapterData*/) {
    engine::SplinePath& track = *levelSpline;
    // Toward zero (-2.9 starts at -2), saturating for a value beyond the int range.
    const int start = engine::Mathf::TruncateToInt(startingYear->Value());
    Player::Instance()->Init(track, start);
}

}  // namespace game
