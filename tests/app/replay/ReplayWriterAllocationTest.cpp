// Recording a run costs its frames no allocation: the writer's pointer lines and steps go
// through a buffer of its own into stdio.
#include <gtest/gtest.h>

#include <cstdio>

#include "HeapWatch.h"
#include "app/replay/ReplayFile.h"

namespace {

TEST(ReplayWriter, AFramesLinesAllocateNothing) {
    if (!testing_support::HeapWatch::Available())
        GTEST_SKIP() << "needs AddressSanitizer's allocation hooks";
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    app::ReplayWriter writer(out);
    writer.Header({});
    writer.Step(1.0f / 60);  // stdio's buffer is made by the first write
    using K = engine::PointerEvent::Kind;
    const uint64_t allocations = testing_support::HeapWatch::Count([&] {
        for (int frame = 0; frame < 1000; ++frame) {
            writer.Pointer({frame % 2 ? K::Move : K::Down, 1, {frame * 0.37f, 240.5f}, false});
            writer.Step(frame % 3 ? 1.0f / 60 : 1.0f / 30);
            writer.Step(1.0f / 30);
        }
        writer.Focus(false);
        writer.Size(540, 961);
        writer.LevelEnd("time");
        writer.Load(0);
    });
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(writer.Done(), 2001u);
    std::fclose(out);
}

}  // namespace
