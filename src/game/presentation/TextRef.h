// TextRef: a data asset pointing at a scene label, so that assets and components elsewhere reach
// the label without a scene reference. A TextRefAssigner fills it.
#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Ref.h"
#include "engine/ui/TextLabel.h"

namespace game {

class TextRef : public engine::Asset {
public:
    // Empty until a TextRefAssigner is created, and again once its label is destroyed.
    engine::Ref<engine::TextLabel> text;
};

}  // namespace game
