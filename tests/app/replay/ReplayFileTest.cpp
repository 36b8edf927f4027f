// The replay file: what is written reads back as the same replay, to the float's bit and the
// save's awkward texts, and a damaged file is refused with the line that is wrong.
#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "FileBytes.h"
#include "ScratchDir.h"
#include "app/replay/ContentDigest.h"
#include "app/replay/ReplayFile.h"

namespace {

using app::Replay;
using app::ReplayItem;
using engine::PointerEvent;
using engine::StoreEntry;

// The replay goes through a temporary stream because WriteReplay writes to a FILE. rewind comes
// between writing and reading: C allows a stream opened for update to switch from output to input
// only after a flush or a repositioning. fclose also deletes the temporary file.
std::string Written(const Replay& replay) {
    std::FILE* f = std::tmpfile();
    app::WriteReplay(f, replay);
    std::string text;
    std::rewind(f);
    // c is an int so that a byte 0xFF stays distinct from EOF; the save text in Sample holds bytes
    // outside ASCII.
    for (int c; (c = std::fgetc(f)) != EOF;) text += static_cast<char>(c);
    std::fclose(f);
    return text;
}

// Sets just the fields a pointer item uses; the others keep their defaults, which is also what an
// item read back has to show to compare equal.
ReplayItem Pointer(PointerEvent::Kind kind, int finger, float x, float y, bool mouse) {
    ReplayItem i;
    i.kind = ReplayItem::Kind::Pointer;
    i.pointer = {kind, finger, {x, y}, mouse};
    return i;
}

ReplayItem Step(float dt, uint64_t count) {
    ReplayItem i;
    i.kind = ReplayItem::Kind::Step;
    i.dt = dt;
    i.count = count;
    return i;
}

Replay Sample() {
    Replay r;
    r.header.content = 0x0123456789abcdefull;
    // The largest 64-bit value: a reader that went through a double or a signed integer would not
    // give it back.
    r.header.seed = std::numeric_limits<uint64_t>::max();
    r.header.width = 720;
    r.header.height = 1280;
    r.header.ads = false;
    r.header.available = {app::AdsAvailability::Mode::AfterSeconds, 12.345678f};
    r.header.advertSeconds = 2.5f;
    const auto entry = [](std::string key, StoreEntry::Type type) {
        StoreEntry e;
        e.key = std::move(key);
        e.type = type;
        return e;
    };
    StoreEntry level = entry("CurrentLevelID", StoreEntry::Type::Int);
    // The lowest int32 has no positive counterpart, so reading the digits first and negating them
    // afterwards in 32 bits would overflow.
    level.intValue = std::numeric_limits<int32_t>::min();
    StoreEntry third = entry("a key with spaces", StoreEntry::Type::Float);
    // One third has no exact decimal or binary form, so it comes back to the bit only if enough
    // digits are written.
    third.floatValue = 1.0f / 3.0f;
    StoreEntry nan = entry("nan", StoreEntry::Type::Float);
    nan.floatValue = std::numeric_limits<float>::infinity();
    // The length is given because the key holds a NUL, at which a plain C string would end. The 22
    // bytes run up to and include the final tab, so the count must change with the text.
    StoreEntry text =
        entry(std::string("quote\" back\\ nul\0 tab\t", 22), StoreEntry::Type::String);
    text.stringValue = "line\nbreak \x7f \"x\" ünï";
    StoreEntry empty = entry("", StoreEntry::Type::String);
    r.header.save = {level, third, nan, text, empty};

    ReplayItem size, safe, focus, end, load;
    size.kind = ReplayItem::Kind::Size;
    size.width = 540;
    size.height = 961;
    safe.kind = ReplayItem::Kind::SafeArea;
    safe.safeArea = engine::Rect(0, 70.5f, 540, 760);
    focus.kind = ReplayItem::Kind::Focus;
    focus.focused = false;
    end.kind = ReplayItem::Kind::LevelEnd;
    end.reason = "time";
    load.kind = ReplayItem::Kind::Load;
    load.scene = 2;
    using K = PointerEvent::Kind;
    // No two neighbouring steps share a dt, so none are merged and each item keeps a line of its
    // own. The step of dt 0 still counts as a frame.
    r.items = {Step(1.0f / 60, 20),
               Pointer(K::Down, 1, 270, 316.80002f, false),
               Step(1.0f / 60, 1),
               Pointer(K::Move, 0, 0.1f, -3.5e-7f, true),
               Pointer(K::Up, 1, 270, 240, false),
               Pointer(K::Cancel, 7, 0, 0, false),
               size,
               safe,
               focus,
               Step(0.0123456789f, 3),
               Step(0, 1),
               end,
               load,
               Step(1.0f / 30, 2)};
    // The sum of the step counts, 20 + 1 + 3 + 1 + 2; the other items add no frames. The reader
    // refuses a done line that disagrees with it.
    r.frames = 27;
    return r;
}

TEST(ReplayFile, WhatIsWrittenReadsBackTheSame) {
    const Replay sample = Sample();
    const std::string text = Written(sample);
    const app::ReplayReadResult read = app::ReadReplay(text);
    // Fatal, since the checks after it dereference the replay.
    ASSERT_TRUE(read.replay) << read.error << "\n" << text;
    EXPECT_EQ(read.replay->header, sample.header);
    // Sample never sets an item's line while the reader does, so this equality holds only as long
    // as it leaves the line out.
    EXPECT_EQ(read.replay->items, sample.items);
    EXPECT_EQ(read.replay->frames, 27u);
    // Read from where they are: an item knows its line for the messages of the playback.
    EXPECT_EQ(read.replay->items[1].line, 15);
    EXPECT_EQ(Written(*read.replay), text) << "a second round changes nothing";
}

TEST(ReplayFile, StepsOfOneDtInARowAreOneLine) {
    Replay r = Sample();
    // The first two steps merge into 0.5 x3, and a single frame is written without a count. Frames
    // stay 3 + 1 = 4. Reading this back would give two step items for the three put in, so the
    // test looks at the text alone.
    r.items = {Step(0.5f, 1), Step(0.5f, 2), Step(0.25f, 1)};
    r.frames = 4;
    const std::string text = Written(r);
    EXPECT_NE(text.find("\nstep 0.5 x3\nstep 0.25\ndone 4\n"), std::string::npos) << text;
}

struct Damage {
    // Becomes part of the test's name, so it has to be unique and made of characters GoogleTest
    // accepts there.
    const char* name;
    // The sample's text with `find` replaced by `replace`, and with `cut` the rest dropped.
    std::string find, replace;
    std::string message;
    bool cut = false;
};

// A suite of its own, because GoogleTest does not let TEST and TEST_P share one suite name.
class ReplayFileDamage : public testing::TestWithParam<Damage> {};

TEST_P(ReplayFileDamage, IsRefusedWithTheLineThatIsWrong) {
    std::string text = Written(Sample());
    const Damage& d = GetParam();
    const size_t at = text.find(d.find);
    // Stops a case whose text no longer occurs in the sample; replace would throw on npos.
    ASSERT_NE(at, std::string::npos) << d.find;
    // Only the first match is replaced, so find must be long enough to pick its line: the x20
    // tells the first step from the later one with the same dt.
    text.replace(at, d.find.size(), d.replace);
    // at still marks where the replacement starts, so the text now ends right behind it, with no
    // newline: CutMidLine leaves 'ste' as the last line.
    if (d.cut) text.resize(at + d.replace.size());
    const app::ReplayReadResult read = app::ReadReplay(text);
    EXPECT_FALSE(read.replay);
    EXPECT_EQ(read.error, d.message);
}

INSTANTIATE_TEST_SUITE_P(
    Broken, ReplayFileDamage,
    testing::Values(
        Damage{"BadMagic", "pupline-replay 1", "pupline-replays 1",
               "line 1: not a pupline replay (it starts with 'pupline-replay 1')"},
        Damage{"OtherVersion", "pupline-replay 1", "pupline-replay 2",
               "line 1: replay format version 2, this build reads version 1"},
        Damage{"Truncated", "step 0.033333335 x2\ndone 27\n", "step 0.033333335 x2\n",
               "line 27: the file ends without 'done': the recording was cut short"},
        Damage{"CutMidLine", "step 0.012345679 x3", "ste", "line 23: unknown line 'ste' after boot",
               true},
        Damage{"BadNumber", "down 1 270 316.80002 touch", "down 1 27O 316.80002 touch",
               "line 15: down takes FINGER X Y touch|mouse: 'down 1 27O 316.80002 touch'"},
        Damage{"NotFinite", "up 1 270 240 touch", "up 1 nan 240 touch",
               "line 18: up takes FINGER X Y touch|mouse: 'up 1 nan 240 touch'"},
        Damage{"BadDigest", "content 0123456789abcdef", "content 0123456789abcdeg",
               "line 2: content takes a digest of 16 hex digits: 'content 0123456789abcdeg'"},
        Damage{"UnknownLine", "focus off", "blur off", "line 22: unknown line 'blur' after boot"},
        Damage{"SafeAreaWithNoSize", "safe-area 0 70.5 540 760", "safe-area 0 70.5 0 760",
               "line 21: safe-area takes X Y WIDTH HEIGHT in pixels, a size above 0: 'safe-area 0 "
               "70.5 0 760'"},
        Damage{"UnknownHeader", "ads off", "adverts off",
               "line 5: unknown line 'adverts' before boot"},
        Damage{"HeaderTwice", "seed 18446744073709551615", "seed 18446744073709551615\nseed 2",
               "line 4: a second 'seed' line"},
        Damage{"HeaderMissing", "screen 720 1280\n", "",
               "line 12: boot before the header's 'screen' line"},
        Damage{"FrameBeforeBoot", "ads off", "step 0.5", "line 5: unknown line 'step' before boot"},
        Damage{"OpenQuote", "save text \"\" \"\"", "save text \"\" \"",
               "line 12: save takes int, float or text, a quoted key and a value: 'save text "
               "\"\" \"'"},
        Damage{"WrongFrameCount", "done 27", "done 28",
               "line 28: done says 28 frames, the steps make 27"},
        Damage{"AfterDone", "done 27\n", "done 27\nstep 0.5\n", "line 29: a line after 'done'"},
        Damage{"BadStepCount", "step 0.016666668 x20", "step 0.016666668 x0",
               "line 14: step takes a dt and xCOUNT frames: 'step 0.016666668 x0'"},
        Damage{"StepTooLong", "step 0.016666668 x20", "step 1e30 x20",
               "line 14: step takes a dt of 0 to 1 seconds: 'step 1e30 x20'"},
        // The frames before it and these would wrap round to what `done` says.
        Damage{"FramesBeyondACount", "step 0.033333335 x2\ndone 27",
               "step 0.033333335 x18446744073709551615\ndone 24",
               "line 27: the steps make more frames than a count holds: 'step 0.033333335 "
               "x18446744073709551615'"}),
    [](const testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

TEST(ReplayFile, AnEmptyFileIsNoReplay) {
    EXPECT_EQ(app::ReadReplay("").error, "line 0: the file is empty");
}

// The digest a replay is tied to changes with any byte of any file, and with a file's name.
TEST(ContentDigest, ChangesWithAByteAFileOrAName) {
    testing_support::ScratchDir dir;
    std::filesystem::create_directories(dir.path() / "game" / "levels");
    testing_support::WriteBytes(dir.path() / "build.json", "{\"scenes\": []}");
    testing_support::WriteBytes(dir.path() / "game" / "levels" / "a.json", "{\"a\": 1}");
    std::string error;
    // A failed digest is recorded and 0 returned so the test goes on; ASSERT_TRUE would not
    // compile in a lambda that returns a value.
    const auto digest = [&] {
        const std::optional<uint64_t> d = app::ContentDigest(dir.path().string(), &error);
        EXPECT_TRUE(d) << error;
        return d.value_or(0);
    };
    const uint64_t first = digest();
    EXPECT_EQ(digest(), first) << "the same files, the same digest";
    // The new text has the same length, so a digest of names and sizes alone would miss it.
    testing_support::WriteBytes(dir.path() / "game" / "levels" / "a.json", "{\"a\": 2}");
    const uint64_t changed = digest();
    EXPECT_NE(changed, first);
    testing_support::WriteBytes(dir.path() / "game" / "levels" / "a.json", "{\"a\": 1}");
    // The file was written anew, so the digest cannot depend on when that happened.
    EXPECT_EQ(digest(), first) << "back as it was";
    std::filesystem::rename(dir.path() / "game" / "levels" / "a.json",
                            dir.path() / "game" / "levels" / "b.json");
    EXPECT_NE(digest(), first) << "renamed";
    // a.json is as it was at first, so the extra b.json, with equal bytes, is all that differs
    // from the first digest.
    testing_support::WriteBytes(dir.path() / "game" / "levels" / "a.json", "{\"a\": 1}");
    EXPECT_NE(digest(), first) << "a file added";

    EXPECT_FALSE(app::ContentDigest((dir.path() / "missing").string(), &error));
    EXPECT_NE(error.find("cannot read the content folder "), std::string::npos) << error;
}

}  // namespace
