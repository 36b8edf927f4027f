// AnimationSoundEvents: the receiver of the clips' sound events. The game plays no sound from
// them; the component is there so that those events reach something instead of being reported
// as unreceived.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace game {

class AnimationSoundEvents : public engine::Component {
public:
    void PlaySound(const std::string& soundName) { (void)soundName; }
};

}  // namespace game
