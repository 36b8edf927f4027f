// StringScriptableData: a shared text. Texts are references: the value is a NullableString,
// where nullopt is the empty reference (assigning it over a stored text changes nothing) and ""
// an ordinary text.
#pragma once

#include "game/framework/ScriptableDataKind.h"

namespace game {

using StringPreprocessor = DataPreprocessor<NullableString>;
using StringInitialisation = DataInitialisation<NullableString>;

class StringScriptableData : public ScriptableDataKind<NullableString> {};

}  // namespace game
