// A touch's phase as the input tests write it in their expected frames.
#pragma once

#include "engine/input/Input.h"

namespace testing_support {

inline const char* TouchPhaseName(engine::TouchPhase p) {
    switch (p) {
        case engine::TouchPhase::Began:
            return "began";
        case engine::TouchPhase::Moved:
            return "moved";
        case engine::TouchPhase::Stationary:
            return "still";
        case engine::TouchPhase::Ended:
            return "ended";
        case engine::TouchPhase::Canceled:
            return "canceled";
    }
    return "?";
}

}  // namespace testing_support
