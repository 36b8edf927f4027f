/*
 * Forwards a row's buttons to PlayerSettings and redraws its label on the change event.
 */
#include "game/presentation/SettingRow.h"

namespace game {

void SettingRow::Decrease() {
    PlayerSettings::Step(setting, -1);
}

void SettingRow::Increase() {
    PlayerSettings::Step(setting, +1);
}

void SettingRow::Toggle() {
    PlayerSettings::Toggle(setting);
}

void SettingRow::OnEnable() {
    changed_.Listen(PlayerSettings::changed(), [this] { Show(); });
    // Draws once by hand: the setting may have changed while the row was disabled and not
    // listening.
    Show();
}

void SettingRow::OnDisable() {
    changed_.Stop();
}

void SettingRow::Show() {
    engine::Require(valueText.get(), "SettingRow.valueText").SetText(PlayerSettings::Text(setting));
}

}  // namespace game
