/*
 * Holds the single process-wide asset library and removes assets by address, which destroys them.
 */
#include "engine/core/Asset.h"

#include <algorithm>

namespace engine {

AssetLibrary& AssetLibrary::Global() {
    static AssetLibrary library;
    return library;
}

void AssetLibrary::Remove(const Asset& asset) {
    std::erase_if(assets_, [&](const auto& a) { return a.get() == &asset; });
}

}  // namespace engine
