/*
 * Numbers the looked-up types with process-wide slots and records, per component type, where each
 * looked-up type sits inside the object. Learn runs a slot's cast on one component and stores the
 * byte offset, or kNotA when the cast fails.
 */
#include "engine/core/ComponentType.h"

#include <memory>
#include <typeindex>
#include <unordered_map>

#include "engine/core/Component.h"

namespace engine {

namespace {
// Everything runs on the main thread, so the tables need no lock.
std::vector<detail::QueryCast>& QueryCasts() {
    static auto* casts = new std::vector<detail::QueryCast>;  // outlives every static object
    return *casts;
}
}  // namespace

size_t detail::NewQuerySlot(QueryCast cast) {
    QueryCasts().push_back(cast);
    return QueryCasts().size() - 1;
}

detail::QueryCast detail::CastOfSlot(size_t slot) {
    return QueryCasts()[slot];
}

int32_t ComponentType::Learn(size_t slot, const Component& c) const {
    // Slots can be added after this type was made: with 2 offsets, slot 5 grows the table to 6,
    // the new ones kUnknown.
    if (offsets_.size() <= slot) offsets_.resize(slot + 1, kUnknown);
    const void* found = detail::CastOfSlot(slot)(c);
    offsets_[slot] = found ? static_cast<int32_t>(static_cast<const char*>(found) -
                                                  reinterpret_cast<const char*>(&c))
                           : kNotA;
    return offsets_[slot];
}

const ComponentType& ComponentType::Find(const Component& c) {
    static auto* types = new std::unordered_map<std::type_index, std::unique_ptr<ComponentType>>;
    auto& type = (*types)[std::type_index(typeid(c))];
    // Only the runtime type is known here, so every hook is assumed declared.
    if (!type) type = std::make_unique<ComponentType>(typeid(c), kEveryHook);
    return *type;
}

}  // namespace engine
