// IInitializable: something an initialisation component sets up when the scene starts.
#pragma once

namespace game {

class IInitializable {
public:
    virtual ~IInitializable() = default;
    virtual void Init() = 0;
};

}  // namespace game
