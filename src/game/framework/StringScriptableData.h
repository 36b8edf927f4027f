// StringScriptableData: a shared text. Texts are references: the value is a NullableString,
// where nullopt is the empty reference (assigning it over a stored text changes nothing) and ""
// an ordinary text.
#pragma once

#include <string>

#include "game/framework/ScriptableDataKind.h"

namespace game {

using StringPreprocessor = DataPreprocessor<NullableString>;
using StringInitialisation = DataInitialisation<NullableString>;

class StringScriptableData : public ScriptableDataKind<NullableString> {
public:
    using ScriptableDataKind::SetValue;
    // A text (never the empty reference); what designers wire.
    void SetValue(const std::string& text) { SetValue(NullableString(text)); }
    void SetValue(const char* text) { SetValue(text ? NullableString(text) : std::nullopt); }
};

}  // namespace game
