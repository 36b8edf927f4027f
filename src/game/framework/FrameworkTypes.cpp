/*
 * Describes the framework's assets, records and components to the engine's type registry, binding
 * authored names to member pointers, and supplies the codecs that read initialisations and
 * nullable texts from JSON. RegisterFrameworkTypes drives it all: small template helpers cover the
 * kinds that share a shape, and the rest are written out in place. Base kinds are registered ahead
 * of the kinds that name them. Where a value kind is registered twice, the order matters, because
 * the later description is the one that remains.
 */
#include "game/framework/FrameworkTypes.h"

#include <memory>
#include <optional>
#include <string>

#include "engine/content/JsonDocument.h"

#include "game/framework/Blackboard.h"
#include "game/framework/DataAccessor.h"
#include "game/framework/DataInitialisation.h"
#include "game/framework/FloatScriptableData.h"
#include "game/framework/IntScriptableData.h"
#include "game/framework/OtherScriptableData.h"
#include "game/framework/RawListeners.h"
#include "game/framework/ScriptableDataListener.h"
#include "game/framework/ScriptableEvent.h"
#include "game/framework/ScriptableEventListener.h"
#include "game/framework/StringScriptableData.h"
#include "game/framework/TextDataLink.h"

namespace game {
namespace detail {
// The initialisation kind a value type is authored with.
template <class T>
struct DefaultInitialisationOf;
// The primary template is declared but never defined, so decoding an initialisation for a value
// type without a specialisation here fails to compile instead of picking some fallback. A new
// value type needs its own entry.
template <>
struct DefaultInitialisationOf<int> {
    using type = DefaultIntInitialisation;
};
template <>
struct DefaultInitialisationOf<float> {
    using type = DefaultFloatInitialisation;
};
template <>
struct DefaultInitialisationOf<NullableString> {
    using type = DefaultStringInitialisation;
};
template <>
struct DefaultInitialisationOf<bool> {
    using type = DefaultBoolInitialisation;
};
template <>
struct DefaultInitialisationOf<engine::Vector2> {
    using type = DefaultVector2Initialisation;
};
template <>
struct DefaultInitialisationOf<engine::Vector3> {
    using type = DefaultVector3Initialisation;
};
template <>
struct DefaultInitialisationOf<engine::Quaternion> {
    using type = DefaultQuaternionInitialisation;
};
// TransformValue has to be the same type as engine::Ref<engine::SceneObject>, the argument
// DefaultTransformInitialisation derives with; otherwise the pointer assignment at the end of
// Decode would not convert.
template <>
struct DefaultInitialisationOf<TransformValue> {
    using type = DefaultTransformInitialisation;
};
}  // namespace detail
}  // namespace game

// null: no initialisation; an object: the type's default initialisation with those fields.
template <class T>
struct engine::Codec<std::shared_ptr<game::DataInitialisation<T>>> {
    // The concrete kind follows from T at compile time and not from anything in the JSON: for T =
    // int a non-null value always becomes a DefaultIntInitialisation. Another subclass of
    // DataInitialisation<int> cannot be authored through this codec.
    static void Decode(const Json& v, std::shared_ptr<game::DataInitialisation<T>>& out,
                       DecodeContext& ctx) {
        // Clears a pointer left from an earlier decode too, so null ends as "no initialisation"
        // whatever out held before.
        if (v.is_null()) {
            out.reset();
            return;
        }
        using Default = typename game::detail::DefaultInitialisationOf<T>::type;
        // Held as the concrete type so that the address given to ReadRecord matches
        // typeid(Default). The reader gets an untyped description of the target, which is why each
        // Default kind is also registered as a record below.
        auto made = std::make_shared<Default>();
        codec::ReadRecord(v, typeid(Default), made.get(), ctx);
        // Assigned last, so an exception from ReadRecord leaves the previous initialisation in
        // place.
        out = std::move(made);
    }
};

// A nullable text: null or a text.
template <>
struct engine::Codec<game::NullableString> {
    // Keeps the two empty cases apart: null gives nullopt, while "" gives a present text of length
    // 0. The data bank relies on this, since only nullopt counts as an empty reference. The
    // specialisation stands ahead of the registrations because it must be declared before anything
    // uses it.
    static void Decode(const Json& v, game::NullableString& out, DecodeContext& ctx) {
        if (v.is_null()) {
            out.reset();
            return;
        }
        // Read into a local first, so a text that cannot be read leaves out as it was instead of
        // turning nullopt into a present but empty text.
        std::string text;
        if (codec::ReadText(v, text, ctx)) out = std::move(text);
    }
};

namespace game {

namespace {

// The initialisation record, the preprocessor kind and the value asset with its fields. Kinds
// with operations are registered again with them (a second registration replaces the first).
template <class Kind, class Init>
void AddValueKind(engine::TypeRegistry& r, const std::string& name, const std::string& initName) {
    using T = typename Kind::ValueType;
    // Init must have an m_initialValue member, which rules out DefaultTransformInitialisation. The
    // other names are built from the prefix: "Vector2" gives "Vector2Preprocessor" and
    // "Vector2ScriptableData", while the record's name is passed in whole.
    r.AddRecord<Init>(initName).Field("m_initialValue", &Init::m_initialValue);
    // DataPreprocessor<T> is abstract, since OnValueChange is pure virtual, so the type behind
    // this name cannot be instantiated itself; a concrete preprocessor has to derive from it.
    r.AddAsset<DataPreprocessor<T>>(name + "Preprocessor");
    // A field added to this chain must also be added to the Int, Float, String and Bool
    // registrations below, which replace this one. The word template is required before Base
    // because the builder's type depends on Kind.
    r.AddAsset<Kind>(name + "ScriptableData")
        .template Base<ScriptableData<>>()
        .Field("_preprocessors", &Kind::_preprocessors)
        .Field("_initialisation", &Kind::_initialisation);
}

template <class Accessor>
void AddAccessor(engine::TypeRegistry& r, const std::string& name) {
    // dataKey lives in the non-template base, so one member pointer serves every accessor kind.
    // The key text is the whole authored state; the value type shows only in the record's name.
    r.AddRecord<Accessor>(name).Field("dataKey", &DataAccessor<>::dataKey);
}

// Returns the builder so that a caller can chain the fields particular to its listener, as the
// bool and vector listeners do; the others drop it.
template <class Listener>
engine::TypeBuilder<Listener> AddDataListener(engine::TypeRegistry& r, const std::string& name) {
    // The std::move lets the returned builder be moved out of the end of the chain. Listener must
    // offer all the members named here, with OnChanged and SetData typed for its own value.
    return std::move(r.AddComponent<Listener>(name)
                         .Field("m_data", &Listener::m_data)
                         .Field("raiseWhenEnabled", &Listener::raiseWhenEnabled)
                         .Field("raiseOnSet", &Listener::raiseOnSet)
                         .Field("OnChanged", &Listener::OnChanged)
                         .Operation("SetData", &Listener::SetData));
}

}  // namespace

void RegisterFrameworkTypes(engine::TypeRegistry& r) {
    // Keys and value assets.
    r.AddAsset<ReferenceBase>("ReferenceBase").Field("UseNameAsKey", &ReferenceBase::UseNameAsKey);
    r.AddAsset<ScriptableData<>>("ScriptableData")
        .Base<ReferenceBase>()
        .Field("Description", &ScriptableData<>::Description)
        .Field("AllowChangesInDrawer", &ScriptableData<>::AllowChangesInDrawer);

    // Still needed although the asset is registered again next: this call is what registers the
    // initialisation record and the preprocessor kind.
    AddValueKind<IntScriptableData, DefaultIntInitialisation>(r, "Int", "DefaultIntInitialisation");
    // Replaces the description just made, so the base and both fields are repeated along with the
    // operations; leaving one out would drop it from the kind. SetValue, Add and Multiply are
    // named without a cast, so giving one of them an overload stops this from compiling until a
    // cast selects one.
    r.AddAsset<IntScriptableData>("IntScriptableData")
        .Base<ScriptableData<>>()
        .Field("_preprocessors", &IntScriptableData::_preprocessors)
        .Field("_initialisation", &IntScriptableData::_initialisation)
        .Operation("SetValue", &IntScriptableData::SetValue)
        .Operation("Add", &IntScriptableData::Add)
        .Operation("Multiply", &IntScriptableData::Multiply);

    AddValueKind<FloatScriptableData, DefaultFloatInitialisation>(r, "Float",
                                                                  "DefaultFloatInitialisation");
    // Multiply has a float and an int overload, and a bare member pointer would be ambiguous. The
    // cast exposes the float one, so the int version can be called from code but not as an
    // operation.
    r.AddAsset<FloatScriptableData>("FloatScriptableData")
        .Base<ScriptableData<>>()
        .Field("_preprocessors", &FloatScriptableData::_preprocessors)
        .Field("_initialisation", &FloatScriptableData::_initialisation)
        .Operation("SetValue", &FloatScriptableData::SetValue)
        .Operation("Add", &FloatScriptableData::Add)
        .Operation("Multiply", static_cast<void (FloatScriptableData::*)(float)>(
                                   &FloatScriptableData::Multiply));

    AddValueKind<StringScriptableData, DefaultStringInitialisation>(r, "String",
                                                                    "DefaultStringInitialisation");
    // The cast selects the overload that takes a text by const reference. An operation can
    // therefore store "" but has no way to pass nullopt, the empty reference.
    r.AddAsset<StringScriptableData>("StringScriptableData")
        .Base<ScriptableData<>>()
        .Field("_preprocessors", &StringScriptableData::_preprocessors)
        .Field("_initialisation", &StringScriptableData::_initialisation)
        .Operation("SetValue", static_cast<void (StringScriptableData::*)(const std::string&)>(
                                   &StringScriptableData::SetValue));

    AddValueKind<BoolScriptableData, DefaultBoolInitialisation>(r, "Bool",
                                                                "DefaultBoolInitialisation");
    r.AddAsset<BoolScriptableData>("BoolScriptableData")
        .Base<ScriptableData<>>()
        .Field("_preprocessors", &BoolScriptableData::_preprocessors)
        .Field("_initialisation", &BoolScriptableData::_initialisation)
        .Operation("SetValue", &BoolScriptableData::SetValue);

    // The vector and quaternion kinds are registered once only, so they keep the helper's
    // description: fields to author, but no operations.
    AddValueKind<Vector2ScriptableData, DefaultVector2Initialisation>(
        r, "Vector2", "DefaultVector2Initialisation");
    AddValueKind<Vector3ScriptableData, DefaultVector3Initialisation>(
        r, "Vector3", "DefaultVector3Initialisation");
    AddValueKind<QuaternionScriptableData, DefaultQuaternionInitialisation>(
        r, "Quaternion", "DefaultQuaternionInitialisation");
    // Written out by hand because the helper binds m_initialValue, which this record lacks. With
    // no fields to read, a decoded object always supplies an empty reference.
    r.AddRecord<DefaultTransformInitialisation>("DefaultTransformInitialisation");
    r.AddAsset<DataPreprocessor<TransformValue>>("TransformPreprocessor");
    // Lists the same base and fields as the helper does, so a field added there belongs here as
    // well.
    r.AddAsset<TransformScriptableData>("TransformScriptableData")
        .Base<ScriptableData<>>()
        .Field("_preprocessors", &TransformScriptableData::_preprocessors)
        .Field("_initialisation", &TransformScriptableData::_initialisation);

    r.AddAsset<Blackboard>("Blackboard").Field("dataKeys", &Blackboard::dataKeys);

    // Accessors, embedded in components as records.
    AddAccessor<IntDataAccessor>(r, "IntDataAccessor");
    AddAccessor<FloatDataAccessor>(r, "FloatDataAccessor");
    AddAccessor<StringDataAccessor>(r, "StringDataAccessor");
    AddAccessor<BoolDataAccessor>(r, "BoolDataAccessor");
    AddAccessor<Vector2DataAccessor>(r, "Vector2DataAccessor");
    AddAccessor<Vector3DataAccessor>(r, "Vector3DataAccessor");
    AddAccessor<QuaternionDataAccessor>(r, "QuaternionDataAccessor");
    AddAccessor<TransformDataAccessor>(r, "TransformDataAccessor");

    // Events.
    r.AddAsset<BaseScriptableEvent>("BaseScriptableEvent").Base<ReferenceBase>();
    // The cast picks the overload without parameters; the operation carries no payload.
    r.AddAsset<ScriptableEvent>("ScriptableEvent")
        .Base<BaseScriptableEvent>()
        .Operation("Invoke", static_cast<void (ScriptableEvent::*)()>(&ScriptableEvent::Invoke));
    // The cast names TypedScriptableEvent<int> as the owner because Invoke is a member of that
    // base, and const int& picks the overload that takes the payload. The float and bool events
    // follow the same pattern.
    r.AddAsset<IntScriptableEvent>("IntScriptableEvent")
        .Base<BaseScriptableEvent>()
        .Operation("Invoke", static_cast<void (TypedScriptableEvent<int>::*)(const int&)>(
                                 &IntScriptableEvent::Invoke));
    r.AddAsset<FloatScriptableEvent>("FloatScriptableEvent")
        .Base<BaseScriptableEvent>()
        .Operation("Invoke", static_cast<void (TypedScriptableEvent<float>::*)(const float&)>(
                                 &FloatScriptableEvent::Invoke));
    r.AddAsset<BoolScriptableEvent>("BoolScriptableEvent")
        .Base<BaseScriptableEvent>()
        .Operation("Invoke", static_cast<void (TypedScriptableEvent<bool>::*)(const bool&)>(
                                 &BoolScriptableEvent::Invoke));
    // The text, vector and quaternion events get no Invoke operation, so they can be referenced as
    // assets but are raised from code.
    r.AddAsset<StringScriptableEvent>("StringScriptableEvent").Base<BaseScriptableEvent>();
    r.AddAsset<Vector2ScriptableEvent>("Vector2ScriptableEvent").Base<BaseScriptableEvent>();
    r.AddAsset<Vector3ScriptableEvent>("Vector3ScriptableEvent").Base<BaseScriptableEvent>();
    r.AddAsset<QuaternionScriptableEvent>("QuaternionScriptableEvent").Base<BaseScriptableEvent>();

    // Listeners.
    r.AddComponent<ScriptableEventListener>("ScriptableEventListener")
        .Field("m_event", &ScriptableEventListener::m_event)
        .Field("OnInvoked", &ScriptableEventListener::OnInvoked);
    AddDataListener<IntScriptableDataListener>(r, "IntScriptableDataListener");
    AddDataListener<FloatScriptableDataListener>(r, "FloatScriptableDataListener");
    AddDataListener<StringScriptableDataListener>(r, "StringScriptableDataListener");
    // Extends the shared listener description through the returned builder, adding one field for
    // each of the two outcomes.
    AddDataListener<BoolScriptableDataListener>(r, "BoolScriptableDataListener")
        .Field("OnTrue", &BoolScriptableDataListener::OnTrue)
        .Field("OnFalse", &BoolScriptableDataListener::OnFalse);
    // Fields per component come on top of the shared OnChanged: two here, three for Vector3. The
    // quaternion listener has just the shared set.
    AddDataListener<Vector2ScriptableDataListener>(r, "Vector2ScriptableDataListener")
        .Field("OnXChanged", &Vector2ScriptableDataListener::OnXChanged)
        .Field("OnYChanged", &Vector2ScriptableDataListener::OnYChanged);
    AddDataListener<Vector3ScriptableDataListener>(r, "Vector3ScriptableDataListener")
        .Field("OnXChanged", &Vector3ScriptableDataListener::OnXChanged)
        .Field("OnYChanged", &Vector3ScriptableDataListener::OnYChanged)
        .Field("OnZChanged", &Vector3ScriptableDataListener::OnZChanged);
    AddDataListener<QuaternionScriptableDataListener>(r, "QuaternionScriptableDataListener");
    AddDataListener<TransformScriptableDataListener>(r, "TransformScriptableDataListener");
    // Does not go through AddDataListener: it has an m_event field in place of OnChanged, and
    // neither raiseOnSet nor a SetData operation is registered for it.
    r.AddComponent<RawScriptableDataListener>("RawScriptableDataListener")
        .Field("m_data", &RawScriptableDataListener::m_data)
        .Field("raiseWhenEnabled", &RawScriptableDataListener::raiseWhenEnabled)
        .Field("m_event", &RawScriptableDataListener::m_event);
    r.AddComponent<RawScriptableEventListener>("RawScriptableEventListener")
        .Field("m_event", &RawScriptableEventListener::m_event)
        .Field("OnInvoked", &RawScriptableEventListener::OnInvoked);

    // Text link.
    r.AddComponent<TextLinkBase>("TextLinkBase")
        .Field("format", &TextLinkBase::format)
        .Field("onDataChanged", &TextLinkBase::onDataChanged);
    // Registers only what TextDataLink adds; format and onDataChanged are described once, on the
    // TextLinkBase entry named as its base.
    r.AddComponent<TextDataLink>("TextDataLink")
        .Base<TextLinkBase>()
        .Field("data", &TextDataLink::data)
        .Operation("Set", &TextDataLink::Set);
}

}  // namespace game
