#include "game/presentation/LinkTextWithStoredSetting.h"

#include <charconv>

#include "game/framework/BoxedValue.h"
#include "game/framework/SaveData.h"

namespace game {

void LinkTextWithStoredSetting::OnCreate() {
    label_ = GetComponent<engine::TextLabel>();
}

void LinkTextWithStoredSetting::OnUpdate() {
    if (updateInUpdate && SaveData::Revision() != shownRevision_) Refresh();
}

void LinkTextWithStoredSetting::Refresh() {
    engine::TextLabel& label = *label_;
    shownRevision_ = SaveData::Revision();
    text_.assign(before);
    switch (type) {
        case Type::Int: {
            char digits[16];
            const int v = SaveData::GetInt(storedSettingName, 0);
            text_.append(digits, std::to_chars(digits, digits + sizeof digits, v).ptr);
            break;
        }
        case Type::Float:
            text_ += FloatToText(SaveData::GetFloat(storedSettingName, 0));
            break;
        case Type::String:
            text_ += SaveData::GetString(storedSettingName, "");
            break;
    }
    text_ += after;
    label.AssignText(text_);
}

}  // namespace game
