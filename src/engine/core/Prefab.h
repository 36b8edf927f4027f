// An object template. Instantiating it builds a fresh object tree from its builder, so
// references inside the template always point into the new copy.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Asset.h"
#include "engine/core/SceneObject.h"

namespace engine {

class Prefab : public Asset {
public:
    // Fills the new root: its local placement, components and children.
    using Builder = std::function<void(SceneObject& root)>;

    Prefab() = default;
    Prefab(std::string n, Builder b) : builder(std::move(b)) { name = std::move(n); }

    Builder builder;
};

}  // namespace engine
