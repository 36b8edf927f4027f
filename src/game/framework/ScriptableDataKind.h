// ScriptableDataKind<T>: the shape shared by the concrete value assets: the designer fields
// `_preprocessors` and `_initialisation`, handed out as Preprocessors (a fresh copy of the list)
// and Initialisation.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "game/framework/DataInitialisation.h"
#include "game/framework/DataPreprocessor.h"
#include "game/framework/ScriptableData.h"

namespace game {

template <class T>
class ScriptableDataKind : public ScriptableData<T> {
public:
    using typename ScriptableData<T>::PreprocessorList;

    PreprocessorList _preprocessors;
    // None: the value is left as stored when the asset loads.
    std::shared_ptr<DataInitialisation<T>> _initialisation;

    [[nodiscard]] PreprocessorList Preprocessors() const override { return _preprocessors; }
    [[nodiscard]] std::shared_ptr<DataInitialisation<T>> Initialisation() const override {
        return _initialisation;
    }
};

}  // namespace game
