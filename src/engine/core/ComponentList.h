// A list of components in creation order, as the engine keeps them: all of them, those with an
// update hook, those of one looked-up type. Each entry carries the component's creation serial,
// so a component is found by binary search; taking one out leaves a hole (indices of a walk under
// way stay good) until Compact closes the holes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Component;

class ComponentList {
public:
    // `serial` is larger than that of every component already in the list.
    void Add(Component& c, uint64_t serial) { entries_.push_back({serial, &c}); }
    // Does nothing when the component is not in the list.
    void Remove(uint64_t serial);
    void Compact();

    // Entries, holes included (a hole reads nullptr).
    size_t size() const { return entries_.size(); }
    Component* operator[](size_t i) const { return entries_[i].component; }
    size_t count() const { return entries_.size() - holes_; }
    bool hasHoles() const { return holes_ > 0; }

private:
    struct Entry {
        uint64_t serial;
        Component* component;
    };
    std::vector<Entry> entries_;
    size_t holes_ = 0;
};

// The components of a list as T, holes skipped; for range-for. Components joining while it is
// walked are met too; a component taken out is not.
template <class T>
class ComponentsOf {
public:
    explicit ComponentsOf(const ComponentList& list) : list_(&list) {}

    class iterator {
    public:
        iterator(const ComponentList* list, size_t i) : list_(list), i_(i) { Skip(); }
        T* operator*() const;  // defined in Component.h
        iterator& operator++() {
            ++i_;
            Skip();
            return *this;
        }
        bool operator!=(const iterator& o) const { return i_ < list_->size() && i_ != o.i_; }

    private:
        void Skip() {
            while (i_ < list_->size() && !(*list_)[i_]) ++i_;
        }
        const ComponentList* list_;
        size_t i_;
    };
    iterator begin() const { return {list_, 0}; }
    iterator end() const { return {list_, static_cast<size_t>(-1)}; }

private:
    const ComponentList* list_;
};

}  // namespace engine
