// List helpers over std::vector and spans. Elements are values, or (for the distance sorts)
// pointers or Refs to components; "nothing" is a value-initialised element (nullptr, an empty
// Ref).
#pragma once

#include <algorithm>
#include <span>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/Random.h"
#include "engine/math/Math.h"

namespace game {

class ListExtensions {
public:
    ListExtensions() = delete;

    // A uniformly drawn element, or nothing for an empty list.
    template <class T>
    [[nodiscard]] static T PickOne(std::span<const T> l) {
        if (l.empty()) return T{};
        return l[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(l.size())))];
    }
    template <class T>
    [[nodiscard]] static T PickOne(const std::vector<T>& l) {
        return PickOne(std::span<const T>(l));
    }

    // Nearest first, by the world position of each component's object. Equally near components
    // keep their order. An empty element is the engine's null-reference error.
    template <class E>
    static void SortByDistance(std::vector<E>& l, engine::Vector3 from) {
        for (const E& e : l)
            if (!e)
                throw engine::NullReferenceError("SortByDistance: the list holds an empty element");
        std::stable_sort(l.begin(), l.end(), [from](const E& a, const E& b) {
            return (a->transform().position() - from).sqrMagnitude() <
                   (b->transform().position() - from).sqrMagnitude();
        });
    }

    // Nothing for an empty list; otherwise sorts the list by distance and gives the nearest.
    template <class E>
    [[nodiscard]] static E SortAndGetClosest(std::vector<E>& l, engine::Vector3 from) {
        if (l.empty()) return E{};
        SortByDistance(l, from);
        return l.front();
    }
};

}  // namespace game
