// The one seedable random source every draw comes from, so a seeded run repeats exactly.
#pragma once

#include <cstdint>
#include <random>

#include "engine/math/Math.h"

namespace engine {

class Random {
public:
    static void InitState(uint64_t seed);
    // [minInclusive, maxExclusive); returns min when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // [min, max], both ends included.
    static float Range(float minInclusive, float maxInclusive);
    // [0, 1], both ends included.
    static float value();
    static Vector3 insideUnitSphere();
    static Quaternion rotation();

private:
    static std::mt19937_64& Engine();
};

}  // namespace engine
