// The game's content with its levels made longer, for benchmarks that show how a frame's cost
// grows with the length of a level.
#pragma once

#include <filesystem>

namespace bench {

// A content folder whose levels lay their track pieces and gate rows out `times` over: a copy of
// the game's content in a temporary folder, written once per process and removed at its exit.
// The authored folder itself for 1.
const std::filesystem::path& ContentWithLevelsTimes(int times);

}  // namespace bench
