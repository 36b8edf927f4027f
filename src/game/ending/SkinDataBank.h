// SkinDataBank: the collectible catalogue, in authored order (the shelter pairs its places with
// the entries by index), and the draw of a run's collectible by theme and run value.
#pragma once

#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Ref.h"
#include "game/ending/SkinData.h"

namespace game {

class SkinDataBank : public engine::Asset {
public:
    std::vector<engine::Ref<SkinData>> skinDatasList;
    // The last draw's candidates: the entries of the theme whose range holds the value.
    std::vector<engine::Ref<SkinData>> potentialSkinData;

    // InitSave on every entry, in order. An empty entry throws NullReferenceError.
    void InitDataBank();
    // One of the entries of `playerTheme` whose range holds `playerYear`, each with the same
    // chance (the engine's random source); owned ones included. The catalogue is meant to cover
    // every value; when it does not, a warning names the theme and the value and the entry of
    // that theme whose range lies nearest is taken (the first of equally near ones), or, with no
    // entry of that theme at all, an error is logged and the empty reference returned.
    [[nodiscard]] engine::Ref<SkinData> ChooseSkinData(SkinData::themeEnumerator playerTheme,
                                                       int playerYear);
};

}  // namespace game
