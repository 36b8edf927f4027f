// Decoding of designer field values from content. Every field registered with
// TypeBuilder::Field gets the codec of its C++ type from CodecFor<M>(); the content loader
// decodes through it and knows no field type of its own.
//
// Built in: bool, integer types, float, double, std::string, Vector2, Vector3, Quaternion (Euler
// degrees), Color ([r, g, b, a] or "#RRGGBB[AA]"), enumerations registered by name, records
// registered with TypeRegistry::AddRecord, std::vector<T>, Ref<T>, ActionList<Args...> and
// ArgValue (an operation argument held as data: animation events).
// Another field type gets a codec by specialising Codec<M> before it is registered:
//
//   template <> struct engine::Codec<Curve> {
//       static void Decode(const Json& value, Curve& out, DecodeContext& ctx);
//   };
//
// This header only forward-declares the JSON value (engine/content/JsonDocument.h); the work is
// done out of line in FieldCodec.cpp.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/ActionList.h"
#include "engine/core/Object.h"
#include "engine/core/Operation.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace engine {

class Json;
class TypeRegistry;
struct TypeInfo;
struct FieldInfo;

// What a reference in content names. While content is only checked, scene objects and
// components exist as descriptions: `object` is null and `throwAs` tells the C++ type.
struct ContentRef {
    Object* object = nullptr;
    const TypeInfo* type = nullptr;  // registered type of a component or asset target
    // Throws a null pointer of the target's C++ type: a handler for B* catches a thrown D*
    // when D derives from B, which answers "is it a T" with no instance at hand.
    void (*throwAs)() = nullptr;
    std::string description;  // "component Gate 'gate1'"; empty for a null reference

    bool isNull() const { return description.empty(); }
    // A null reference fits every T.
    template <class T>
    bool Is() const {
        if (isNull()) return true;
        if (object) return dynamic_cast<const T*>(object) != nullptr;
        if (!throwAs) return false;
        try {
            throwAs();
        } catch (T*) {
            return true;
        } catch (...) {
        }
        return false;
    }
};

// Where a value is decoded and how references resolve. The loader implements it twice: for
// checking at load time (nothing is built) and for building objects from checked content.
class DecodeContext {
public:
    explicit DecodeContext(const TypeRegistry& registry) : registry_(registry) {}
    virtual ~DecodeContext() = default;
    DecodeContext(const DecodeContext&) = delete;
    DecodeContext& operator=(const DecodeContext&) = delete;

    const TypeRegistry& registry() const { return registry_; }
    // True while content is only checked: references carry no object.
    virtual bool checking() const = 0;
    // Reports a problem with the value being decoded; the context adds the file, line, object
    // path and field. Decoding goes on, so every problem of a value is reported.
    virtual void Error(std::string message) = 0;
    // Brackets the decoding of a member or element: `label` extends the field name in messages
    // (".amount", "[2]"), `pointerToken` the JSON pointer used to find the line ("amount", "2").
    virtual void Enter(std::string label, std::string pointerToken) = 0;
    virtual void Leave() = 0;
    // Resolves {"ref": "id"} (an object or component of the same scene or template, "a/b" for
    // id b inside the template instance a), {"asset": "Name"}, {"prefab": "Name"} or null.
    // Reports and returns nothing when it cannot.
    virtual std::optional<ContentRef> Resolve(const Json& value) = 0;
    // Where the value being decoded goes ("Spinner.target of 'Level/Spinner'"), interned (see
    // detail::InternRefSite) for a reference to name when it is found empty; null while checking.
    virtual const char* RefSite() = 0;
    // "file:line" of the value being decoded, for data that names where it came from in later
    // messages (animation tracks); empty when unknown.
    virtual std::string Location() { return {}; }

private:
    const TypeRegistry& registry_;
};

class DecodeScope {
public:
    DecodeScope(DecodeContext& ctx, std::string label, std::string token) : ctx_(ctx) {
        ctx_.Enter(std::move(label), std::move(token));
    }
    ~DecodeScope() { ctx_.Leave(); }
    DecodeScope(const DecodeScope&) = delete;
    DecodeScope& operator=(const DecodeScope&) = delete;

private:
    DecodeContext& ctx_;
};

// Out-of-line readers behind the codecs. Each reports through ctx and returns false on a
// problem, leaving `out` as it was.
namespace codec {
bool ReadBool(const Json& v, bool& out, DecodeContext& ctx);
bool ReadInteger(const Json& v, long long& out, long long min, long long max, DecodeContext& ctx);
// A number a double holds: finite, and 0 or not smaller than the smallest normal double.
bool ReadNumber(const Json& v, double& out, DecodeContext& ctx);
// The same for a float: a value past a float's range (1e39) or that would lose all precision
// (1e-40) is refused, naming the value and the range.
bool ReadFloat(const Json& v, float& out, DecodeContext& ctx);
bool ReadText(const Json& v, std::string& out, DecodeContext& ctx);
bool ReadFloats(const Json& v, float* out, int count, DecodeContext& ctx);
bool ReadColor(const Json& v, Color& out, DecodeContext& ctx);
bool ReadEnum(const Json& v, std::type_index type, long long& out, DecodeContext& ctx);
// Fields of a registered record, member by member.
void ReadRecord(const Json& v, std::type_index type, void* record, DecodeContext& ctx);
// An operation argument of the kind the JSON value has: null (none), true/false, an integer, a
// number, a text or a reference.
bool ReadArgument(const Json& v, ArgValue& out, DecodeContext& ctx);
// The number of elements of a list (null reads as an empty list); false when not a list.
bool ListSize(const Json& v, size_t& count, DecodeContext& ctx);
const Json& Element(const Json& list, size_t index);
std::string IndexLabel(size_t index);  // "[2]"
// Wired targets of an action list whose Invoke passes an argument of kind `passed`.
void ReadActions(const Json& v, ArgKind passed, std::vector<WiredAction>& out, DecodeContext& ctx);
// What is wrong when `fields` (the object of field values, nullptr when none is given) leaves
// out the required field `field` or sets it to null; empty when nothing is.
std::string RequiredProblem(const FieldInfo& field, const Json* fields);
// Reports the entries of the list `value` that break the entry rules of `field` (an empty entry,
// an entry given twice), each under its index.
void CheckEntries(const FieldInfo& field, const Json& value, DecodeContext& ctx);
// "a Gate", "a scene object": the registered name when there is one.
std::string TypeLabel(std::type_index type, const TypeRegistry& registry);
}  // namespace codec

template <class>
inline constexpr bool kNoCodec = false;

// The decoder of one C++ field type; see the top of this file.
template <class M>
struct Codec {
    static void Decode(const Json& v, M& out, DecodeContext& ctx) {
        if constexpr (std::is_same_v<M, bool>) {
            codec::ReadBool(v, out, ctx);
        } else if constexpr (std::is_integral_v<M>) {
            constexpr long long lo = static_cast<long long>(std::numeric_limits<M>::min());
            constexpr long long hi =
                std::numeric_limits<M>::max() > std::numeric_limits<long long>::max()
                    ? std::numeric_limits<long long>::max()
                    : static_cast<long long>(std::numeric_limits<M>::max());
            long long value = 0;
            if (codec::ReadInteger(v, value, lo, hi, ctx)) out = static_cast<M>(value);
        } else if constexpr (std::is_same_v<M, float>) {
            codec::ReadFloat(v, out, ctx);
        } else if constexpr (std::is_floating_point_v<M>) {
            double value = 0;
            if (codec::ReadNumber(v, value, ctx)) out = static_cast<M>(value);
        } else if constexpr (std::is_enum_v<M>) {
            long long value = 0;
            if (codec::ReadEnum(v, typeid(M), value, ctx)) out = static_cast<M>(value);
        } else if constexpr (std::is_class_v<M> && std::is_default_constructible_v<M>) {
            codec::ReadRecord(v, typeid(M), &out, ctx);
        } else {
            static_assert(kNoCodec<M>,
                          "no content codec for this field type: specialise engine::Codec<M>");
        }
    }
};

template <>
struct Codec<std::string> {
    static void Decode(const Json& v, std::string& out, DecodeContext& ctx) {
        codec::ReadText(v, out, ctx);
    }
};
template <>
struct Codec<Vector2> {
    static void Decode(const Json& v, Vector2& out, DecodeContext& ctx) {
        float f[2];
        if (codec::ReadFloats(v, f, 2, ctx)) out = {f[0], f[1]};
    }
};
template <>
struct Codec<Vector3> {
    static void Decode(const Json& v, Vector3& out, DecodeContext& ctx) {
        float f[3];
        if (codec::ReadFloats(v, f, 3, ctx)) out = {f[0], f[1], f[2]};
    }
};
// Written as Euler angles in degrees, as designers think of rotations.
template <>
struct Codec<Quaternion> {
    static void Decode(const Json& v, Quaternion& out, DecodeContext& ctx) {
        float f[3];
        if (codec::ReadFloats(v, f, 3, ctx)) out = Quaternion::Euler(f[0], f[1], f[2]);
    }
};
template <>
struct Codec<Color> {
    static void Decode(const Json& v, Color& out, DecodeContext& ctx) {
        codec::ReadColor(v, out, ctx);
    }
};

template <>
struct Codec<ArgValue> {
    static void Decode(const Json& v, ArgValue& out, DecodeContext& ctx) {
        codec::ReadArgument(v, out, ctx);
    }
};

template <class T>
struct Codec<std::vector<T>> {
    static void Decode(const Json& v, std::vector<T>& out, DecodeContext& ctx) {
        size_t n = 0;
        if (!codec::ListSize(v, n, ctx)) return;
        std::vector<T> items;
        items.reserve(n);
        for (size_t i = 0; i < n; ++i) {
            DecodeScope scope(ctx, codec::IndexLabel(i), std::to_string(i));
            T item{};
            Codec<T>::Decode(codec::Element(v, i), item, ctx);
            items.push_back(std::move(item));
        }
        out = std::move(items);
    }
};

template <class T>
struct Codec<Ref<T>> {
    static void Decode(const Json& v, Ref<T>& out, DecodeContext& ctx) {
        std::optional<ContentRef> r = ctx.Resolve(v);
        if (!r) return;
        if (!r->template Is<T>()) {
            ctx.Error(r->description + " is not " + codec::TypeLabel(typeid(T), ctx.registry()));
            return;
        }
        out = r->object ? Ref<T>(dynamic_cast<T*>(r->object)) : Ref<T>();
        if (!ctx.checking()) out.SetSite(ctx.RefSite());
    }
};

namespace detail {
template <class A>
constexpr ArgKind PassedKindOf() {
    using B = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<B, bool>)
        return ArgKind::Bool;
    else if constexpr (std::is_same_v<B, int>)
        return ArgKind::Int;
    else if constexpr (std::is_same_v<B, float>)
        return ArgKind::Float;
    else if constexpr (std::is_same_v<B, std::string>)
        return ArgKind::String;
    else if constexpr (std::is_pointer_v<B> || std::is_convertible_v<B, Ref<Object>>)
        return ArgKind::Object;
    else if constexpr (std::is_arithmetic_v<B>)
        return ArgKind::Float;
    else
        return ArgKind::None;
}
// The kind of argument ActionList<Args...>::Invoke hands to wired targets that have no fixed one.
template <class... Args>
constexpr ArgKind PassedArgKind() {
    if constexpr (sizeof...(Args) == 1)
        return (PassedKindOf<Args>(), ...);
    else
        return ArgKind::None;
}
}  // namespace detail

// A list of {"target": reference, "op": "Name", "arg": value?}.
template <class... Args>
struct Codec<ActionList<Args...>> {
    static void Decode(const Json& v, ActionList<Args...>& out, DecodeContext& ctx) {
        std::vector<WiredAction> wired;
        codec::ReadActions(v, detail::PassedArgKind<Args...>(), wired, ctx);
        out.ClearWired();
        for (auto& w : wired) out.AddWired(std::move(w));
    }
};

// The type-erased face of Codec<M> that FieldInfo carries.
class FieldCodec {
public:
    virtual ~FieldCodec() = default;
    // Decodes into the field at `field` (an M). Problems are reported through ctx.
    virtual void Decode(const Json& v, void* field, DecodeContext& ctx) const = 0;
    // Decodes into a fresh M that is then dropped: checks a value without touching anything.
    virtual void Check(const Json& v, DecodeContext& ctx) const = 0;
};

template <class M>
class TypedFieldCodec final : public FieldCodec {
public:
    void Decode(const Json& v, void* field, DecodeContext& ctx) const override {
        Codec<M>::Decode(v, *static_cast<M*>(field), ctx);
    }
    void Check(const Json& v, DecodeContext& ctx) const override {
        M scratch{};
        Codec<M>::Decode(v, scratch, ctx);
    }
};

template <class M>
const FieldCodec& CodecFor() {
    static const TypedFieldCodec<M> codec;
    return codec;
}

}  // namespace engine
