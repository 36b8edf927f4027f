// Every problem a content load reported, one a line, for a failed assertion to print.
#pragma once

#include <string>

#include "engine/content/ContentLoader.h"

namespace testing_support {

inline std::string AllProblems(const engine::ContentLoader& loader) {
    std::string out;
    for (const auto& p : loader.problems()) out += p.ToString() + "\n";
    return out;
}

}  // namespace testing_support
