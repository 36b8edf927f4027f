/*
 * Removes components in two steps: Remove empties the entry found by serial, and Compact erases
 * the holes, which shifts later indices.
 */
#include "engine/core/ComponentList.h"

#include <algorithm>

namespace engine {

void ComponentList::Remove(uint64_t serial) {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), serial,
                               [](const Entry& e, uint64_t s) { return e.serial < s; });
    // A repeated removal stops at the hole, so holes_ counts it once.
    if (it == entries_.end() || it->serial != serial || !it->component) return;
    it->component = nullptr;
    ++holes_;
}

void ComponentList::Compact() {
    if (holes_ == 0) return;
    std::erase_if(entries_, [](const Entry& e) { return e.component == nullptr; });
    holes_ = 0;
}

}  // namespace engine
