// Turns the stand-in publisher kit's analytics lines (TestPublisherKit::lineWritten) into
// AutoplayEvents lines: `analytics` with the kit call's name as `call` and its args as fields,
//
//   analytics call=LevelStarted level=0
//   {"t":1.5,"frame":90,"event":"analytics","call":"TrackDesignEvent","name":"...","value":1.0}
//
// Made, it reports the kit's SessionStarted line (written before anyone listened), then
// every line as it comes; it unsubscribes when it goes. The kit must outlive it.
#pragma once

#include <vector>

#include "app/bot/AutoplayEvents.h"
#include "app/kit/TestPublisherKit.h"

namespace app {

class KitEventAdapter {
public:
    KitEventAdapter(AutoplayEvents& events, TestPublisherKit& kit);
    KitEventAdapter(const KitEventAdapter&) = delete;
    KitEventAdapter& operator=(const KitEventAdapter&) = delete;

private:
    void OnLine(const TestPublisherKit::Line& line);

    AutoplayEvents& events_;
    TestPublisherKit& kit_;
    std::vector<AutoplayEvents::Field> fields_;
    engine::Listening<const TestPublisherKit::Line&> listener_;
};

}  // namespace app
