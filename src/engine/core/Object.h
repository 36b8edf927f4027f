// Base of everything a Ref can point at (scene objects, components, assets). Each object owns a
// slot in a process-wide handle table; the slot's generation changes when the object dies, so
// handles to it read empty instead of dangling.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

struct Handle {
    uint32_t index = 0;  // 0 is the empty handle
    uint32_t generation = 0;
    constexpr bool operator==(const Handle&) const = default;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::string name;

    Handle handle() const { return handle_; }
    // The live object behind a handle, or nullptr once it is gone.
    static Object* Resolve(Handle h);

private:
    Handle handle_;
};

}  // namespace engine
