// LevelsBank: the level catalogue. Turns the player's level number (saved under
// "CurrentLevelID", 0 for the first level) into a chapter and a sub-level. Numbers below the
// authored total T visit every authored sub-level once, in order; from T on, number v plays
// position (v - T) mod L of the looped catalogue, the authored chapters with only their looping
// sub-levels (L of them), forever.
//
// A catalogue with no looping sub-level has no looped catalogue: numbers from T on then wrap
// over the authored catalogue (position v mod T), with a logged warning, and the saved number is
// kept as it is. The content check "LevelsBank has a looping sub-level" reports such a catalogue.
//
// Indices past the end of a chapter or sub-level list throw engine::ArgumentOutOfRangeError; an
// empty chapter or sub-level entry throws engine::NullReferenceError.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Ref.h"
#include "game/levels/ChapterData.h"
#include "game/levels/LevelData.h"

namespace game {

class LevelsBank : public engine::Asset {
public:
    static constexpr const char* kCurrentLevelKey = "CurrentLevelID";

    // The authored catalogue, in play order.
    std::vector<engine::Ref<ChapterData>> chapters;
    // Built by Init: a copy of each authored chapter with its non-looping sub-levels removed,
    // chapters left empty dropped. The copies hold the same LevelData assets; the authored
    // chapters are never changed.
    std::vector<std::unique_ptr<ChapterData>> loopedChapters;
    int currentLevelID = 0;
    // Index in `chapters` while currentLevelID < T, else in `loopedChapters`.
    int currentChapterID = 0;
    // Index in that chapter's subLevels.
    int currentSubLevelID = 0;

    // Rebuilds loopedChapters, then assigns CurrentLevelID the saved number (0 when absent), so
    // the number is written back and resolved. Call before anything else.
    void Init();

    // The saved number (0 when absent); reads the store, not currentLevelID.
    [[nodiscard]] int CurrentLevelID() const;
    // Saves `value` and resolves it to currentChapterID and currentSubLevelID. A negative number
    // resolves to the first authored sub-level.
    void SetCurrentLevelID(int value);
    [[nodiscard]] int CurrentChapterID() const noexcept { return currentChapterID; }
    [[nodiscard]] int CurrentSubLevelID() const noexcept { return currentSubLevelID; }

    // The current chapter: authored while currentLevelID < T, else its looped copy.
    [[nodiscard]] ChapterData& GetCurrentChapter() const;
    // The sub-level to play.
    [[nodiscard]] LevelData& GetCurrentSubLevel() const;
    // Saves the state of each sub-level of the current chapter: Done before the current one,
    // Current for it, NotDone after it. Other sub-levels keep their saved states.
    void UpdateSubLevelsState();

    // The sub-level (or its chapter) rawID mod T steps from the start of the catalogue that the
    // current number plays in: authored while currentLevelID < T, else looped.
    [[nodiscard]] LevelData& GetSubLevel(int rawID) const;
    [[nodiscard]] ChapterData& GetChapter(int rawID) const;
    // The authored sub-level after the current position; the first one after the last. In the
    // looped range it applies the current indices to the authored chapters.
    [[nodiscard]] LevelData& GetNextSubLevel() const;
    // The chapter after the current one in the current catalogue, wrapping to its first.
    [[nodiscard]] ChapterData& GetNextChapter() const;

    // T: sub-levels over the authored chapters. Counted at each call.
    [[nodiscard]] int GetTotalLevelsCountNoLooped() const;
    // L: sub-levels over the looped chapters. Counted at each call.
    [[nodiscard]] int GetTotalLevelsCountLooped() const;
    // True when some authored sub-level is marked isLooped (what the looped catalogue needs).
    [[nodiscard]] bool HasLoopingLevel() const;

private:
    // Whether the current number plays in the authored catalogue: below T, or anywhere when
    // there is no looped catalogue to play in.
    [[nodiscard]] bool InAuthoredCatalogue() const;
    [[nodiscard]] int ChapterCount(bool authored) const;
    [[nodiscard]] ChapterData& ChapterAt(bool authored, int index) const;
    // Takes `steps` steps from chapter 0, sub-level 0: each moves to the next sub-level, or to
    // sub-level 0 of the next chapter once the chapter's end is reached.
    void Walk(bool authored, int steps, int& chapter, int& subLevel) const;
};

}  // namespace game
