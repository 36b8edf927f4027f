// Scenes: a build list of descriptions by index, and the loaded scene built from one of them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"

namespace engine {

class Engine;

struct SceneDescription {
    std::string name;
    // Creates the scene's objects (through the engine) into the scene being loaded.
    std::function<void(Engine&)> build;
};

class Scene {
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    const std::string& name() const { return name_; }
    // -1 for the scene that holds objects surviving loads.
    int buildIndex() const { return buildIndex_; }
    const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }

private:
    friend class Engine;
    friend class Transform;
    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<SceneObject>> roots_;
};

}  // namespace engine
