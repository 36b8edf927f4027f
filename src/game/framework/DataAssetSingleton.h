// DataAssetSingleton<TObject>: a data asset reachable through a static Instance once it has been
// initialised. Init is called for every asset listed on an initialisation component; the asset
// then becomes the instance and runs its own OnInit.
#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Ref.h"
#include "game/framework/IInitializable.h"

namespace game {

template <class TObject>
class DataAssetSingleton : public engine::Asset, public IInitializable {
public:
    // The last initialised asset of the kind (empty before any Init).
    [[nodiscard]] static engine::Ref<TObject> Instance() { return instance_; }

    void Init() override {
        instance_ = static_cast<TObject*>(this);
        OnInit();
    }

protected:
    virtual void OnInit() = 0;

private:
    inline static engine::Ref<TObject> instance_;
};

}  // namespace game
