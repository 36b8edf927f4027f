#include "game/presentation/LinkTextWithStoredSetting.h"

#include "game/framework/BoxedValue.h"
#include "game/framework/SaveData.h"

namespace game {

void LinkTextWithStoredSetting::OnUpdate() {
    if (updateInUpdate && SaveData::Revision() != shownRevision_) Refresh();
}

void LinkTextWithStoredSetting::Refresh() {
    switch (type) {
        case Type::Int:
            Show(SaveData::GetInt(storedSettingName, 0));
            break;
        case Type::Float:
            Show(FloatToText(SaveData::GetFloat(storedSettingName, 0)));
            break;
        case Type::String:
            Show(SaveData::GetString(storedSettingName, ""));
            break;
    }
    // Taken once shown, so a label that could not be written tries again next frame.
    shownRevision_ = SaveData::Revision();
}

}  // namespace game
