// Operations that designers may wire: a named member function of a component or asset taking no
// argument, or one or two arguments of a plain kind (bool, int, float, text, object reference,
// registered enumeration). They are registered with the type registry and called through
// ArgValue; an enumeration travels as its integer.
#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <variant>

#include "engine/core/Errors.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

enum class ArgKind { None, Bool, Int, Float, String, Object };

using ArgValue = std::variant<std::monostate, bool, int, float, std::string, Ref<Object>>;

const char* ToString(ArgKind kind);
ArgKind KindOf(const ArgValue& v);

struct OperationInfo {
    std::string name;
    ArgKind argKind = ArgKind::None;
    // Calls the operation on `target` (of the registered type). Throws ArgumentOutOfRangeError
    // when the argument is of another kind than the operation takes.
    std::function<void(Object& target, const ArgValue& arg)> call;
    // The enumeration the argument is, when it is one: content names its values.
    const std::type_info* argEnum = nullptr;
    // An operation of two arguments is called through call2; its `call` refuses to run.
    ArgKind secondArgKind = ArgKind::None;
    const std::type_info* secondArgEnum = nullptr;
    std::function<void(Object& target, const ArgValue& first, const ArgValue& second)> call2{};

    bool takesTwo() const { return static_cast<bool>(call2); }
};

namespace detail {
template <class A>
using Bare = std::remove_cvref_t<A>;

template <class A>
constexpr ArgKind ArgKindOf() {
    using B = Bare<A>;
    if constexpr (std::is_same_v<B, bool>)
        return ArgKind::Bool;
    else if constexpr (std::is_same_v<B, int> || std::is_enum_v<B>)
        return ArgKind::Int;
    else if constexpr (std::is_same_v<B, float>)
        return ArgKind::Float;
    else if constexpr (std::is_same_v<B, std::string> || std::is_same_v<B, std::string_view>)
        return ArgKind::String;
    else
        return ArgKind::Object;
}

template <class A>
const std::type_info* ArgEnumOf() {
    if constexpr (std::is_enum_v<Bare<A>>)
        return &typeid(Bare<A>);
    else
        return nullptr;
}

template <class T>
struct RefTarget {
    using type = void;
};
template <class T>
struct RefTarget<Ref<T>> {
    using type = T;
};

// Converts an ArgValue into the parameter type A. Ints widen to floats; nothing else converts.
template <class A>
decltype(auto) ConvertArg(const ArgValue& v, const std::string& opName) {
    using B = Bare<A>;
    auto fail = [&]() -> std::string {
        return "Operation '" + opName + "' takes " + ToString(ArgKindOf<A>()) + ", was given " +
               ToString(KindOf(v));
    };
    if constexpr (std::is_same_v<B, bool>) {
        if (auto* b = std::get_if<bool>(&v)) return *b;
        throw ArgumentOutOfRangeError(fail());
    } else if constexpr (std::is_same_v<B, int>) {
        if (auto* i = std::get_if<int>(&v)) return *i;
        throw ArgumentOutOfRangeError(fail());
    } else if constexpr (std::is_enum_v<B>) {
        // Any integer passes: the operation decides what a value outside the names means.
        if (auto* i = std::get_if<int>(&v)) return static_cast<B>(*i);
        throw ArgumentOutOfRangeError(fail());
    } else if constexpr (std::is_same_v<B, float>) {
        if (auto* f = std::get_if<float>(&v)) return static_cast<float>(*f);
        if (auto* i = std::get_if<int>(&v)) return static_cast<float>(*i);
        throw ArgumentOutOfRangeError(fail());
    } else if constexpr (std::is_same_v<B, std::string> || std::is_same_v<B, std::string_view>) {
        if (auto* s = std::get_if<std::string>(&v)) return B(*s);
        throw ArgumentOutOfRangeError(fail());
    } else if constexpr (std::is_pointer_v<B>) {
        using T = std::remove_pointer_t<B>;
        auto* r = std::get_if<Ref<Object>>(&v);
        if (!r && !std::holds_alternative<std::monostate>(v)) throw ArgumentOutOfRangeError(fail());
        Object* o = r ? r->get() : nullptr;
        return static_cast<T*>(o ? dynamic_cast<T*>(o) : nullptr);
    } else if constexpr (!std::is_void_v<typename RefTarget<B>::type>) {
        using T = typename RefTarget<B>::type;
        auto* r = std::get_if<Ref<Object>>(&v);
        if (!r && !std::holds_alternative<std::monostate>(v)) throw ArgumentOutOfRangeError(fail());
        return Ref<T>(r ? dynamic_cast<T*>(r->get()) : nullptr);
    } else {
        static_assert(std::is_lvalue_reference_v<A>, "unsupported operation argument type");
        using T = std::remove_reference_t<A>;
        auto* r = std::get_if<Ref<Object>>(&v);
        if (!r) throw ArgumentOutOfRangeError(fail());
        T* t = dynamic_cast<T*>(r->get());
        if (!t)
            throw NullReferenceError("Operation '" + opName +
                                     "' was given an empty or mismatched reference");
        return static_cast<T&>(*t);
    }
}
[[noreturn]] inline void ThrowTakesTwo(const std::string& opName) {
    throw ArgumentOutOfRangeError("Operation '" + opName + "' takes two arguments");
}

template <class A>
OperationInfo OneArgument(std::string name,
                          std::function<void(Object& target, const ArgValue& arg)> call) {
    OperationInfo info{std::move(name), ArgKindOf<A>(), std::move(call)};
    info.argEnum = ArgEnumOf<A>();
    return info;
}

template <class A, class B>
OperationInfo TwoArguments(
    std::string name,
    std::function<void(Object& target, const ArgValue& first, const ArgValue& second)> call2) {
    OperationInfo info{name, ArgKindOf<A>(),
                       [name](Object&, const ArgValue&) { ThrowTakesTwo(name); }};
    info.argEnum = ArgEnumOf<A>();
    info.secondArgKind = ArgKindOf<B>();
    info.secondArgEnum = ArgEnumOf<B>();
    info.call2 = std::move(call2);
    return info;
}
}  // namespace detail

// Builds the OperationInfo of a member function of T (any return value is ignored).
template <class T, class C, class R>
OperationInfo MakeOperation(std::string name, R (C::*method)()) {
    return {name, ArgKind::None,
            [method](Object& target, const ArgValue&) { (static_cast<T&>(target).*method)(); }};
}
template <class T, class C, class R, class A>
OperationInfo MakeOperation(std::string name, R (C::*method)(A)) {
    return detail::OneArgument<A>(name, [method, name](Object& target, const ArgValue& arg) {
        (static_cast<T&>(target).*method)(detail::ConvertArg<A>(arg, name));
    });
}
template <class T, class C, class R, class A, class B>
OperationInfo MakeOperation(std::string name, R (C::*method)(A, B)) {
    return detail::TwoArguments<A, B>(
        name, [method, name](Object& target, const ArgValue& first, const ArgValue& second) {
            (static_cast<T&>(target).*method)(detail::ConvertArg<A>(first, name),
                                              detail::ConvertArg<B>(second, name));
        });
}
// The same for a function of the target, for members with default arguments, overloads or an
// argument content can't give: +[](ParticleEffect& p) { p.Play(); }
template <class T, class C, class R>
OperationInfo MakeOperation(std::string name, R (*fn)(C&)) {
    static_assert(std::is_base_of_v<C, T>);
    return {name, ArgKind::None,
            [fn](Object& target, const ArgValue&) { fn(static_cast<T&>(target)); }};
}
template <class T, class C, class R, class A>
OperationInfo MakeOperation(std::string name, R (*fn)(C&, A)) {
    static_assert(std::is_base_of_v<C, T>);
    return detail::OneArgument<A>(name, [fn, name](Object& target, const ArgValue& arg) {
        fn(static_cast<T&>(target), detail::ConvertArg<A>(arg, name));
    });
}
template <class T, class C, class R, class A, class B>
OperationInfo MakeOperation(std::string name, R (*fn)(C&, A, B)) {
    static_assert(std::is_base_of_v<C, T>);
    return detail::TwoArguments<A, B>(
        name, [fn, name](Object& target, const ArgValue& first, const ArgValue& second) {
            fn(static_cast<T&>(target), detail::ConvertArg<A>(first, name),
               detail::ConvertArg<B>(second, name));
        });
}

}  // namespace engine
