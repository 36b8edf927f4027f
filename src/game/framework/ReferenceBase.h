// ReferenceBase: the base of every data-bank asset. Its Key is what the stores file its value
// and handlers under: the asset's name, or (UseNameAsKey false) the asset itself, so that two
// assets with the same name can still keep separate values.
//
// The key is made once and kept: reading or setting the value every frame copies no name. It is
// made again when the name or UseNameAsKey changed since.
#pragma once

#include <string>

#include "engine/core/Asset.h"
#include "game/framework/DataKey.h"

namespace game {

class ReferenceBase : public engine::Asset {
public:
    bool UseNameAsKey = true;

    [[nodiscard]] const DataKey& Key() const {
        const bool byName = KeyedByName();
        if (!keyMade_ || keyByName_ != byName || key_.name() != name) {
            key_ = byName ? DataKey(name) : DataKey::Identity(*this);
            keyByName_ = byName;
            keyMade_ = true;
        }
        return key_;
    }
    [[nodiscard]] virtual const std::string& KeyName() const { return name; }

protected:
    // Whether the key is the name (else the asset itself).
    [[nodiscard]] virtual bool KeyedByName() const { return UseNameAsKey; }

private:
    mutable DataKey key_;
    mutable bool keyMade_ = false;
    mutable bool keyByName_ = false;
};

}  // namespace game
