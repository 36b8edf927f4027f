// CoinsUIExplosion and CoinsUIExplosionChild: markers of a burst of UI coins and of its coins.
// Nothing moves them yet; they are kept so content that has them still loads.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class CoinsUIExplosionChild : public engine::Component {};

class CoinsUIExplosion : public engine::Component {
public:
    std::vector<engine::Ref<CoinsUIExplosionChild>> childs;
};

}  // namespace game
