// Ref<T>: a non-owning handle to an object, component or asset. It reads empty once its target
// is destroyed; dereferencing an empty Ref throws NullReferenceError, whose message names T and,
// for a reference set from content, the field and object it was set on.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Errors.h"
#include "engine/core/Object.h"

namespace engine {

namespace detail {
// Interns the description of where content set a reference ("Spinner.target of 'Level/Spinner'")
// for the life of the process, so any copy of the reference may keep pointing at it.
const char* InternRefSite(std::string_view site);
// "Empty reference to game::Gate in Spinner.target of 'Level/Spinner' (its target was
// destroyed)"; `site` may be null.
[[noreturn]] void ThrowEmptyReference(const std::type_info& type, Handle handle, const char* site);
}  // namespace detail

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : handle_(target ? AsObject(target)->handle() : Handle{}) {}
    Ref(T& target) : handle_(AsObject(&target)->handle()) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {
        site_ = other.site();
    }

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
    void Reset() { *this = Ref(); }

    // Where content set this reference (an interned description, see detail::InternRefSite),
    // or null when code set it. Copies keep it; assigning a target from code clears it.
    const char* site() const { return site_; }
    void SetSite(const char* site) { site_ = site; }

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
        if (!p) detail::ThrowEmptyReference(typeid(T), handle_, site_);
        return *p;
    }
    Handle handle_;
    const char* site_ = nullptr;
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
