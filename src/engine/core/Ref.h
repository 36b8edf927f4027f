// Ref<T>: a non-owning handle to an object, component or asset. It reads empty once its target
// is destroyed; dereferencing an empty Ref throws NullReferenceError.
#pragma once

#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Errors.h"
#include "engine/core/Object.h"

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : handle_(target ? AsObject(target)->handle() : Handle{}) {}
    Ref(T& target) : handle_(AsObject(&target)->handle()) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    // The target, or nullptr when there is none (never set, or destroyed).
    T* get() const {
        Object* o = Object::Resolve(handle_);
        if constexpr (std::is_base_of_v<Object, T>) {
            return static_cast<T*>(o);
        } else {
            return dynamic_cast<T*>(o);
        }
    }
    T& operator*() const { return Checked(); }
    T* operator->() const { return &Checked(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* p) const { return get() == p; }
    Handle handle() const { return handle_; }
    void Reset() { handle_ = {}; }

private:
    static Object* AsObject(T* p) {
        if constexpr (std::is_base_of_v<Object, T>) {
            return p;
        } else {
            return dynamic_cast<Object*>(p);  // interfaces mixed into objects
        }
    }
    T& Checked() const {
        T* p = get();
        if (!p) throw NullReferenceError(std::string("Empty reference to ") + typeid(T).name());
        return *p;
    }
    Handle handle_;
};

// A Ref to a derived type, empty when the target is of another type.
template <class To, class From>
Ref<To> RefCast(const Ref<From>& from) {
    return Ref<To>(dynamic_cast<To*>(from.get()));
}

// Throws NullReferenceError when p is null; for required designer references.
template <class T>
T& Require(T* p, const char* what) {
    if (!p) throw NullReferenceError(std::string("Missing reference: ") + what);
    return *p;
}

}  // namespace engine
