// ThematicData: how a theme is shown (its icon, a sprite name as images take it). Kept for
// designers; nothing reads it yet.
#pragma once

#include <string>

#include "engine/core/Asset.h"
#include "game/ending/SkinData.h"

namespace game {

class ThematicData : public engine::Asset {
public:
    SkinData::themeEnumerator dataThematic = SkinData::themeEnumerator::DOG;
    std::string themeIconSprite;
};

}  // namespace game
