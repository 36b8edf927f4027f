// ImageRef: a data asset pointing at a scene image, the image kind of TextRef.
#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

namespace game {

class ImageRef : public engine::Asset {
public:
    engine::Ref<engine::Image> image;
};

}  // namespace game
