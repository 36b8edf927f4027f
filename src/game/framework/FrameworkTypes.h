// Registers the data framework's types with the type registry, so content can author value and
// event assets, blackboards and preprocessor references, place listeners and text links, and
// wire their operations.
//
// A value asset is written with its initial value in `_initialisation` (null for none):
//   {"type": "IntScriptableData", "name": "PlayerValue",
//    "fields": {"_initialisation": {"m_initialValue": 10}, "_preprocessors": [{"asset": "Clamp"}]}}
// Texts are nullable: "m_initialValue": null is the empty text reference.
#pragma once

#include "engine/core/TypeRegistry.h"

namespace game {

void RegisterFrameworkTypes(engine::TypeRegistry& registry);

}  // namespace game
