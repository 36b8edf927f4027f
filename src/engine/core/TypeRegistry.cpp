/*
 * Holds the descriptions of types and enumerations that let data be decoded into objects by name.
 * Add() and AddEnum() fill the registry, and the lookups hand out pointers to entries it owns. A
 * TypeInfo refers to its base by type index and resolves it through its registry at each use, so
 * searches for fields, operations and type names walk from the derived type towards the root.
 */
#include "engine/core/TypeRegistry.h"

namespace engine {

// Phrases with their article, made to be set into a message.
const char* ToString(ArgKind kind) {
    switch (kind) {
        case ArgKind::None:
            return "no argument";
        case ArgKind::Bool:
            return "a boolean";
        case ArgKind::Int:
            return "an integer";
        case ArgKind::Float:
            return "a number";
        case ArgKind::String:
            return "a text";
        case ArgKind::Object:
            return "an object reference";
    }
    return "?";
}

ArgKind KindOf(const ArgValue& v) {
    // The numbers follow the order of ArgValue's alternatives; reordering those means changing the
    // cases here.
    switch (v.index()) {
        case 0:
            return ArgKind::None;
        case 1:
            return ArgKind::Bool;
        case 2:
            return ArgKind::Int;
        case 3:
            return ArgKind::Float;
        case 4:
            return ArgKind::String;
        default:
            return ArgKind::Object;
    }
}

TypeRegistry& TypeRegistry::Global() {
    // Built on first use, so static initializers in other source files can register types whatever
    // order they run in.
    static TypeRegistry registry;
    return registry;
}

TypeInfo& TypeRegistry::Add(std::string name, std::type_index type, TypeKind kind) {
    if (auto it = byName_.find(name); it != byName_.end()) {
        if (it->second->type != type)
            throw ArgumentOutOfRangeError("Type name '" + name +
                                          "' is already registered for another type");
        // Registering again replaces the description (idempotent set-up code).
        TypeInfo& info = *it->second;
        // The entry is emptied in place, so TypeInfo pointers held elsewhere stay valid, while
        // pointers to its old fields and operations do not.
        info.fields.clear();
        info.operations.clear();
        info.objectCheck = nullptr;
        return info;
    }
    // typeid(void) marks a type without a base, which is what baseInfo() tests for.
    auto info = std::make_unique<TypeInfo>(TypeInfo{std::move(name),
                                                    type,
                                                    kind,
                                                    std::type_index(typeid(void)),
                                                    {},
                                                    {},
                                                    {},
                                                    {},
                                                    this,
                                                    nullptr,
                                                    {}});
    TypeInfo& ref = *info;
    // `name` has been moved into the entry by now, so the key is taken from there.
    byName_[ref.name] = &ref;
    byType_.emplace(type, &ref);
    // Entries live on the heap, so growth of types_ doesn't move them and the raw pointers in both
    // maps hold.
    types_.push_back(std::move(info));
    return ref;
}

const EnumInfo& TypeRegistry::AddEnum(std::string name, std::type_index type,
                                      std::vector<std::pair<std::string, long long>> values) {
    for (auto& e : enums_) {
        // Passes over entries that share neither name nor type. What gets further shares at least
        // one, and sharing just one is a conflict: "Color" registered for one type can't be
        // registered for a second.
        if (e->name != name && e->type != type) continue;
        if (e->name != name || e->type != type)
            throw ArgumentOutOfRangeError("Enumeration '" + name +
                                          "' is already registered under another name or type");
        // The same name and type again replaces the values, so pointers from EnumInfo::Find() no
        // longer hold.
        e->values = std::move(values);
        return *e;
    }
    enums_.push_back(
        std::make_unique<EnumInfo>(EnumInfo{std::move(name), type, std::move(values)}));
    return *enums_.back();
}

const EnumInfo* TypeRegistry::FindEnum(std::type_index type) const {
    for (const auto& e : enums_)
        if (e->type == type) return e.get();
    return nullptr;
}

const EnumInfo* TypeRegistry::FindEnum(std::string_view name) const {
    for (const auto& e : enums_)
        if (e->name == name) return e.get();
    return nullptr;
}

// Returns a pointer so that a missing name (nullptr) differs from a value of 0.
const long long* EnumInfo::Find(std::string_view valueName) const {
    for (const auto& [n, v] : values)
        if (n == valueName) return &v;
    return nullptr;
}

std::string EnumInfo::Names() const {
    std::string out;
    // The separator goes before all but the first name: "Red, Green".
    for (const auto& [n, v] : values) out += (out.empty() ? "" : ", ") + n;
    return out;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

// In order of registration, unlike a walk over the maps.
std::vector<const TypeInfo*> TypeRegistry::All() const {
    std::vector<const TypeInfo*> out;
    for (const auto& t : types_) out.push_back(t.get());
    return out;
}

void FieldInfo::Decode(const Json& value, Object& owner, DecodeContext& ctx) const {
    // A field with its own setter gets the raw JSON; without one the codec writes straight into
    // the field's memory in the owner.
    if (setObject)
        setObject(owner, value, ctx);
    else
        codec->Decode(value, address(owner), ctx);
}

// The same choice as Decode(), for an owner that is a plain struct reached by untyped pointer and
// not an Object.
void FieldInfo::DecodeMember(const Json& value, void* owner, DecodeContext& ctx) const {
    if (setMember)
        setMember(owner, value, ctx);
    else
        codec->Decode(value, member(owner), ctx);
}

const TypeInfo* TypeInfo::baseInfo() const {
    if (base == std::type_index(typeid(void))) return nullptr;
    // Also null when the base was not registered, which ends the walks below at that point.
    // Looking it up at each call lets a base be registered after its derived types.
    return registry->Find(base);
}

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    // The most derived type comes first, so its field hides one of the same name in a base.
    for (const TypeInfo* t = this; t; t = t->baseInfo())
        for (const auto& f : t->fields)
            if (f.name == fieldName) return &f;
    return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view opName) const {
    for (const TypeInfo* t = this; t; t = t->baseInfo())
        for (const auto& op : t->operations)
            if (op.name == opName) return &op;
    return nullptr;
}

// Own fields come before inherited ones. Hidden base fields are listed too, so a name can appear
// twice where FindField() gives the nearest.
std::vector<const FieldInfo*> TypeInfo::AllFields() const {
    std::vector<const FieldInfo*> out;
    for (const TypeInfo* t = this; t; t = t->baseInfo())
        for (const auto& f : t->fields) out.push_back(&f);
    return out;
}

bool TypeInfo::IsA(std::string_view typeName) const {
    // The type itself counts, so IsA() with its own name is true.
    for (const TypeInfo* t = this; t; t = t->baseInfo())
        if (t->name == typeName) return true;
    return false;
}

}  // namespace engine
