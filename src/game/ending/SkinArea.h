// SkinArea: marks an area of the scene (where the colour zones stand); it does nothing itself.
#pragma once

#include "engine/core/Component.h"

namespace game {

class SkinArea : public engine::Component {};

}  // namespace game
