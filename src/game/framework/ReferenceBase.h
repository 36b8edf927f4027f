// ReferenceBase: the base of every data-bank asset. Its Key is what the stores file its value
// and handlers under: the asset's name, or (UseNameAsKey false) the asset itself, so that two
// assets with the same name can still keep separate values.
#pragma once

#include <string>

#include "engine/core/Asset.h"
#include "game/framework/DataKey.h"

namespace game {

class ReferenceBase : public engine::Asset {
public:
    bool UseNameAsKey = true;

    [[nodiscard]] virtual DataKey Key() const {
        return UseNameAsKey ? DataKey(name) : DataKey::Identity(*this);
    }
    [[nodiscard]] virtual const std::string& KeyName() const { return name; }
};

}  // namespace game
