#include "game/levels/Level.h"

#include "game/run/Player.h"

namespace game {

void Level::Init(LevelData* /*levelData*/, ChapterData* /*chapterData*/) {
    engine::SplinePath& track = *levelSpline;
    // The cast truncates toward zero: -2.9 starts at -2.
    const int start = static_cast<int>(startingYear->Value());
    Player::Instance()->Init(track, start);
}

}  // namespace game
