/*
 * Gives each Object a table slot for its lifetime and turns handles back into pointers. The
 * constructor takes a freed slot or appends one, the destructor empties it for reuse, and Resolve
 * compares generations.
 */
#include "engine/core/Object.h"

#include <vector>

namespace engine {

namespace {
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

// Everything runs on the main thread, so the table needs no lock.
struct HandleTable {
    std::vector<Slot> slots{Slot{}};  // slot 0 stays empty
    std::vector<uint32_t> free;
};

HandleTable& Table() {
    static HandleTable* table = new HandleTable();  // outlives every static object
    return *table;
}
}  // namespace

Object::Object() {
    HandleTable& t = Table();
    uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back({});
    }
    t.slots[index].object = this;
    handle_ = {index, t.slots[index].generation};
}

Object::~Object() {
    HandleTable& t = Table();
    Slot& s = t.slots[handle_.index];
    s.object = nullptr;
    // Makes old handles stale: if slot 5 dies at generation 1, its next object gets {5, 2}, and
    // {5, 1} still resolves to nullptr.
    ++s.generation;
    t.free.push_back(handle_.index);
}

Object* Object::Resolve(Handle h) {
    if (h.index == 0) return nullptr;
    const HandleTable& t = Table();
    if (h.index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[h.index];
    return s.generation == h.generation ? s.object : nullptr;
}

}  // namespace engine
