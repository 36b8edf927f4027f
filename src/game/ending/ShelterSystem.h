// ShelterSystem: the shelter, where the collection stands. When it is first active it pairs the
// catalogue's collectibles, in order, with its places, and each place shows its collectible if
// owned. The flags read are those the last SkinManager loaded; ownership is read again from the
// store.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/TextLabel.h"
#include "game/ending/ShelterSpawnPoint.h"
#include "game/ending/SkinDataBank.h"

namespace game {

class ShelterSystem : public engine::Component {
public:
    engine::Ref<SkinDataBank> mysSkinDataBank;
    // Place i shows the catalogue's collectible i; at least as many as the catalogue has.
    std::vector<engine::Ref<ShelterSpawnPoint>> shelterSpawnPointList;
    // Optional: shows "N / M", the owned collectibles shown over the catalogue's length.
    engine::Ref<engine::TextLabel> collectedText;

    // Fills the places (below), then announces it (EndingEvents::shelterFilled) and writes
    // collectedText. The filling stops at the first collectible of another theme than DOG (a
    // warning) or without a usable place (an error naming the entry); those before it are
    // filled. Throws NullReferenceError without a catalogue.
    void OnStart() override;

    // "N / M".
    [[nodiscard]] static std::string CollectedText(int owned, int total);
};

}  // namespace game
