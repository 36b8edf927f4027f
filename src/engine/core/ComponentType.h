// What the engine knows of a component's concrete C++ type, so that finding components by type
// (GetComponent<T>, FindObjectsOfType<T>) costs a table read and no dynamic_cast or type-name
// compare, and the frame calls only the update hooks a type has.
//
// Every type components are looked up by gets a small number, its query slot, on first use. A
// concrete component type keeps, by query slot, where the looked-up type sits inside one of its
// components (its offset from the Component part) or that it isn't one: learned with one
// dynamic_cast the first time that pair of types meets, then kept for the life of the process.
// Base classes and interfaces mixed into components are found alike.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <typeinfo>
#include <vector>

namespace engine {

class Component;

// The update hooks a component type declares its own version of.
enum ComponentHooks : uint8_t {
    kUpdateHook = 1,
    kLateUpdateHook = 2,
    kFixedUpdateHook = 4,
    kEveryHook = kUpdateHook | kLateUpdateHook | kFixedUpdateHook,
};

class ComponentType {
public:
    // "Not one": the component is not of the looked-up type.
    static constexpr int32_t kNotA = std::numeric_limits<int32_t>::min();

    // No query slot of its own: a type known only at run time (ComponentType::Find).
    static constexpr size_t kNoSlot = static_cast<size_t>(-1);

    ComponentType(const std::type_info& type, uint8_t hooks, size_t ownSlot = kNoSlot)
        : type_(type), hooks_(hooks), ownSlot_(ownSlot) {}
    ComponentType(const ComponentType&) = delete;
    ComponentType& operator=(const ComponentType&) = delete;

    // The record of T, with the hooks T declares (defined in Component.h).
    template <class T>
    static const ComponentType& Of();
    // The record of a component's dynamic type, for components added without their static type;
    // such a type counts as having every hook.
    static const ComponentType& Find(const Component& c);

    const std::type_info& type() const { return type_; }
    uint8_t hooks() const { return hooks_; }
    // The query slot of this very type, so the engine lists the components of every type that has
    // some as they register: the first look-up of the type mid-game then allocates nothing.
    size_t ownSlot() const { return ownSlot_; }
    // Where the type of query slot `slot` sits in `c` (a component of this type), from c's
    // address, or kNotA.
    int32_t OffsetOf(size_t slot, const Component& c) const {
        if (slot < offsets_.size() && offsets_[slot] != kUnknown) return offsets_[slot];
        return Learn(slot, c);
    }

private:
    static constexpr int32_t kUnknown = kNotA + 1;
    int32_t Learn(size_t slot, const Component& c) const;

    const std::type_info& type_;
    uint8_t hooks_;
    size_t ownSlot_;
    mutable std::vector<int32_t> offsets_;  // by query slot
};

namespace detail {
// The cast that answers "is it one" the first time a component type meets a query slot.
using QueryCast = const void* (*)(const Component&);
size_t NewQuerySlot(QueryCast cast);
QueryCast CastOfSlot(size_t slot);

// The query slot of T (defined in Component.h).
template <class T>
size_t QuerySlot();
}  // namespace detail

// The T in component `c`, or nullptr when c is not a T (defined in Component.h).
template <class T>
T* ComponentCast(Component* c);

}  // namespace engine
