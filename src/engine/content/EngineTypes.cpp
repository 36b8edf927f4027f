// What content may name of the engine. Field names are the C++ member names (properties: the
// getter's name), so code and content read alike. Values kept behind setters are properties,
// which keeps the setters' clamping and lazy rebuilds. Operations are the calls designers wire;
// members with default arguments, overloads or arguments content can't give (double, Vector3)
// are wrapped in small functions of the target.
#include "engine/content/EngineTypes.h"

#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/content/AnimatorChecks.h"
#include "engine/content/ContentChecks.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/animation/SecondaryMotionBone.h"
#include "engine/content/TrackCodec.h"
#include "engine/core/ObjectPool.h"
#include "engine/input/JoystickBase.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Bounds.h"
#include "engine/physics/BallJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/LineDrawing.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OrbitalCameraRig.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/track/SplineFollower.h"
#include "engine/track/SplinePath.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextLabel.h"

namespace engine {

namespace {

// Fills the registry with the enums that fields below are declared with. The text on the left of
// each pair is what a document writes, the value on the right is what the member gets, so renaming
// a text here changes the format while renaming a C++ enumerator alone does not. The hand-written
// tables don't follow the C++ enums: a new enumerator can't be named by content until it gets its
// own pair here.
void RegisterEnums(TypeRegistry& r) {
    r.AddEnum<AnimationUpdateMode>(
        "AnimationUpdateMode",
        {{"Scaled", AnimationUpdateMode::Scaled}, {"Unscaled", AnimationUpdateMode::Unscaled}});
    r.AddEnum<AnimatorParameterType>("AnimatorParameterType",
                                     {{"Trigger", AnimatorParameterType::Trigger},
                                      {"Bool", AnimatorParameterType::Bool},
                                      {"Int", AnimatorParameterType::Int},
                                      {"Float", AnimatorParameterType::Float}});
    r.AddEnum<AnimatorConditionMode>("AnimatorConditionMode",
                                     {{"True", AnimatorConditionMode::True},
                                      {"False", AnimatorConditionMode::False},
                                      {"Greater", AnimatorConditionMode::Greater},
                                      {"Less", AnimatorConditionMode::Less},
                                      {"Equals", AnimatorConditionMode::Equals},
                                      {"NotEqual", AnimatorConditionMode::NotEqual}});
    r.AddEnum<PrimitiveType>("PrimitiveType", {{"Cube", PrimitiveType::Cube},
                                               {"Sphere", PrimitiveType::Sphere},
                                               {"Capsule", PrimitiveType::Capsule},
                                               {"Cylinder", PrimitiveType::Cylinder},
                                               {"Plane", PrimitiveType::Plane},
                                               {"Quad", PrimitiveType::Quad}});
    // A nested enum goes in under a registry name of its own, here ParticleSimulationSpace for
    // ParticleEffect::SimulationSpace. The short C++ names, such as Type or Shape, would say
    // little and could clash once they stand without their class.
    r.AddEnum<ParticleEffect::SimulationSpace>("ParticleSimulationSpace",
                                               {{"Local", ParticleEffect::SimulationSpace::Local},
                                                {"World", ParticleEffect::SimulationSpace::World}});
    r.AddEnum<ParticleEffect::Shape>("ParticleShape", {{"Sphere", ParticleEffect::Shape::Sphere},
                                                       {"Cone", ParticleEffect::Shape::Cone}});
    r.AddEnum<Canvas::ScaleMode>("CanvasScaleMode",
                                 {{"ConstantPixelSize", Canvas::ScaleMode::ConstantPixelSize},
                                  {"ScaleWithScreenSize", Canvas::ScaleMode::ScaleWithScreenSize}});
    r.AddEnum<Image::Type>("ImageType",
                           {{"Simple", Image::Type::Simple}, {"Filled", Image::Type::Filled}});
    r.AddEnum<Image::FillOrigin>("ImageFillOrigin", {{"Left", Image::FillOrigin::Left},
                                                     {"Right", Image::FillOrigin::Right}});
    using A = TextLabel::Alignment;
    r.AddEnum<A>("TextAlignment", {{"TopLeft", A::TopLeft},
                                   {"Top", A::Top},
                                   {"TopRight", A::TopRight},
                                   {"Left", A::Left},
                                   {"Center", A::Center},
                                   {"Right", A::Right},
                                   {"BottomLeft", A::BottomLeft},
                                   {"Bottom", A::Bottom},
                                   {"BottomRight", A::BottomRight}});
    r.AddEnum<SplinePath::Parameterization>(
        "SplineParameterization", {{"Centripetal", SplinePath::Parameterization::Centripetal},
                                   {"Uniform", SplinePath::Parameterization::Uniform}});
    r.AddEnum<JoystickKind>("JoystickKind",
                            {{"Fixed", JoystickKind::Fixed}, {"Floating", JoystickKind::Floating}});
    // Tween eases, for the ease fields of components (a button's press ease), by the names
    // Easing::ToString gives them.
    std::vector<std::pair<std::string, long long>> eases;
    // Builds the table by counting from 0 to kCount - 1 and casting each number to Ease, so it
    // relies on the eases being numbered without gaps from 0. The first pair, for example, is the
    // text of static_cast<Ease>(0) with the value 0. An ease numbered at or above kCount would be
    // left out, and changing a text in Easing::ToString changes what documents must write.
    for (int i = 0; i < Easing::kCount; ++i)
        eases.emplace_back(Easing::ToString(static_cast<Ease>(i)), i);
    // The list is made at run time from plain numbers, so no template argument says which enum it
    // belongs to; typeid(Ease) makes that link. The list is moved from and must not be used after
    // this call.
    r.AddEnum("Ease", typeid(Ease), std::move(eases));
}

// Records are values written in place inside a field, unlike the assets of RegisterAssets, which
// content refers to. They nest: a curve is a list of keys, and Keyframe goes in before the
// AnimationCurve that holds it. A member without a Field or Property line here can't be set by
// content through these records.
void RegisterRecords(TypeRegistry& r) {
    r.AddRecord<Keyframe>("Keyframe")
        .Field("time", &Keyframe::time)
        .Field("value", &Keyframe::value)
        .Field("inTangent", &Keyframe::inTangent)
        .Field("outTangent", &Keyframe::outTangent);
    // The keys are the whole of a curve as far as content goes; the tangents belong to each
    // Keyframe.
    r.AddRecord<AnimationCurve>("AnimationCurve").Field("keys", &AnimationCurve::keys);
    // A box is given by its two corners, not by a centre and a size: a unit cube around the origin
    // has min -0.5 and max 0.5 on each axis.
    r.AddRecord<Bounds>("Bounds").Field("min", &Bounds::min).Field("max", &Bounds::max);
    // A material value held by a field: its name, main colour and, when given, its emission.
    r.AddRecord<Material>("Material")
        .Field("name", &Material::name)
        .Property<Color>(
            "color", [](const Material& m) { return m.color(); },
            [](Material& m, Color c) { m.SetColor(c); })
        .Property<Color>(
            "emissionColor",
            [](const Material& m) {
                // The emission colour is looked up by key and may not be there, so HasProperty is
                // asked first and black stands in for a missing one. Reading the property
                // therefore gives a colour for a material without emission too, and doesn't add
                // one to it.
                return m.HasProperty(Material::EmissionColor) ? m.GetColor(Material::EmissionColor)
                                                              : Color::black();
            },
            [](Material& m, Color c) { m.SetColor(Material::EmissionColor, c); });
    r.AddRecord<AnimationEvent>("AnimationEvent")
        .Field("time", &AnimationEvent::time)
        .Field("name", &AnimationEvent::name)
        .Field("argument", &AnimationEvent::argument);
    // A clip held by value, as in ClipPlayer's clips. Its name is what CheckClipPlayer puts in its
    // messages, next to the clip's index in the path.
    r.AddRecord<AnimationClip>("AnimationClip")
        .Field("name", &AnimationClip::name)
        .Field("length", &AnimationClip::length)
        .Field("loop", &AnimationClip::loop)
        .Field("returnToRest", &AnimationClip::returnToRest)
        .Field("events", &AnimationClip::events)
        .Field("tracks", &AnimationClip::tracks);
    // There is a default for each of Bool, Int and Float, and they are separate fields whatever
    // the type says. A Trigger has no default of its own here.
    r.AddRecord<AnimatorParameter>("AnimatorParameter")
        .Field("name", &AnimatorParameter::name)
        .Field("type", &AnimatorParameter::type)
        .Field("defaultBool", &AnimatorParameter::defaultBool)
        .Field("defaultInt", &AnimatorParameter::defaultInt)
        .Field("defaultFloat", &AnimatorParameter::defaultFloat);
    // A state carries its motion itself, with the same length, loop, returnToRest, events and
    // tracks as an AnimationClip, and adds a speed. A member added to the motion of both has to be
    // registered in both places.
    r.AddRecord<AnimatorState>("AnimatorState")
        .Field("name", &AnimatorState::name)
        .Field("length", &AnimatorState::length)
        .Field("loop", &AnimatorState::loop)
        .Field("speed", &AnimatorState::speed)
        .Field("returnToRest", &AnimatorState::returnToRest)
        .Field("events", &AnimatorState::events)
        .Field("tracks", &AnimatorState::tracks);
    r.AddRecord<AnimatorCondition>("AnimatorCondition")
        .Field("parameter", &AnimatorCondition::parameter)
        .Field("mode", &AnimatorCondition::mode)
        .Field("threshold", &AnimatorCondition::threshold);
    // from and fromAnyState are registered as independent fields, as are hasExitTime and exitTime,
    // so registration itself doesn't tie one to the other. What has to hold between the states of
    // a controller is left to the check that RegisterEngineTypes hands to ContentChecks.
    r.AddRecord<AnimatorTransition>("AnimatorTransition")
        .Field("from", &AnimatorTransition::from)
        .Field("fromAnyState", &AnimatorTransition::fromAnyState)
        .Field("canTransitionToSelf", &AnimatorTransition::canTransitionToSelf)
        .Field("to", &AnimatorTransition::to)
        .Field("conditions", &AnimatorTransition::conditions)
        .Field("hasExitTime", &AnimatorTransition::hasExitTime)
        .Field("exitTime", &AnimatorTransition::exitTime)
        .Field("duration", &AnimatorTransition::duration);
    r.AddRecord<ParticleEffect::Burst>("ParticleBurst")
        .Field("time", &ParticleEffect::Burst::time)
        .Field("count", &ParticleEffect::Burst::count);
}

void RegisterAssets(TypeRegistry& r) {
    // This is the shared asset, not the Material record above: the record is a value inside one
    // field and has a name field, while the asset has a baseColor and a separate emission switch
    // beside its emissionColor. Field names don't carry over from one to the other (color there,
    // baseColor here).
    r.AddAsset<MaterialAsset>("MaterialAsset")
        .Field("baseColor", &MaterialAsset::baseColor)
        .Field("emission", &MaterialAsset::emission)
        .Field("emissionColor", &MaterialAsset::emissionColor);
    r.AddAsset<AnimatorController>("AnimatorController")
        .Field("parameters", &AnimatorController::parameters)
        .Field("states", &AnimatorController::states)
        .Field("defaultState", &AnimatorController::defaultState)
        .Field("transitions", &AnimatorController::transitions);
}

// A shadow of no size, or darker than black, draws nothing a designer meant.
void CheckBlobShadow(const ContentObject& /*object*/, const ContentFields& fields,
                     DecodeContext& ctx) {
    // Reports one broken rule at the field it concerns. The scope adds the field to the path while
    // the error is made and takes it off again when the lambda returns, so the next report starts
    // from the component. For radius, the path gains \".radius\" and the message reads \"radius
    // must be above 0\".
    auto report = [&](const char* field, const char* rule) {
        DecodeScope scope(ctx, std::string(".") + field, field);
        ctx.Error(std::string(field) + " " + rule);
    };
    float v = 0;
    // The rule is tested only after Decode has succeeded, so a value that couldn't be read isn't
    // judged as a number as well. Writing !(v > 0) instead of v <= 0 also turns away a NaN, for
    // which both comparisons are false. The checks below have the same form.
    if (fields.Decode("radius", v, ctx) && !(v > 0)) report("radius", "must be above 0");
    // Both ends are allowed: 0 and 1 pass, 1.2 and -0.1 are reported. v is shared by the fields,
    // which works because it is read only when Decode has just filled it.
    for (const char* field : {"softness", "opacity"})
        if (fields.Decode(field, v, ctx) && !(v >= 0 && v <= 1)) report(field, "must be 0 to 1");
    // Each axis must be above 0 by itself, so a stretch of (1, 0) is reported although one side is
    // fine. One error covers both axes.
    Vector2 stretch;
    if (fields.Decode("stretch", stretch, ctx) && !(stretch.x > 0 && stretch.y > 0))
        report("stretch", "must be above 0 both ways");
}

void RegisterRendering(TypeRegistry& r) {
    r.AddComponent<Camera>("Camera")
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("depth", &Camera::depth);
    // Has no fields of its own here, but the three drawing components below name it as their Base,
    // so it goes in before them.
    r.AddComponent<Renderer>("Renderer");
    // The materials go through SetSharedMaterials instead of straight into a member, so keep them
    // a Property. The shape fields are plain members that are written directly.
    r.AddComponent<MeshRenderer>("MeshRenderer")
        .Base<Renderer>()
        .Field("primitive", &MeshRenderer::primitive)
        .Field("mesh", &MeshRenderer::mesh)
        .Field("meshBounds", &MeshRenderer::meshBounds)
        .Property("sharedMaterials", &MeshRenderer::sharedMaterials,
                  &MeshRenderer::SetSharedMaterials);
    r.AddComponent<SpriteRenderer>("SpriteRenderer")
        .Base<Renderer>()
        .Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("size", &SpriteRenderer::size)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY)
        .Field("sortingOrder", &SpriteRenderer::sortingOrder);
    // The limits live in CheckBlobShadow, which works on the fields as content gives them, not on
    // a built component. Changing a field's name here means changing the text the check decodes it
    // by; the compiler won't connect the two.
    r.AddComponent<BlobShadow>("BlobShadow")
        .Base<Renderer>()
        .Field("radius", &BlobShadow::radius)
        .Field("softness", &BlobShadow::softness)
        .Field("opacity", &BlobShadow::opacity)
        .Field("groundOffset", &BlobShadow::groundOffset)
        .Field("stretch", &BlobShadow::stretch)
        .CheckOnObject(&CheckBlobShadow);
    using PE = ParticleEffect;
    // The + before a lambda turns it into a plain function pointer, the form Operation is given
    // here. Stop and StopAndClear are one C++ method offered as two operations: the first uses its
    // default arguments, the second passes true and StopEmittingAndClear. Emit needs no wrapper
    // and is bound as it is.
    r.AddComponent<PE>("ParticleEffect")
        .Field("duration", &PE::duration)
        .Field("loop", &PE::loop)
        .Field("playOnAwake", &PE::playOnAwake)
        .Field("startLifetime", &PE::startLifetime)
        .Field("startSpeed", &PE::startSpeed)
        .Field("startSize", &PE::startSize)
        .Field("startColor", &PE::startColor)
        .Field("gravityModifier", &PE::gravityModifier)
        .Field("simulationSpace", &PE::simulationSpace)
        .Field("emissionRate", &PE::emissionRate)
        .Field("bursts", &PE::bursts)
        .Field("maxParticles", &PE::maxParticles)
        .Field("shape", &PE::shape)
        .Field("shapeAngle", &PE::shapeAngle)
        .Field("shapeRadius", &PE::shapeRadius)
        .Field("onStopped", &PE::onStopped)
        // With the children's effects, as a designer's Play on an effect's root means.
        .Operation(
            "Play", +[](PE& p) { p.Play(); })
        .Operation(
            "Stop", +[](PE& p) { p.Stop(); })
        .Operation(
            "StopAndClear", +[](PE& p) { p.Stop(true, PE::StopBehavior::StopEmittingAndClear); })
        .Operation(
            "Clear", +[](PE& p) { p.Clear(); })
        .Operation("Emit", &PE::Emit);
}

// A joint moves the body on its own object; without one it would silently hold nothing.
void CheckBallJoint(const ContentObject& object, const ContentFields& /*fields*/,
                    DecodeContext& ctx) {
    // The body is looked for by its registered name, so this text must stay the same as the one in
    // RegisterPhysics. No field scope is opened, because the problem belongs to the component as a
    // whole and not to one of its fields.
    if (!object.HasComponent("", "PhysicsBody"))
        ctx.Error("a BallJoint needs a PhysicsBody on its object (the body it joins)");
}

void RegisterPhysics(TypeRegistry& r) {
    // The fields shared by the collider shapes are listed once here; the box and sphere name
    // Collider as their Base and add only their own measure, size or radius.
    r.AddComponent<Collider>("Collider")
        .Field("isTrigger", &Collider::isTrigger)
        .Field("center", &Collider::center)
        .Field("friction", &Collider::friction)
        .Field("bounciness", &Collider::bounciness);
    r.AddComponent<BoxCollider>("BoxCollider").Base<Collider>().Field("size", &BoxCollider::size);
    r.AddComponent<SphereCollider>("SphereCollider")
        .Base<Collider>()
        .Field("radius", &SphereCollider::radius);
    r.AddComponent<PhysicsBody>("PhysicsBody")
        .Field("velocity", &PhysicsBody::velocity)
        .Field("angularVelocity", &PhysicsBody::angularVelocity)
        .Field("mass", &PhysicsBody::mass)
        .Field("drag", &PhysicsBody::drag)
        .Field("angularDrag", &PhysicsBody::angularDrag)
        .Field("maxAngularVelocity", &PhysicsBody::maxAngularVelocity)
        .Field("useGravity", &PhysicsBody::useGravity)
        .Field("isKinematic", &PhysicsBody::isKinematic)
        .Field("detectCollisions", &PhysicsBody::detectCollisions);
    // The joined body is not a field: connectedBody is the other side, and the joint's own side is
    // the PhysicsBody beside it, which CheckBallJoint asks for.
    r.AddComponent<BallJoint>("BallJoint")
        .Field("connectedBody", &BallJoint::connectedBody)
        .Field("anchor", &BallJoint::anchor)
        .Field("connectedAnchor", &BallJoint::connectedAnchor)
        .Field("autoConfigureConnectedAnchor", &BallJoint::autoConfigureConnectedAnchor)
        .Field("axis", &BallJoint::axis)
        .Field("connectedAxis", &BallJoint::connectedAxis)
        .Field("useConeLimit", &BallJoint::useConeLimit)
        .Field("coneLimit", &BallJoint::coneLimit)
        .CheckOnObject(&CheckBallJoint);
}

// Tracks name objects below the player and components on them: the scene or template the player
// sits in must have those.
void CheckAnimator(const ContentObject& object, const ContentFields& fields, DecodeContext& ctx) {
    // Returns without a report when the field can't be decoded or no controller is set: there are
    // no tracks to look for then, and the code below reads through the reference.
    Ref<AnimatorController> controller;
    if (!fields.Decode("controller", controller, ctx) || !controller) return;
    for (const AnimatorState& state : controller->states)
        for (const AnimationTrack& track : state.tracks) {
            // The result is a description of the problem, with empty text for a track that finds
            // its target. Such tracks are skipped and the loop goes on after an error, so one pass
            // reports each track that doesn't fit. The test depends on the object as well as the
            // track: a controller used by two Animators can fit below one and not below the other.
            const std::string problem = TrackTargetProblem(track, object, ctx.registry());
            if (problem.empty()) continue;
            // The tracks belong to the controller, not to this Animator, so the path stops at the
            // controller field. The message has to name the controller, state and track instead.
            DecodeScope scope(ctx, ".controller", "controller");
            ctx.Error("controller '" + controller->name + "', state '" + state.name + "', track " +
                      track.Describe() + ": " + problem);
        }
}

// Does for the clips of a ClipPlayer what CheckAnimator does for a controller. Here the clips are
// values inside the component, so an error can point at the very track.
void CheckClipPlayer(const ContentObject& object, const ContentFields& fields, DecodeContext& ctx) {
    std::vector<AnimationClip> clips;
    // A clip list that can't be decoded ends the check here; an empty list passes, as the loops
    // then do nothing.
    if (!fields.Decode("clips", clips, ctx)) return;
    for (size_t c = 0; c < clips.size(); ++c)
        for (size_t t = 0; t < clips[c].tracks.size(); ++t) {
            const std::string problem =
                TrackTargetProblem(clips[c].tracks[t], object, ctx.registry());
            if (problem.empty()) continue;
            // Four nested scopes spell out the path from the outside in, so their order matters:
            // track 0 of clip 1 is placed under clips, 1, tracks, 0, counted from 0. They must be
            // named locals; an unnamed one would end at its own semicolon, before the error is
            // made. They close in reverse order at the end of each round.
            DecodeScope clipsScope(ctx, ".clips", "clips");
            DecodeScope clipScope(ctx, codec::IndexLabel(c), std::to_string(c));
            DecodeScope tracksScope(ctx, ".tracks", "tracks");
            DecodeScope trackScope(ctx, codec::IndexLabel(t), std::to_string(t));
            ctx.Error("clip '" + clips[c].name + "': " + problem);
        }
}

void RegisterAnimation(TypeRegistry& r) {
    using SetByName = void (Animator::*)(std::string_view);
    // SetTrigger and ResetTrigger are overloaded, and the address of an overloaded method is
    // ambiguous until a type picks one. The casts to SetByName pick the versions taking a name,
    // which content can write as text.
    r.AddComponent<Animator>("Animator")
        .Field("controller", &Animator::controller)
        .Field("speed", &Animator::speed)
        .Field("updateMode", &Animator::updateMode)
        .Field("onEvent", &Animator::onEvent)
        .Operation("SetTrigger", static_cast<SetByName>(&Animator::SetTrigger))
        .Operation("ResetTrigger", static_cast<SetByName>(&Animator::ResetTrigger))
        .Operation("Rebind", &Animator::Rebind)
        .CheckOnObject(&CheckAnimator);
    // The two overloads of Play become two operations, since a document picks an operation by
    // name: Play takes the name of a clip, PlayDefault takes nothing. Both return a float, which
    // has to stand in the casts for them to match.
    r.AddComponent<ClipPlayer>("ClipPlayer")
        .Field("clips", &ClipPlayer::clips)
        .Field("defaultClip", &ClipPlayer::defaultClip)
        .Field("playOnEnable", &ClipPlayer::playOnEnable)
        .Field("updateMode", &ClipPlayer::updateMode)
        .Field("onEvent", &ClipPlayer::onEvent)
        .Operation("Play", static_cast<float (ClipPlayer::*)(std::string_view)>(&ClipPlayer::Play))
        .Operation("PlayDefault", static_cast<float (ClipPlayer::*)()>(&ClipPlayer::Play))
        .Operation("Stop", &ClipPlayer::Stop)
        .Operation("Rebind", &ClipPlayer::Rebind)
        .CheckOnObject(&CheckClipPlayer);
}

void RegisterUI(TypeRegistry& r) {
    r.AddComponent<Canvas>("Canvas")
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("scaleMode", &Canvas::scaleMode)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("constantScaleFactor", &Canvas::constantScaleFactor);
    // Animatable applies to the property just before it, so its place in the chain matters. Here
    // it marks anchoredPosition and sizeDelta, while the anchors and the pivot are not marked. A
    // property inserted between one of these and its Animatable would take the mark over.
    r.AddComponent<RectTransform>("RectTransform")
        .Property("anchorMin", &RectTransform::anchorMin, &RectTransform::SetAnchorMin)
        .Property("anchorMax", &RectTransform::anchorMax, &RectTransform::SetAnchorMax)
        .Property("anchoredPosition", &RectTransform::anchoredPosition,
                  &RectTransform::SetAnchoredPosition)
        .Animatable()
        .Property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::SetSizeDelta)
        .Animatable()
        .Property("pivot", &RectTransform::pivot, &RectTransform::SetPivot);
    // SetAlpha serves twice, as the setter behind the alpha property and as an operation to wire,
    // so both ways of changing alpha run the same code.
    r.AddComponent<CanvasGroup>("CanvasGroup")
        .Property("alpha", &CanvasGroup::alpha, &CanvasGroup::SetAlpha)
        .Animatable()
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("interactable", &CanvasGroup::interactable)
        .Operation("SetAlpha", &CanvasGroup::SetAlpha);
    // Holds what Image and TextLabel share through Base. Alpha can be set by an operation but is
    // not a property of its own; as a property it is part of color, which is the one marked
    // Animatable.
    r.AddComponent<Graphic>("Graphic")
        .Property("color", &Graphic::color, &Graphic::SetColor)
        .Animatable()
        .Property("raycastTarget", &Graphic::raycastTarget, &Graphic::SetRaycastTarget)
        .Operation("SetAlpha", &Graphic::SetAlpha)
        .Operation("SetRaycastTarget", &Graphic::SetRaycastTarget);
    // type and fillOrigin are written directly, while sprite and fillAmount go through setters,
    // from a document and from an operation alike.
    r.AddComponent<Image>("Image")
        .Base<Graphic>()
        .Property("sprite", &Image::sprite, &Image::SetSprite)
        .Field("type", &Image::type)
        .Field("fillOrigin", &Image::fillOrigin)
        .Property("fillAmount", &Image::fillAmount, &Image::SetFillAmount)
        .Animatable()
        .Operation("SetSprite", &Image::SetSprite)
        .Operation("SetFillAmount", &Image::SetFillAmount);
    r.AddComponent<TextLabel>("TextLabel")
        .Base<Graphic>()
        .Property("text", &TextLabel::text, &TextLabel::SetText)
        .Property("fontSize", &TextLabel::fontSize, &TextLabel::SetFontSize)
        .Property("alignment", &TextLabel::alignment, &TextLabel::SetAlignment)
        .Operation("SetText", &TextLabel::SetText)
        .Operation("SetFontSize", &TextLabel::SetFontSize);
    r.AddComponent<RectMask>("RectMask");
    r.AddComponent<SafeArea>("SafeArea")
        .CheckOnObject(+[](const ContentObject& o, const ContentFields&, DecodeContext& ctx) {
            // Looks for the component by the name RectTransform is registered under above, so the
            // two texts must change together.
            if (!o.HasComponent("", "RectTransform"))
                ctx.Error("a SafeArea needs a RectTransform on its object (the rectangle it fits)");
        });
    r.AddComponent<ScrollView>("ScrollView")
        .Field("content", &ScrollView::content)
        .Field("horizontal", &ScrollView::horizontal)
        .Field("vertical", &ScrollView::vertical)
        .Field("inertia", &ScrollView::inertia)
        .Field("decelerationRate", &ScrollView::decelerationRate)
        .Operation("StopMovement", &ScrollView::StopMovement);
    r.AddComponent<JoystickBase>("JoystickBase")
        .Field("kind", &JoystickBase::kind)
        .Field("fixedCentre", &JoystickBase::fixedCentre)
        .Field("handleRange", &JoystickBase::handleRange)
        .Field("deadZone", &JoystickBase::deadZone)
        .Operation("ResetInput", &JoystickBase::ResetInput);
}

void RegisterTrackAndExtras(TypeRegistry& r) {
    // points goes through SetPoints, but parameterization and samplesPerSegment are plain members,
    // and writing them runs no code of the path. Rebuild is there as an operation of its own.
    r.AddComponent<SplinePath>("SplinePath")
        .Field("parameterization", &SplinePath::parameterization)
        .Field("samplesPerSegment", &SplinePath::samplesPerSegment)
        .Property("points", &SplinePath::points, &SplinePath::SetPoints)
        .Operation("Rebuild", &SplinePath::Rebuild);
    // path() and SetPath don't deal in Ref, so the lambdas wrap and unwrap it; an empty reference
    // reaches SetPath as a null pointer. The value type is spelled out because it can't be deduced
    // from lambdas. followSpeed has no setter, so its operation assigns the member.
    r.AddComponent<SplineFollower>("SplineFollower")
        .Property<Ref<SplinePath>>(
            "path", [](const SplineFollower& f) { return Ref<SplinePath>(f.path()); },
            [](SplineFollower& f, Ref<SplinePath> p) { f.SetPath(p.get()); })
        .Property("percent", &SplineFollower::percent, &SplineFollower::SetPercent)
        .Field("followSpeed", &SplineFollower::followSpeed)
        .Field("motionOffset", &SplineFollower::motionOffset)
        .Field("onEndReached", &SplineFollower::onEndReached)
        .Operation(
            "SetPercent", +[](SplineFollower& f, float p) { f.SetPercent(p); })
        .Operation(
            "SetFollowSpeed", +[](SplineFollower& f, float speed) { f.followSpeed = speed; });
    // Required applies to the field just before it, so prefab must be given and capacity may be
    // left out. Spawn reads the pool's position and rotation at the moment of the call, so a pool
    // that moves spawns where it is then, and the new instance isn't handed back to the caller.
    r.AddComponent<ObjectPool>("ObjectPool")
        .Field("prefab", &ObjectPool::prefab)
        .Required()
        .Field("capacity", &ObjectPool::capacity)
        // An instance at the pool's own place, as an effect spawned where something happened.
        .Operation(
            "Spawn",
            +[](ObjectPool& p) { p.Spawn(p.transform().position(), p.transform().rotation()); });
    r.AddComponent<SecondaryMotionBone>("SecondaryMotionBone")
        .Field("stiffness", &SecondaryMotionBone::stiffness)
        .Field("damping", &SecondaryMotionBone::damping)
        .Field("rotationFollow", &SecondaryMotionBone::rotationFollow)
        .Field("maxOffset", &SecondaryMotionBone::maxOffset)
        .Operation("ResetToRest", &SecondaryMotionBone::ResetToRest);
    // radius and height are plain fields, while the horizontal axis goes through its setter both
    // as a property and as an operation.
    r.AddComponent<OrbitalCameraRig>("OrbitalCameraRig")
        .Field("target", &OrbitalCameraRig::target)
        .Field("radius", &OrbitalCameraRig::radius)
        .Field("height", &OrbitalCameraRig::height)
        .Property("horizontalAxis", &OrbitalCameraRig::horizontalAxis,
                  &OrbitalCameraRig::SetHorizontalAxis)
        .Operation("SetHorizontalAxis", &OrbitalCameraRig::SetHorizontalAxis);
    r.AddRecord<ColorGradient>("ColorGradient")
        .Field("startColor", &ColorGradient::startColor)
        .Field("endColor", &ColorGradient::endColor);
    // This registration doubles as the mark that a registry is already filled, which
    // RegisterEngineTypes looks for. Add new types above it, and don't remove it without giving
    // that test another type to look for.
    r.AddComponent<LineDrawing>("LineDrawing")
        .Field("useWorldSpace", &LineDrawing::useWorldSpace)
        .Field("startColor", &LineDrawing::startColor)
        .Field("endColor", &LineDrawing::endColor)
        .Field("startWidth", &LineDrawing::startWidth)
        .Field("endWidth", &LineDrawing::endWidth)
        .Field("trail", &LineDrawing::trail)
        .Field("emitting", &LineDrawing::emitting)
        .Field("minVertexDistance", &LineDrawing::minVertexDistance)
        .Field("time", &LineDrawing::time)
        .Property("points", &LineDrawing::points, &LineDrawing::SetPoints)
        .Operation("Clear", &LineDrawing::Clear)
        .Operation(
            "SetEmitting", +[](LineDrawing& l, bool on) { l.emitting = on; });
}

}  // namespace

// Fills one registry with the engine's types. A repeated call with the same registry stops at the
// test for LineDrawing and adds no type a second time, so callers needn't keep track of whether it
// was done.
void RegisterEngineTypes(TypeRegistry& registry) {
    // Stands before the early return, so it runs on each call, even for a registry that is already
    // filled. The check isn't tied to the registry, which isn't passed along.
    ContentChecks::Register("animator controllers name their own states", &CheckAnimatorStates);
    // LineDrawing goes last: finding it means everything is in place.
    if (registry.Find<LineDrawing>()) return;
    // Game code adding operations to the scene object does so after this call.
    registry.AddSceneObject("SceneObject").Operation("SetActive", &SceneObject::SetActive);
    // The groups go from the inside out: enums and records first, then the assets and components
    // whose fields hold them. AnimatorConditionMode, for example, goes in before
    // AnimatorCondition, and that before the AnimatorController. Put a new value type in ahead of
    // its first user.
    RegisterEnums(registry);
    RegisterRecords(registry);
    RegisterAssets(registry);
    RegisterRendering(registry);
    RegisterPhysics(registry);
    RegisterAnimation(registry);
    RegisterUI(registry);
    // Has to stay the last group, because it ends with LineDrawing. With another group after it,
    // finding LineDrawing would no longer show that the registry is complete.
    RegisterTrackAndExtras(registry);
}

}  // namespace engine
