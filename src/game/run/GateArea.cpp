/*
 * Gives both gates their parameters before either one draws its amount.
 */
#include "game/run/GateArea.h"

namespace game {

void GateArea::UpdateVisual() {
    leftGate->_gateParameters = leftGateParameters;
    rightGate->_gateParameters = rightGateParameters;
    leftGate->UpdateVisual();
    rightGate->UpdateVisual();
}

}  // namespace game
