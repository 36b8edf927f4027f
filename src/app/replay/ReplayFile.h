// A replay: what a run of the game depends on, so that playing it back reaches the same state.
// A run depends on its content, its seed, the save it started from, the kit's settings, the
// screen, and what happened before each frame: the raw pointer events queued (the window's mouse
// or touches, or the bot's finger, recorded the same way), the screen resized, the focus lost or
// regained, and what the bot did to the game beside its finger (a level cut short, a scene
// loaded); then the frame's step.
//
// The file is text, one item a line, words separated by one space; texts are quoted, with \\, \",
// \n, \r, \t and \xHH escapes. Numbers are decimal; floats are written with the fewest digits
// that read back as the same float. First the header, each line once (save lines any number),
// then `boot`, then the frames, then `done`:
//
//   pupline-replay 1                 the format and its version (the first line)
//   content 0123456789abcdef         the content folder's digest (ContentDigest.h)
//   seed 7                           the random seed
//   screen 540 960                   the screen size at boot, pixels
//   ads on                           the kit's adverts: on or off
//   available always                 when the kit has an advert: always, never or SECONDS
//   advert-seconds 3                 how long an advert shows before its Close button
//   save int "CurrentLevelID" 3      one entry of the save at the start: int, float or text
//   save text "name" "Rex"
//   boot                             the engine boots its first scene
//   down 1 270 240 touch             a pointer event: down, move or up, finger, x, y, and
//   move 1 281.5 240 touch             touch or mouse
//   cancel 1 touch                   a cancelled touch
//   size 540 960                     the screen resized
//   safe-area 0 70 540 760           the screen's safe area from now on: x, y, width, height in
//                                      pixels, bottom-left origin (not written while it is the
//                                      whole screen, as a run starts)
//   focus off                        the application lost (off) or regained (on) the focus
//   level-end time                   the bot cut the level short (the reason it gave)
//   load 1                           the bot loaded the scene at this build index
//   step 0.016666668 x120            120 frames stepped with this dt, 0 to 1 seconds (x1 may be
//                                      left out)
//   done 7200                        the frames stepped in all: the recording ended whole
//
// Everything between two steps happens before the second one, in the file's order. A file that
// does not read so (bad magic, an unknown line, a bad number, a header line twice or missing, a
// frame before boot, no `done` or a `done` that does not count the frames) is refused with its
// line number.
#pragma once

#include <bit>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/kit/AdsAvailability.h"
#include "engine/core/BitCast.h"
#include "engine/core/Screen.h"
#include "engine/input/InputState.h"
#include "engine/math/Rect.h"
#include "engine/store/KeyValueStore.h"

namespace app {

// The longest frame a replay steps: autoplay's at its lowest frame rate (a window's frames are
// shorter). A longer one is no recording of this game's.
constexpr float kMaxStepSeconds = 1;

struct ReplayHeader {
    uint64_t content = 0;
    uint64_t seed = 1;
    int width = engine::ScreenState::kDefaultWidth;
    int height = engine::ScreenState::kDefaultHeight;
    bool ads = true;
    AdsAvailability available;
    float advertSeconds = 3;
    std::vector<engine::StoreEntry> save;

    bool operator==(const ReplayHeader& o) const {
        return content == o.content && seed == o.seed && width == o.width && height == o.height &&
               ads == o.ads && available.mode == o.available.mode &&
               available.seconds == o.available.seconds && advertSeconds == o.advertSeconds &&
               save == o.save;
    }
};

// One line after boot.
struct ReplayItem {
    enum class Kind { Pointer, Size, SafeArea, Focus, LevelEnd, Load, Step };
    Kind kind = Kind::Step;
    engine::PointerEvent pointer;  // Pointer
    int width = 0, height = 0;     // Size
    engine::Rect safeArea;         // SafeArea
    bool focused = true;           // Focus
    std::string reason;            // LevelEnd
    int scene = 0;                 // Load
    float dt = 0;                  // Step
    uint64_t count = 1;            // Step: frames
    int line = 0;                  // where it was read (0: not read from a file)

    static bool SameRect(const engine::Rect& a, const engine::Rect& b) {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    }
    // Equal in what they say (the line read from is not compared).
    bool operator==(const ReplayItem& o) const {
        return kind == o.kind && pointer == o.pointer && width == o.width && height == o.height &&
               SameRect(safeArea, o.safeArea) && focused == o.focused && reason == o.reason &&
               scene == o.scene &&
               engine::BitCast<uint32_t>(dt) == engine::BitCast<uint32_t>(o.dt) && count == o.count;
    }
};

struct Replay {
    ReplayHeader header;
    std::vector<ReplayItem> items;
    uint64_t frames = 0;

    bool operator==(const Replay&) const = default;
};

// Writes a replay as it happens: the header, then items, then Done. Steps of one dt in a row
// with nothing between them go out as one line. Writing a frame's items and steps allocates
// nothing (lines are formatted into a buffer of the writer's and handed to stdio).
class ReplayWriter {
public:
    // `out` is not owned.
    explicit ReplayWriter(std::FILE* out) : out_(out) {}
    ReplayWriter(const ReplayWriter&) = delete;
    ReplayWriter& operator=(const ReplayWriter&) = delete;

    void Header(const ReplayHeader& header);
    void Pointer(const engine::PointerEvent& event);
    void Size(int width, int height);
    void SafeArea(const engine::Rect& area);
    void Focus(bool focused);
    void LevelEnd(std::string_view reason);
    void Load(int scene);
    void Step(float dt, uint64_t count = 1);
    // The pending step line and `done`; the frames stepped so far.
    uint64_t Done();
    [[nodiscard]] uint64_t frames() const { return frames_; }

private:
    void FlushStep();
    void Line();  // writes line_ [0, used_) and a newline
    void Put(std::string_view text);
    void PutInt(int64_t value);
    void PutUnsigned(uint64_t value);
    void PutFloat(float value);
    void PutText(std::string_view text);

    std::FILE* out_;
    char line_[512];
    size_t used_ = 0;
    float pendingDt_ = 0;
    uint64_t pendingCount_ = 0;
    uint64_t frames_ = 0;
};

// The whole replay to `out`.
void WriteReplay(std::FILE* out, const Replay& replay);

struct ReplayReadResult {
    std::optional<Replay> replay;  // empty when the text is not a whole replay
    std::string error;             // "line N: what is wrong"
};
[[nodiscard]] ReplayReadResult ReadReplay(std::string_view text);

// 16 lower-case hex digits.
[[nodiscard]] std::string HexDigest(uint64_t value);

}  // namespace app
