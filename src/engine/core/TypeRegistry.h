// The type registry: every component and asset type that content may create registers its name,
// a factory, its designer fields (member pointers with names) and the operations designers may
// wire. Content is built through it by name; nothing about a type is hard-coded elsewhere.
//
//   registry.AddComponent<Gate>("Gate")
//       .Field("amount", &Gate::amount)
//       .Operation("Open", &Gate::Open);
//   registry.AddRecord<Gate::GateParameters>("GateParameters").Field("amount",
//   &Gate::GateParameters::amount); registry.AddEnum<GateAction>("GateAction", {{"ADD",
//   GateAction::ADD}, {"SUB", GateAction::SUB}});
//
// Each field carries the codec of its C++ type (engine/content/FieldCodec.h), so content can set
// it. A field the type cannot work without is marked required; content that leaves it out or
// sets it to null is refused when it is loaded:
//
//   registry.AddComponent<GateArea>("GateArea").Field("leftGate", &GateArea::leftGate).Required();
//
// A value kept private behind a setter is registered as a property, so content goes through the
// setter (its clamping, its lazy rebuilds):
//
//   registry.AddComponent<CanvasGroup>("CanvasGroup")
//       .Property("alpha", &CanvasGroup::alpha, &CanvasGroup::SetAlpha);
//
// A float, Vector2, Vector3 or Color field or property marked Animatable() can be driven by
// animation tracks ("Spinner.speed", "CanvasGroup.alpha", "Image.color.a"):
//
//   registry.AddComponent<Spinner>("Spinner").Field("speed", &Spinner::speed).Animatable();
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/content/FieldCodec.h"
#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Errors.h"
#include "engine/core/Operation.h"
#include "engine/core/Text.h"
#include "engine/math/FloatPack.h"

namespace engine {

// Records are plain structs nested in fields (a gate's parameters); they have no identity.
// SceneObject is the scene object itself, registered for its operations only, so designers can
// wire an object (switch it on or off) and not just its components.
enum class TypeKind { Component, Asset, Record, SceneObject };

// How animation tracks read and write a registered value, as 1 to 4 floats (x y z, r g b a). A
// field is reached through its address; a property through its owner (the Object), so its
// setter runs.
struct AnimatableInfo {
    int width = 1;
    bool onField = true;  // the target handed to read and write is the field, else its owner
    std::function<void(const void* target, float* out)> read;
    std::function<void(void* target, const float* in)> write;
};

struct FieldInfo {
    using Setter = std::function<void(void* owner, const Json& value, DecodeContext& ctx)>;

    std::string name;
    std::type_index type;  // the C++ type of the field
    // The field inside an object of the owning type (not records); empty for a property.
    std::function<void*(Object&)> address;
    // The field inside an owner given as a pointer to the owning type; empty for a property.
    std::function<void*(void*)> member;
    const FieldCodec* codec = nullptr;  // decodes content values of the field's type
    // A property: decodes into a copy of the current value and hands it to the setter. `owner`
    // points to the owning type; `setObject` takes the owner as an Object (not records).
    Setter setMember;
    std::function<void(Object& owner, const Json& value, DecodeContext& ctx)> setObject;
    // Set when animation tracks may drive the value (TypeBuilder::Animatable).
    std::shared_ptr<const AnimatableInfo> animatable{};
    // Content must give the field a value other than null (TypeBuilder::Required).
    bool required = false;
    // The entry type of a list field (a Ref<T> entry reads as T); void for other fields.
    std::type_index entryType{typeid(void)};
    // Content may not leave an entry of the list null (TypeBuilder::NoEmptyEntries).
    bool noEmptyEntries = false;
    // Content may not give an entry of the list twice (TypeBuilder::DistinctEntries).
    bool distinctEntries = false;

    bool isProperty() const { return static_cast<bool>(setMember); }
    // Decodes `value` into the field of `owner` (of the owning type), through the setter of a
    // property. Problems are reported through ctx.
    void Decode(const Json& value, Object& owner, DecodeContext& ctx) const;
    // The same for an owner given as a pointer to the owning type (records).
    void DecodeMember(const Json& value, void* owner, DecodeContext& ctx) const;
};

// An enumeration that content names by value name ("ADD").
struct EnumInfo {
    std::string name;
    std::type_index type;
    std::vector<std::pair<std::string, long long>> values;

    const long long* Find(std::string_view valueName) const;
    std::string Names() const;  // "ADD, SUB", for messages
};

class TypeRegistry;

namespace detail {
// The value type a setter member function takes.
template <class S>
struct SetterArg {
    static_assert(kNoCodec<S>, "give the property's value type: Property<M>(name, get, set)");
};
template <class C, class R, class A>
struct SetterArg<R (C::*)(A)> {
    using type = std::remove_cvref_t<A>;
};
template <class C, class R, class A>
struct SetterArg<R (C::*)(A) noexcept> {
    using type = std::remove_cvref_t<A>;
};
// A property's value type: M when given, else the setter's parameter type.
template <class M, class Set>
struct PropertyValue {
    using type = M;
};
template <class Set>
struct PropertyValue<void, Set> {
    using type = typename SetterArg<Set>::type;
};

// Whether animation tracks may drive a value type, float by float (FloatPack). Quaternions are
// left out: tracks turn objects by Euler angles, and a quaternion interpolated float by float is
// no rotation.
template <class V>
inline constexpr bool kAnimatable = FloatPack<V>::kWidth > 0 && !std::is_same_v<V, Quaternion>;

// The entry type of a list field, for the entry rules and their messages; void when not a list.
template <class M>
struct ListEntry {
    using type = void;
};
template <class E>
struct ListEntry<std::vector<E>> {
    using type = E;
};
template <class E>
struct ListEntry<std::vector<Ref<E>>> {
    using type = E;
};
}  // namespace detail

// An object of a template or scene as content describes it (nothing is built yet), for checks
// of what a component names below its object: animation tracks' paths and properties.
class ContentObject {
public:
    virtual ~ContentObject() = default;
    // The object's path in its template or scene, for messages.
    virtual const std::string& path() const = 0;
    // Whether there is an object at `childPath` ("Frame/Dog") below this one; "" is this one.
    virtual bool HasObject(std::string_view childPath) const = 0;
    // Whether that object has a component of the registered type `typeName` or of one derived
    // from it.
    virtual bool HasComponent(std::string_view childPath, std::string_view typeName) const = 0;
};

// A component's field values as content gives them, for ObjectCheck.
class ContentFields {
public:
    virtual ~ContentFields() = default;
    // Decodes the field `fieldName` into `out` (of the field's C++ type) when content sets it;
    // false when it doesn't. Messages reported through the context meanwhile name the field.
    template <class M>
    bool Decode(std::string_view fieldName, M& out, DecodeContext& ctx) const {
        const Json* value = Find(fieldName);
        if (!value) return false;
        DecodeScope scope(ctx, MemberLabel(fieldName), std::string(fieldName));
        Codec<M>::Decode(*value, out, ctx);
        return true;
    }

protected:
    virtual const Json* Find(std::string_view fieldName) const = 0;
};

// Run by the content loader for every component of the type in a loaded template or scene, once
// the assets it refers to are loaded; it reports problems through the context (as errors at the
// component, or below it after DecodeScopes).
using ObjectCheck =
    std::function<void(const ContentObject& object, const ContentFields& fields, DecodeContext&)>;

struct TypeInfo {
    std::string name;
    std::type_index type;
    TypeKind kind;
    std::type_index base;  // typeid(void) when registered without a base
    std::function<Component&(SceneObject&)> addComponent;  // components
    std::function<std::unique_ptr<Asset>()> createAsset;   // assets
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    const TypeRegistry* registry = nullptr;
    // Throws a null pointer of the type, so content checks can ask "is it a T" before any
    // instance exists (see ContentRef::Is).
    void (*throwAs)() = nullptr;
    ObjectCheck objectCheck{};  // see TypeBuilder::CheckOnObject

    const TypeInfo* baseInfo() const;
    // Own fields first, then the base types'.
    const FieldInfo* FindField(std::string_view fieldName) const;
    const OperationInfo* FindOperation(std::string_view opName) const;
    std::vector<const FieldInfo*> AllFields() const;
    bool IsA(std::string_view typeName) const;
};

template <class T>
class TypeBuilder {
public:
    TypeBuilder(TypeRegistry& registry, TypeInfo& info) : registry_(registry), info_(info) {}

    // Fields and operations of the base are found through it; the base must be registered.
    template <class B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>);
        info_.base = std::type_index(typeid(B));
        return *this;
    }
    template <class M, class C>
    TypeBuilder& Field(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        FieldInfo field{
            std::move(name),
            std::type_index(typeid(M)),
            nullptr,
            [member](void* owner) -> void* { return &(static_cast<T*>(owner)->*member); },
            &CodecFor<M>(),
            nullptr,
            nullptr,
            nullptr,
            false};
        field.entryType = std::type_index(typeid(typename detail::ListEntry<M>::type));
        if constexpr (std::is_base_of_v<Object, T>)
            field.address = [member](Object& o) -> void* { return &(static_cast<T&>(o).*member); };
        info_.fields.push_back(std::move(field));
        animate_ = [](FieldInfo& f) {
            using F = FloatPack<M>;
            if constexpr (detail::kAnimatable<M> && std::is_base_of_v<Object, T>) {
                f.animatable = std::make_shared<const AnimatableInfo>(AnimatableInfo{
                    F::kWidth, true,
                    [](const void* p, float* out) { F::Pack(*static_cast<const M*>(p), out); },
                    [](void* p, const float* in) { *static_cast<M*>(p) = F::Unpack(in); }});
            } else {
                NotAnimatable(f);
            }
        };
        return *this;
    }
    // A value behind a getter and a setter. `get` is a const member function (or a data member,
    // or a callable taking const T&); `set` a member function taking the value (or a callable
    // taking T& and the value). M, the value's type, is the setter's parameter type; give it
    // when `set` is not a member function:
    //   .Property<Ref<SplinePath>>("path", [](const SplineFollower& f) { ... },
    //                              [](SplineFollower& f, Ref<SplinePath> p) { ... })
    // Content decodes into a copy of the current value, then calls the setter once with it.
    template <class M = void, class Get, class Set>
    TypeBuilder& Property(std::string name, Get get, Set set) {
        using V = typename detail::PropertyValue<M, Set>::type;
        auto apply = [get, set](T& owner, const Json& value, DecodeContext& ctx) {
            V v = std::invoke(get, std::as_const(owner));
            Codec<V>::Decode(value, v, ctx);
            std::invoke(set, owner, std::move(v));
        };
        FieldInfo field{std::move(name),
                        std::type_index(typeid(V)),
                        nullptr,
                        nullptr,
                        &CodecFor<V>(),
                        [apply](void* owner, const Json& value, DecodeContext& ctx) {
                            apply(*static_cast<T*>(owner), value, ctx);
                        },
                        nullptr,
                        nullptr,
                        false};
        if constexpr (std::is_base_of_v<Object, T>)
            field.setObject = [apply](Object& o, const Json& value, DecodeContext& ctx) {
                apply(static_cast<T&>(o), value, ctx);
            };
        info_.fields.push_back(std::move(field));
        animate_ = [get, set](FieldInfo& f) {
            using F = FloatPack<V>;
            if constexpr (detail::kAnimatable<V> && std::is_base_of_v<Object, T>) {
                f.animatable = std::make_shared<const AnimatableInfo>(AnimatableInfo{
                    F::kWidth, false,
                    [get](const void* o, float* out) {
                        const T& owner = static_cast<const T&>(*static_cast<const Object*>(o));
                        F::Pack(static_cast<V>(std::invoke(get, owner)), out);
                    },
                    [set](void* o, const float* in) {
                        std::invoke(set, static_cast<T&>(*static_cast<Object*>(o)), F::Unpack(in));
                    }});
            } else {
                static_cast<void>(get);  // kept by the branch above only
                static_cast<void>(set);
                NotAnimatable(f);
            }
        };
        return *this;
    }
    // Lets animation tracks drive the field or property registered last; its value type is
    // float, Vector2, Vector3 or Color.
    TypeBuilder& Animatable() {
        if (!animate_) throw ArgumentOutOfRangeError("Animatable() follows a Field or Property");
        animate_(info_.fields.back());
        return *this;
    }
    // A check of this component against the object it sits on, run by the content loader (see
    // ObjectCheck).
    TypeBuilder& CheckOnObject(ObjectCheck check) {
        info_.objectCheck = std::move(check);
        return *this;
    }
    // Marks the field (or property) registered last as required: content must give it a value
    // other than null.
    TypeBuilder& Required() {
        if (!info_.fields.empty()) info_.fields.back().required = true;
        return *this;
    }
    // Marks the list field registered last so that content can't leave an entry null: code that
    // walks the list would meet the hole (each entry is reported, "field[i]").
    TypeBuilder& NoEmptyEntries() {
        ListField("NoEmptyEntries()").noEmptyEntries = true;
        return *this;
    }
    // Marks the list field registered last so that content can't name the same entry twice
    // (each repeat is reported with the entry it repeats).
    TypeBuilder& DistinctEntries() {
        ListField("DistinctEntries()").distinctEntries = true;
        return *this;
    }
    // A member function taking nothing or one argument of a plain kind, or a function of the
    // target (`+[](ParticleEffect& p) { p.Play(); }`) for members with default arguments or
    // argument types content can't give.
    template <class Method>
    TypeBuilder& Operation(std::string name, Method method) {
        info_.operations.push_back(MakeOperation<T>(std::move(name), method));
        return *this;
    }
    const TypeInfo& info() const { return info_; }

private:
    FieldInfo& ListField(const char* rule) {
        if (info_.fields.empty() || info_.fields.back().entryType == typeid(void))
            throw ArgumentOutOfRangeError(std::string(rule) + " follows the Field of a list");
        return info_.fields.back();
    }
    [[noreturn]] static void NotAnimatable(const FieldInfo& f) {
        throw ArgumentOutOfRangeError("Field '" + f.name +
                                      "' can't be animated: only float, Vector2, Vector3 and "
                                      "Color values of components can");
    }

    TypeRegistry& registry_;
    TypeInfo& info_;
    // Marks the field registered last as animatable (Animatable).
    std::function<void(FieldInfo&)> animate_;
};

class TypeRegistry {
public:
    static TypeRegistry& Global();

    template <class T>
    TypeBuilder<T> AddComponent(std::string name) {
        static_assert(std::is_base_of_v<Component, T>);
        TypeInfo& info = Add(std::move(name), typeid(T), TypeKind::Component);
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            info.addComponent = [](SceneObject& o) -> Component& { return o.AddComponent<T>(); };
        info.throwAs = [] { throw static_cast<T*>(nullptr); };
        return TypeBuilder<T>(*this, info);
    }
    template <class T>
    TypeBuilder<T> AddAsset(std::string name) {
        static_assert(std::is_base_of_v<Asset, T>);
        TypeInfo& info = Add(std::move(name), typeid(T), TypeKind::Asset);
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            info.createAsset = [] { return std::unique_ptr<Asset>(new T()); };
        info.throwAs = [] { throw static_cast<T*>(nullptr); };
        return TypeBuilder<T>(*this, info);
    }
    // A plain struct that fields hold by value; content writes it as {"member": value, ...}.
    template <class T>
    TypeBuilder<T> AddRecord(std::string name) {
        static_assert(std::is_default_constructible_v<T>);
        return TypeBuilder<T>(*this, Add(std::move(name), typeid(T), TypeKind::Record));
    }
    // The scene object itself, for the operations designers wire on it ("SetActive"); it has no
    // fields (an object's settings are its own keys in content).
    TypeBuilder<SceneObject> AddSceneObject(std::string name) {
        TypeInfo& info = Add(std::move(name), typeid(SceneObject), TypeKind::SceneObject);
        info.throwAs = [] { throw static_cast<SceneObject*>(nullptr); };
        return TypeBuilder<SceneObject>(*this, info);
    }
    // Registering an enumeration again replaces its value names.
    template <class E>
    const EnumInfo& AddEnum(std::string name,
                            std::initializer_list<std::pair<const char*, E>> values) {
        static_assert(std::is_enum_v<E>);
        std::vector<std::pair<std::string, long long>> named;
        for (const auto& [n, v] : values) named.emplace_back(n, static_cast<long long>(v));
        return AddEnum(std::move(name), typeid(E), std::move(named));
    }
    // The same, for an enumeration whose names are built rather than written out: values are
    // those of the enumeration `type`, converted to long long.
    const EnumInfo& AddEnum(std::string name, std::type_index type,
                            std::vector<std::pair<std::string, long long>> values);
    const EnumInfo* FindEnum(std::type_index type) const;
    const EnumInfo* FindEnum(std::string_view name) const;

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    template <class T>
    const TypeInfo* Find() const {
        return Find(std::type_index(typeid(T)));
    }
    // The registered type of an object (its most derived registered type), or nullptr.
    const TypeInfo* TypeOf(const Object& object) const {
        return Find(std::type_index(typeid(object)));
    }
    std::vector<const TypeInfo*> All() const;

private:
    TypeInfo& Add(std::string name, std::type_index type, TypeKind kind);
    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::string, TypeInfo*> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
    std::vector<std::unique_ptr<EnumInfo>> enums_;
};

}  // namespace engine
