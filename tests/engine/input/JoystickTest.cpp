// On-screen joysticks: the floating stick and the fixed one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/input/JoystickBase.h"

using namespace engine;
using testing_support::EngineTest;

// The press, drag and release methods are called directly with made-up events, so no frame has to
// run between a pointer event and the check that follows it.
class Joysticks : public EngineTest {
protected:
    // Created while the fixture is being constructed, after the EngineTest base that Create
    // belongs to. gtest builds a new fixture for each test, so settings made on one stick never
    // reach the next test.
    JoystickBase& stick = Create("stick").AddComponent<JoystickBase>();
    // With the id left at 0, a press, its drags and its release all belong to one finger.
    static PointerEventData At(float x, float y, int id = 0) {
        PointerEventData e;
        e.pointerId = id;
        e.position = {x, y};
        return e;
    }
};

TEST_F(Joysticks, FloatingStickReadsTheDragFromWhereThePressLanded) {
    stick.handleRange = 100;
    stick.deadZone = 0.2f;
    stick.OnPointerDown(At(300, 200));
    EXPECT_TRUE(stick.pressed());
    EXPECT_EQ(stick.direction(), Vector2::zero());
    EXPECT_EQ(stick.centre(), Vector2(300, 200));
    struct Case {
        Vector2 pointer;
        Vector2 expected;
    };
    // Each expected value is the offset from (300, 200) divided by the range of 100. For (600,
    // 600) the offset (300, 400) has length 500, so it is cut to (0.6, 0.8). For (310, 205) the
    // length is about 0.11, under the dead zone of 0.2.
    const Case cases[] = {
        {{350, 200}, {0.5f, 0}},     // half way right
        {{300, 120}, {0, -0.8f}},    // down
        {{330, 240}, {0.3f, 0.4f}},  // diagonal inside the range
        {{600, 600}, {0.6f, 0.8f}},  // far out: clamped to unit length, same heading
        {{310, 205}, {0, 0}},        // inside the dead zone
    };
    for (const Case& c : cases) {
        stick.OnDrag(At(c.pointer.x, c.pointer.y));
        EXPECT_NEAR(stick.Horizontal(), c.expected.x, 1e-5f) << c.pointer.x << "," << c.pointer.y;
        EXPECT_NEAR(stick.Vertical(), c.expected.y, 1e-5f) << c.pointer.x << "," << c.pointer.y;
    }
    stick.OnDrag(At(400, 200, 7));  // another finger
    // The last table case left the direction at zero, so a zero here shows that pointer 7 changed
    // nothing.
    EXPECT_EQ(stick.direction(), Vector2::zero());
    stick.OnDrag(At(400, 200));
    EXPECT_EQ(stick.handleOffset(), Vector2(100, 0));
    stick.OnPointerUp(At(400, 200));
    EXPECT_FALSE(stick.pressed());
    EXPECT_EQ(stick.direction(), Vector2::zero());
    stick.OnDrag(At(500, 200));  // drags after release are ignored
    EXPECT_EQ(stick.direction(), Vector2::zero());
}

TEST_F(Joysticks, FixedStickMeasuresFromItsOwnCentre) {
    stick.kind = JoystickKind::Fixed;
    stick.fixedCentre = {100, 100};
    stick.handleRange = 50;
    // The press alone already gives a direction, 25 / 50 = 0.5 upwards, because the centre does
    // not move to the finger.
    stick.OnPointerDown(At(100, 125));
    EXPECT_EQ(stick.centre(), Vector2(100, 100));
    EXPECT_EQ(stick.direction(), Vector2(0, 0.5f));
    // Disabled in mid-press with no OnPointerUp, the stick must let go by itself or it would keep
    // steering.
    stick.SetEnabled(false);
    EXPECT_EQ(stick.direction(), Vector2::zero());
    EXPECT_FALSE(stick.pressed());
}
