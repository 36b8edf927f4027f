// Handler<Args...>: a callable with an identity, so that the data bank's handler sets can tell
// "the same handler" apart from "an equal-looking one". The identity is the target object plus
// the operation: the member function for bound methods, an id chosen by the caller for lambdas.
// Subscribing the same (target, method) twice therefore keeps one entry.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <utility>

namespace game {

template <class... Args>
class Handler {
public:
    using Function = std::function<void(Args...)>;

    // `method` of `target`; identity is (target, method). The method may take its parameters
    // in any form the arguments convert to (a handler of `const int&` may bind `void F(int)`).
    template <class Target, class C, class R, class... P>
        requires std::is_convertible_v<Target*, C*>
    Handler(Target* target, R (C::*method)(P...))
        : target_(static_cast<const void*>(static_cast<C*>(target))),
          kind_(Kind::Method),
          fn_([object = static_cast<C*>(target), method](Args... args) {
              (object->*method)(std::forward<Args>(args)...);
          }) {
        static_assert(sizeof(method) <= sizeof(Operation), "member function pointer too large");
        std::memcpy(op_.data(), &method, sizeof(method));
    }

    // A free function; identity is the function.
    explicit Handler(void (*function)(Args...)) : kind_(Kind::Function), fn_(function) {
        static_assert(sizeof(function) <= sizeof(Operation));
        std::memcpy(op_.data(), &function, sizeof(function));
    }

    // Any callable, with an identity given by the caller: (target, id). Two handlers with the
    // same target and id are the same handler, whatever their callables.
    Handler(const void* target, std::uint64_t id, Function fn)
        : target_(target), kind_(Kind::Explicit), fn_(std::move(fn)) {
        std::memcpy(op_.data(), &id, sizeof(id));
    }

    void operator()(Args... args) const { fn_(std::forward<Args>(args)...); }

    const void* target() const noexcept { return target_; }

    // Identity, not the callable.
    friend bool operator==(const Handler& a, const Handler& b) noexcept {
        return a.target_ == b.target_ && a.kind_ == b.kind_ && a.op_ == b.op_;
    }

private:
    enum class Kind : std::uint8_t { Method, Function, Explicit };
    using Operation = std::array<unsigned char, 16>;

    const void* target_ = nullptr;
    Operation op_{};
    Kind kind_;
    Function fn_;
};

}  // namespace game
