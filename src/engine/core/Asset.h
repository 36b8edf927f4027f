// Data assets: authored data that lives for the process (not in a scene). Assets are owned by
// the asset library; everything else refers to them through Ref.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Asset : public Object {
public:
    // Called once after the asset's fields were filled by the content loader or by code.
    virtual void OnLoaded() {}
};

// Process-wide owner of assets, looked up by name and type.
class AssetLibrary {
public:
    static AssetLibrary& Global();

    template <class T>
    T& Add(std::unique_ptr<T> asset) {
        T& ref = *asset;
        assets_.push_back(std::move(asset));
        return ref;
    }
    // The first asset of type T named `name`, or nullptr.
    template <class T = Asset>
    T* Find(std::string_view name) const {
        for (const auto& a : assets_)
            if (a->name == name)
                if (T* t = dynamic_cast<T*>(a.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindAll() const {
        std::vector<T*> out;
        for (const auto& a : assets_)
            if (T* t = dynamic_cast<T*>(a.get())) out.push_back(t);
        return out;
    }
    void Remove(const Asset& asset);
    void Clear() { assets_.clear(); }
    size_t size() const { return assets_.size(); }

private:
    std::vector<std::unique_ptr<Asset>> assets_;
};

}  // namespace engine
