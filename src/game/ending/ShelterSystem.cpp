/*
 * Walks the catalogue and the list of places by the same index, handing each collectible to its
 * place and counting the results. The counts gathered in filled go out with the shelterFilled
 * event, and the owned count is then written to the label. Stopping early still announces and
 * shows what was counted so far.
 */
#include "game/ending/ShelterSystem.h"

#include <string>

#include "engine/core/Log.h"
#include "game/ending/EndingEvents.h"

namespace game {

std::string ShelterSystem::CollectedText(int owned, int total) {
    return std::to_string(owned) + " / " + std::to_string(total);
}

void ShelterSystem::OnStart() {
    const SkinDataBank& bank = *mysSkinDataBank;
    EndingEvents::ShelterFilled filled{.places = static_cast<int>(shelterSpawnPointList.size())};
    for (size_t i = 0; i < bank.skinDatasList.size(); ++i) {
        SkinData& data = *bank.skinDatasList[i];
        if (data.skinTheme != SkinData::themeEnumerator::DOG) {
            engine::Log::Warning("ShelterSystem '" + object().Path() + "': '" + data.name +
                                 "' (skinDatasList[" + std::to_string(i) +
                                 "]) is not of the theme DOG; the places from there on stay empty");
            break;
        }
        ShelterSpawnPoint* place =
            i < shelterSpawnPointList.size() ? shelterSpawnPointList[i].get() : nullptr;
        if (!place) {
            engine::Log::Error(
                "ShelterSystem '" + object().Path() + "': shelterSpawnPointList[" +
                std::to_string(i) + "] " +
                (i < shelterSpawnPointList.size() ? "is empty" : "is missing") + ", so '" +
                data.name + "' has no place and the filling stops there; give every collectible " +
                "of '" + bank.name + "' a place");
            break;
        }
        place->AssignSkinData(data);
        ++filled.assigned;
        // Read after AssignSkinData, which queries the owner state. An unlock it started is still
        // waiting at this point, so isUnlocking tells it apart from a model shown at once.
        if (data.owned) {
            ++filled.owned;
            if (place->isUnlocking()) ++filled.unlocking;
        }
    }
    EndingEvents::shelterFilled().Invoke(filled);
    // The total is the whole catalogue even if the filling stopped early: 2 owned among 3 filled
    // places of a catalogue of 10 gives "2 / 10".
    if (engine::TextLabel* label = collectedText.get())
        label->SetText(CollectedText(filled.owned, static_cast<int>(bank.skinDatasList.size())));
}

}  // namespace game
