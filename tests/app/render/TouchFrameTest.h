// A test of what turns a platform's pointer events into fingers (PointerFingers, WindowInput):
// an engine with an InputState, whose next frame's touches it reads back as "id:phase@x,y", the
// position in whole pixels.
#pragma once

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "TouchPhaseName.h"
#include "engine/input/InputState.h"

namespace testing_support {

class TouchFrameTest : public EngineTest {
protected:
    using Frame = std::vector<std::string>;

    engine::InputState& input = engine.AddSystem<engine::InputState>();

    // Steps a frame; its touches, as "id:phase@x,y".
    Frame NextFrame() {
        Step();
        Frame out;
        for (int i = 0; i < input.touchCount(); ++i) {
            const engine::Touch& t = input.touch(i);
            out.push_back(std::to_string(t.fingerId) + ":" + TouchPhaseName(t.phase) + "@" +
                          std::to_string(static_cast<int>(t.position.x)) + "," +
                          std::to_string(static_cast<int>(t.position.y)));
        }
        return out;
    }
};

}  // namespace testing_support
