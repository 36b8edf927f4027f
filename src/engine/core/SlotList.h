// Membership of an unordered list of pointers where each member keeps its own index (its slot):
// joining appends, leaving moves the last member into the leaver's place, both in constant time.
// For the systems' lists of registered components (colliders, bodies, pointer targets).
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

inline constexpr size_t kNoSlot = static_cast<size_t>(-1);

// False (doing nothing) when `item` is already listed.
template <class T>
bool JoinSlotList(std::vector<T*>& list, T& item, size_t T::*slot) {
    if (item.*slot != kNoSlot) return false;
    item.*slot = list.size();
    list.push_back(&item);
    return true;
}

// False (doing nothing) when `item` is not listed.
template <class T>
bool LeaveSlotList(std::vector<T*>& list, T& item, size_t T::*slot) {
    if (item.*slot == kNoSlot) return false;
    T* last = list.back();
    list[item.*slot] = last;
    last->*slot = item.*slot;
    list.pop_back();
    item.*slot = kNoSlot;
    return true;
}

}  // namespace engine
