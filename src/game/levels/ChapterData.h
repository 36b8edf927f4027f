// ChapterData: a chapter of the level catalogue, its sub-levels in play order.
#pragma once

#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Ref.h"
#include "game/levels/LevelData.h"

namespace game {

class ChapterData : public engine::Asset {
public:
    std::vector<engine::Ref<LevelData>> subLevels;
};

}  // namespace game
