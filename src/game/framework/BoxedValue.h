// BoxedValue: a data-bank value as a generic object, for the raw (object-kind) stores, the raw
// listeners and the text link. It holds one of the value kinds the data bank knows, or nothing:
// the null object, which is what an empty text or object reference boxes to.
//
// Equality is that of the boxed kind (a boxed int never equals a boxed float; floats compare
// like the value type's own equality, where NaN equals NaN); ToString gives the value's text.
#pragma once

#include <optional>
#include <string>
#include <variant>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace game {

class BoxedValue {
public:
    using Storage = std::variant<std::monostate, int, float, bool, std::string, engine::Vector2,
                                 engine::Vector3, engine::Quaternion, engine::Ref<engine::Object>>;

    BoxedValue() = default;  // null
    explicit BoxedValue(int v) : value_(v) {}
    explicit BoxedValue(float v) : value_(v) {}
    explicit BoxedValue(bool v) : value_(v) {}
    explicit BoxedValue(std::string v) : value_(std::move(v)) {}
    explicit BoxedValue(const char* v) : value_(std::string(v)) {}
    explicit BoxedValue(engine::Vector2 v) : value_(v) {}
    explicit BoxedValue(engine::Vector3 v) : value_(v) {}
    explicit BoxedValue(engine::Quaternion v) : value_(v) {}
    // An empty reference boxes to null.
    explicit BoxedValue(const std::optional<std::string>& v) {
        if (v) value_ = *v;
    }
    // Any object reference (scene objects, components, assets).
    template <class U>
    explicit BoxedValue(const engine::Ref<U>& v) {
        if (U* target = v.get())
            value_ = engine::Ref<engine::Object>(static_cast<engine::Object*>(target));
    }

    // True for null, and for an object reference whose target has been destroyed.
    bool IsNull() const;
    template <class T>
    const T* As() const {
        return std::get_if<T>(&value_);
    }
    const Storage& storage() const { return value_; }

    // Integers in decimal; floats as the shortest text that reads back the same ("0.1", "1E+15");
    // bools "True"/"False"; texts as they are; vectors "(1.00, 2.00)"; objects by name; null "".
    std::string ToString() const;

    friend bool operator==(const BoxedValue& a, const BoxedValue& b);

private:
    Storage value_;
};

// The text of a float the way the value's own text conversion writes it (see ToString).
std::string FloatToText(float v);

}  // namespace game
