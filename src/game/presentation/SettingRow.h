// SettingRow: one row of the settings panel. It shows one of the player's settings in its value
// label ("1.25x", "80%", "On", "60 fps") and changes it through operations the row's buttons
// call: Decrease and Increase for "-" and "+", Toggle for a switch. The label follows every
// change, from this row or elsewhere (another row, the wipe).
#pragma once

#include "engine/core/ActionList.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/TextLabel.h"
#include "game/presentation/PlayerSettings.h"

namespace game {

class SettingRow : public engine::Component {
public:
    PlayerSettings::Setting setting = PlayerSettings::Setting::SteeringSensitivity;
    // Shows the setting's value.
    engine::Ref<engine::TextLabel> valueText;

    // One step down or up (PlayerSettings::Step); a switch goes off or on.
    void Decrease();
    void Increase();
    // A switch flipped; the others one step up, round to the lowest past the end.
    void Toggle();

    // Shows the value and follows its changes while enabled.
    void OnEnable() override;
    void OnDisable() override;

private:
    void Show();

    engine::Listening<> changed_;
};

}  // namespace game
