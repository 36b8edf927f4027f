// The fingers the browser page's events make (the desktop window's are tested through
// WindowInput): a touch the browser takes back ends without a release and frees its finger, and
// touches are told apart by their identifiers alone.
#include <gtest/gtest.h>

#include "app/render/PointerFingers.h"
#include "app/render/TouchFrameTest.h"

namespace {

class PointerFingersTest : public testing_support::TouchFrameTest {
protected:
    app::PointerFingers fingers;

    static app::ViewportPoint On(float x, float y) { return {{x, y}, true}; }
};

TEST_F(PointerFingersTest, ATouchTakenBackIsCancelledAndItsFingerFreed) {
    fingers.TouchDown(0, 31, On(100, 200), input);
    fingers.TouchDown(0, 32, On(300, 400), input);
    EXPECT_EQ(NextFrame(), (Frame{"1:began@100,200", "2:began@300,400"}));
    fingers.TouchCancel(0, 31, input);
    fingers.TouchMove(0, 32, On(310, 410), input);
    EXPECT_EQ(NextFrame(), (Frame{"1:canceled@100,200", "2:moved@310,410"}));
    EXPECT_EQ(fingers.heldCount(), 1);
    // Its end, should one come after all, is of no finger; a new touch takes the freed finger.
    fingers.TouchUp(0, 31, On(100, 200), input);
    fingers.TouchDown(0, 33, On(50, 60), input);
    EXPECT_EQ(NextFrame(), (Frame{"2:still@310,410", "1:began@50,60"}));
    fingers.CancelAll(input);
    EXPECT_EQ(fingers.heldCount(), 0);
    EXPECT_EQ(NextFrame(), (Frame{"2:canceled@310,410", "1:canceled@50,60"}));
}

}  // namespace
