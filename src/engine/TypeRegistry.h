// The type registry: every component and asset type that content may create registers its name,
// a factory, its designer fields (member pointers with names) and the operations designers may
// wire. Content is built through it by name; nothing about a type is hard-coded elsewhere.
//
//   registry.AddComponent<Gate>("Gate")
//       .Field("amount", &Gate::amount)
//       .Operation("Open", &Gate::Open);
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/Asset.h"
#include "engine/Component.h"
#include "engine/Operation.h"

namespace engine {

enum class TypeKind { Component, Asset };

struct FieldInfo {
    std::string name;
    std::type_index type;  // the C++ type of the field
    std::function<void*(Object&)> address;  // the field inside an object of the owning type
};

class TypeRegistry;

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
        info_.fields.push_back({std::move(name), std::type_index(typeid(M)),
                                [member](Object& o) -> void* { return &(static_cast<T&>(o).*member); }});
        return *this;
    }
    template <class Method>
    TypeBuilder& Operation(std::string name, Method method) {
        info_.operations.push_back(MakeOperation<T>(std::move(name), method));
        return *this;
    }
    const TypeInfo& info() const { return info_; }

private:
    TypeRegistry& registry_;
    TypeInfo& info_;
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
        return TypeBuilder<T>(*this, info);
    }
    template <class T>
    TypeBuilder<T> AddAsset(std::string name) {
        static_assert(std::is_base_of_v<Asset, T>);
        TypeInfo& info = Add(std::move(name), typeid(T), TypeKind::Asset);
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            info.createAsset = [] { return std::unique_ptr<Asset>(new T()); };
        return TypeBuilder<T>(*this, info);
    }

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    template <class T>
    const TypeInfo* Find() const {
        return Find(std::type_index(typeid(T)));
    }
    // The registered type of an object (its most derived registered type), or nullptr.
    const TypeInfo* TypeOf(const Object& object) const { return Find(std::type_index(typeid(object))); }
    std::vector<const TypeInfo*> All() const;

private:
    TypeInfo& Add(std::string name, std::type_index type, TypeKind kind);
    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::string, TypeInfo*> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
};

}  // namespace engine
