/*
 * Resolves a level number to a chapter and sub-level by stepping through one of two lists: the
 * authored chapters, or the looped copies Init filters from them. Init has to come first: it
 * builds the looped list, then hands the saved number to SetCurrentLevelID, which stores it and
 * sets the two current indices. The current-level getters read those indices, and
 * InAuthoredCatalogue decides which list they point into. Totals are recounted from the chapters
 * on each call, so a change to the lists calls for resolving the number again.
 */
#include "game/levels/LevelsBank.h"

#include <string>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "game/framework/SaveData.h"

namespace game {

namespace {

int Count(const std::vector<engine::Ref<LevelData>>& list) {
    return static_cast<int>(list.size());
}

// Checks the index before the cast to size_t, where a negative one would turn into a huge value.
LevelData& SubLevelAt(const ChapterData& chapter, int index) {
    if (index < 0 || index >= Count(chapter.subLevels))
        throw engine::ArgumentOutOfRangeError("Chapter '" + chapter.name + "' has no sub-level " +
                                              std::to_string(index) + " (it has " +
                                              std::to_string(chapter.subLevels.size()) + ")");
    return *chapter.subLevels[static_cast<size_t>(index)];
}

// The remainder with the sign of the dividend (what C++'s % gives); x itself when m is 0.
int Remainder(int x, int m) {
    // Guards the division, since % by zero is undefined. A negative x keeps its sign, for example
    // -7 % 3 is -1, and Walk then takes no step at all.
    return m == 0 ? x : x % m;
}

}  // namespace

void LevelsBank::Init() {
    // Cleared first, so that a second Init does not append the copies twice.
    loopedChapters.clear();
    for (const engine::Ref<ChapterData>& chapter : chapters) {
        auto copy = std::make_unique<ChapterData>();
        copy->name = chapter->name;
        copy->subLevels = chapter->subLevels;
        loopedChapters.push_back(std::move(copy));
    }
    // The index moves on only when a chapter is kept: an erase shifts the next chapter into slot
    // i, and advancing as well would skip it.
    for (size_t i = 0; i < loopedChapters.size();) {
        auto& subLevels = loopedChapters[i]->subLevels;
        std::erase_if(subLevels,
                      [](const engine::Ref<LevelData>& level) { return !level->isLooped; });
        if (subLevels.empty())
            loopedChapters.erase(loopedChapters.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
    // Comes last because resolving a number at or past the authored total counts the looped
    // chapters built above.
    SetCurrentLevelID(SaveData::GetInt(kCurrentLevelKey, 0));
}

int LevelsBank::CurrentLevelID() const {
    return SaveData::GetInt(kCurrentLevelKey, 0);
}

void LevelsBank::SetCurrentLevelID(int value) {
    currentLevelID = value;
    SaveData::SetInt(kCurrentLevelKey, value);
    // Zeroed up front, so the early return below leaves both indices at the start and not at the
    // previous level's position.
    currentChapterID = 0;
    currentSubLevelID = 0;

    const int total = GetTotalLevelsCountNoLooped();
    if (total == 0) {
        engine::Log::Warning("LevelsBank '" + name + "' has no sub-levels: level " +
                             std::to_string(value) + " cannot be played");
        return;
    }
    // Done for numbers past the total too, because this position stands when nothing loops. With
    // chapters of 3 and 2 sub-levels, number 4 gives chapter 1, sub-level 1.
    Walk(true, Remainder(value, total), currentChapterID, currentSubLevelID);
    if (value < total) return;

    const int looped = GetTotalLevelsCountLooped();
    if (looped == 0) {
        // Without a looped catalogue the authored position v mod T stands, rather than stepping
        // into an empty list; the saved number is kept for a catalogue that gains one.
        engine::Log::Warning("LevelsBank '" + name +
                             "': no sub-level is marked as looping, so level " +
                             std::to_string(value) + " replays authored sub-level " +
                             std::to_string(currentSubLevelID) + " of chapter " +
                             std::to_string(currentChapterID) + "; mark sub-levels isLooped");
        return;
    }
    currentChapterID = 0;
    currentSubLevelID = 0;
    // With 10 authored and 3 looped sub-levels, number 15 gives (15 - 10) % 3 = 2 steps into the
    // looped list.
    Walk(false, (value - total) % looped, currentChapterID, currentSubLevelID);
}

ChapterData& LevelsBank::GetCurrentChapter() const {
    return ChapterAt(InAuthoredCatalogue(), currentChapterID);
}

LevelData& LevelsBank::GetCurrentSubLevel() const {
    return SubLevelAt(GetCurrentChapter(), currentSubLevelID);
}

void LevelsBank::UpdateSubLevelsState() {
    const ChapterData& chapter = GetCurrentChapter();
    for (int k = 0; k < Count(chapter.subLevels); ++k) {
        const LevelState state = k < currentSubLevelID    ? LevelState::Done
                                 : k == currentSubLevelID ? LevelState::Current
                                                          : LevelState::NotDone;
        // Writes through to the LevelData asset, which a looped copy shares with its authored
        // chapter, so the state shows in both.
        SubLevelAt(chapter, k).SetCurrentState(state);
    }
}

LevelData& LevelsBank::GetSubLevel(int rawID) const {
    const bool authored = InAuthoredCatalogue();
    int chapter = 0;
    int subLevel = 0;
    Walk(authored, Remainder(rawID, GetTotalLevelsCountNoLooped()), chapter, subLevel);
    return SubLevelAt(ChapterAt(authored, chapter), subLevel);
}

ChapterData& LevelsBank::GetChapter(int rawID) const {
    const bool authored = InAuthoredCatalogue();
    int chapter = 0;
    int subLevel = 0;
    Walk(authored, Remainder(rawID, GetTotalLevelsCountNoLooped()), chapter, subLevel);
    return ChapterAt(authored, chapter);
}

LevelData& LevelsBank::GetNextSubLevel() const {
    const int total = GetTotalLevelsCountNoLooped();
    // Tests for the last authored position using the saved number, while the lines below use the
    // resolved indices. With 5 sub-levels, 4 and 9 both wrap to the first.
    if (Remainder(CurrentLevelID(), total) + 1 == total) return SubLevelAt(ChapterAt(true, 0), 0);
    const int next = currentSubLevelID + 1;
    const ChapterData& chapter = ChapterAt(true, currentChapterID);
    if (next == Count(chapter.subLevels))
        return SubLevelAt(ChapterAt(true, currentChapterID + 1), 0);
    return SubLevelAt(chapter, next);
}

ChapterData& LevelsBank::GetNextChapter() const {
    const bool authored = InAuthoredCatalogue();
    const int next = currentChapterID + 1;
    return ChapterAt(authored, next == ChapterCount(authored) ? 0 : next);
}

int LevelsBank::GetTotalLevelsCountNoLooped() const {
    int total = 0;
    for (const engine::Ref<ChapterData>& chapter : chapters) total += Count(chapter->subLevels);
    return total;
}

int LevelsBank::GetTotalLevelsCountLooped() const {
    int total = 0;
    for (const auto& chapter : loopedChapters) total += Count(chapter->subLevels);
    return total;
}

// Skips empty entries, so the content check can call it on a catalogue with holes, and reads only
// authored chapters, so it works before Init.
bool LevelsBank::HasLoopingLevel() const {
    for (const engine::Ref<ChapterData>& chapter : chapters)
        if (chapter)
            for (const engine::Ref<LevelData>& level : chapter->subLevels)
                if (level && level->isLooped) return true;
    return false;
}

bool LevelsBank::InAuthoredCatalogue() const {
    // An empty looped list agrees with the zero looped count tested in SetCurrentLevelID, because
    // Init drops chapters left without sub-levels.
    return currentLevelID < GetTotalLevelsCountNoLooped() || loopedChapters.empty();
}

int LevelsBank::ChapterCount(bool authored) const {
    return static_cast<int>(authored ? chapters.size() : loopedChapters.size());
}

ChapterData& LevelsBank::ChapterAt(bool authored, int index) const {
    if (index < 0 || index >= ChapterCount(authored))
        throw engine::ArgumentOutOfRangeError(
            "LevelsBank '" + name + "' has no " + (authored ? "chapter " : "looped chapter ") +
            std::to_string(index) + " (it has " + std::to_string(ChapterCount(authored)) + ")");
    if (!authored) return *loopedChapters[static_cast<size_t>(index)];
    return *chapters[static_cast<size_t>(index)];
}

// The outputs may be the bank's own current indices, so they are reset before stepping. Zero or
// negative steps leave them at the start. From chapter 0 with 3 sub-levels, 4 steps go to
// sub-level 1, sub-level 2, chapter 1 sub-level 0, then chapter 1 sub-level 1.
void LevelsBank::Walk(bool authored, int steps, int& chapter, int& subLevel) const {
    chapter = 0;
    subLevel = 0;
    for (int i = 0; i < steps; ++i) {
        ++subLevel;
        if (subLevel == Count(ChapterAt(authored, chapter).subLevels)) {
            ++chapter;
            subLevel = 0;
        }
    }
}

}  // namespace game
