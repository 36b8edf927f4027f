// Field and operation names are the C++ member names, so content reads like the code.
#include "game/ending/ShelterTypes.h"

namespace game {

void RegisterShelterTypes(engine::TypeRegistry& /*registry*/) {}

}  // namespace game
