// Field and operation names are the C++ member names, so content reads like the code.
#include "game/run/RunTypes.h"

#include <limits>
#include <string>

#include "game/framework/IntScriptableData.h"
#include "game/framework/ScriptableDataListener.h"
#include "game/run/CalendarTextVisual.h"
#include "game/run/CharacterAnimations.h"
#include "game/run/DataCollectible.h"
#include "game/run/DogBoneHanded.h"
#include "game/run/DogCoat.h"
#include "game/run/DogRunningObject.h"
#include "game/run/DogVisualSystem.h"
#include "game/run/EvolutionUnitManager.h"
#include "game/run/EvolutionUnitTag.h"
#include "game/run/Gate.h"
#include "game/run/GateArea.h"
#include "game/run/GateBounce.h"
#include "game/run/GateStatic.h"
#include "game/run/GroundChecker.h"
#include "game/run/ObjectData.h"
#include "game/run/ObjectDataBank.h"
#include "game/run/Obstacle.h"
#include "game/run/ObstacleArea.h"
#include "game/run/Player.h"
#include "game/run/PlayerController.h"
#include "game/run/Ragdoll.h"
#include "game/run/RunFailure.h"
#include "game/run/TransformVelocity.h"

namespace game {

namespace {

// A malus is taken away: one below 0 would give value back, and the smallest int has no
// negation at all.
void CheckObstacle(const engine::ContentObject& /*object*/, const engine::ContentFields& fields,
                   engine::DecodeContext& ctx) {
    int malus = 0;
    // Returns when Decode gives no number as well as when the malus is acceptable: 0 and 5 pass,
    // -3 goes on to an error.
    if (!fields.Decode("unitMalus", malus, ctx) || malus >= 0) return;
    // A named local, so the scope lasts through both Error calls below; an unnamed temporary would
    // already end on this line.
    engine::DecodeScope scope(ctx, ".unitMalus", "unitMalus");
    // With a 32-bit int this is -2147483648, whose positive counterpart is one past the largest
    // int. It gets its own message; -1 gets the other one.
    if (malus == std::numeric_limits<int>::min())
        ctx.Error("unitMalus " + std::to_string(malus) +
                  " can't be taken away (it has no negation); a malus is 0 or more");
    else
        ctx.Error("unitMalus is taken away, so it is 0 or more; got " + std::to_string(malus));
}

// The quoted names are what content writes, and the pointer beside each says which member it
// reaches. The compiler doesn't compare the two: after renaming a member the old string still
// builds, and changing a string changes what existing content must say.
void RegisterValueAndGates(engine::TypeRegistry& r) {
    using M = EvolutionUnitManager;
    // UNIT1 is the one unit type registered; a further enumerator needs its own pair in this list
    // before content can name it.
    r.AddEnum<M::evolutionUnitType>("evolutionUnitType", {{"UNIT1", M::evolutionUnitType::UNIT1}});
    // Pairs tie a text to an enumerator, not to its number, so reordering the C++ enum doesn't
    // change what content written with these names means.
    r.AddEnum<M::evolutionUnitAction>("evolutionUnitAction",
                                      {{"ADD", M::evolutionUnitAction::ADD},
                                       {"REMOVE", M::evolutionUnitAction::REMOVE},
                                       {"MULTIPLY", M::evolutionUnitAction::MULTIPLY},
                                       {"DIVIDE", M::evolutionUnitAction::DIVIDE}});
    r.AddEnum<Gate::gateSide>("gateSide",
                              {{"LEFT", Gate::gateSide::LEFT}, {"RIGHT", Gate::gateSide::RIGHT}});
    // RunFailure treats a value of 0 and a value below 0 alike, so letting the value go negative
    // with canBeNegative doesn't keep a run alive.
    r.AddComponent<M>("EvolutionUnitManager")
        .Field("playerEvolutionUnitData", &M::playerEvolutionUnitData)
        .Field("canBeNegative", &M::canBeNegative);

    using P = Gate::GateParameters;
    // Registered as a record, a plain group of values that sits inside other types' fields, not as
    // a component of its own. The leading underscores belong to the registered names, and useRange
    // has none, so content has to spell them exactly this way.
    r.AddRecord<P>("GateParameters")
        .Field("_gateUnitType", &P::_gateUnitType)
        .Field("_gateAction", &P::_gateAction)
        .Field("_evolutionUnitValue", &P::_evolutionUnitValue)
        .Field("useRange", &P::useRange)
        .Field("_evolutionUnitRangeValue", &P::_evolutionUnitRangeValue);
    // Field takes a data member and Operation a member function, so a new setting and a new
    // callable action are added in different ways. No field here is marked Required, unlike the
    // gate references of the three components below.
    r.AddComponent<Gate>("Gate")
        .Field("onTriggered", &Gate::onTriggered)
        .Field("_gateParameters", &Gate::_gateParameters)
        .Field("positiveColor", &Gate::positiveColor)
        .Field("negativeColor", &Gate::negativeColor)
        .Field("offColor", &Gate::offColor)
        .Field("squareRenderer", &Gate::squareRenderer)
        .Field("topText", &Gate::topText)
        .Field("bottomText", &Gate::bottomText)
        .Field("isGateActive", &Gate::isGateActive)
        .Operation("UpdateVisual", &Gate::UpdateVisual)
        .Operation("TemporaryDisable", &Gate::TemporaryDisable)
        .Operation("SetTopText", &Gate::SetTopText)
        .Operation("SetBottomText", &Gate::SetBottomText);
    // Required() qualifies the field just before it, so it has to stay directly behind that field
    // when the chain is reordered. Here it marks the two gates and leaves both sets of parameters
    // optional.
    r.AddComponent<GateArea>("GateArea")
        .Field("leftGate", &GateArea::leftGate)
        .Required()
        .Field("rightGate", &GateArea::rightGate)
        .Required()
        .Field("leftGateParameters", &GateArea::leftGateParameters)
        .Field("rightGateParameters", &GateArea::rightGateParameters);
    // The fixed side and the random choice are two independent fields, so content can write both;
    // the registration itself gives neither of them precedence.
    r.AddComponent<GateStatic>("GateStatic")
        .Field("myGateSide", &GateStatic::myGateSide)
        .Field("isRandomSide", &GateStatic::isRandomSide)
        .Field("gate", &GateStatic::gate)
        .Required()
        .Field("gateParameters", &GateStatic::gateParameters);
    // The same gate and parameter pair as GateStatic, without the side fields.
    r.AddComponent<GateBounce>("GateBounce")
        .Field("gate", &GateBounce::gate)
        .Required()
        .Field("gateParameters", &GateBounce::gateParameters);
}

void RegisterObstaclesAndPickups(engine::TypeRegistry& r) {
    // CheckObstacle is attached to the object and looks up unitMalus by name itself, so that
    // string stands both there and here. Change the two together: a check that reads an outdated
    // name no longer sees the authored malus.
    r.AddComponent<Obstacle>("Obstacle")
        .Field("onHit", &Obstacle::onHit)
        .Field("myAnimator", &Obstacle::myAnimator)
        .Required()
        .Field("unitMalus", &Obstacle::unitMalus)
        .Field("negativeColor", &Obstacle::negativeColor)
        .Field("isObstacleActive", &Obstacle::isObstacleActive)
        .CheckOnObject(&CheckObstacle);
    // Just the transform to place is required. Side, random side and centring are separate fields,
    // and no check is attached here to relate them to one another.
    r.AddComponent<ObstacleArea>("ObstacleArea")
        .Field("obstacleTransform", &ObstacleArea::obstacleTransform)
        .Required()
        .Field("myObstacleSide", &ObstacleArea::myObstacleSide)
        .Field("isRandomSide", &ObstacleArea::isRandomSide)
        .Field("isCentered", &ObstacleArea::isCentered);
    using C = DataCollectible::CollectibleType;
    // The same enum travels in RunEvents::PickupTaken, so a type added for content also reaches
    // the listeners of that event.
    r.AddEnum<C>("CollectibleType", {{"DATA", C::DATA}, {"VIRUS", C::VIRUS}});
    r.AddComponent<DataCollectible>("DataCollectible")
        .Field("myType", &DataCollectible::myType)
        .Field("hitColor", &DataCollectible::hitColor)
        .Field("onTriggered", &DataCollectible::onTriggered);
}

void RegisterStagesAndTag(engine::TypeRegistry& r) {
    using T = ObjectData::objectEnumType;
    // The stages are listed by hand, DOG1 to DOG7. An eighth would need its enumerator and a pair
    // here before an asset could name it.
    r.AddEnum<T>("objectEnumType", {{"DOG1", T::DOG1},
                                    {"DOG2", T::DOG2},
                                    {"DOG3", T::DOG3},
                                    {"DOG4", T::DOG4},
                                    {"DOG5", T::DOG5},
                                    {"DOG6", T::DOG6},
                                    {"DOG7", T::DOG7}});
    // Added as an asset, not as a component, so a stage is data that stands apart from the objects
    // in a scene. The model template is the one field it must have.
    r.AddAsset<ObjectData>("ObjectData")
        .Field("unitDisplay", &ObjectData::unitDisplay)
        .Field("modelTemplate", &ObjectData::modelTemplate)
        .Required()
        .Field("myObjectType", &ObjectData::myObjectType);
    // lowestValueObjectData is a field of its own and isn't derived from the list here, so whoever
    // edits the list should look at this entry too.
    r.AddAsset<ObjectDataBank>("ObjectDataBank")
        .Field("objectDatasList", &ObjectDataBank::objectDatasList)
        .Field("lowestValueObjectData", &ObjectDataBank::lowestValueObjectData);
    // Player and EvolutionUnitManager both register a playerEvolutionUnitData. They are two
    // separate fields that content wires one by one, and nothing in these registrations ties them
    // to the same data.
    r.AddComponent<Player>("Player")
        .Field("playerSpeed", &Player::playerSpeed)
        .Field("playerController", &Player::playerController)
        .Field("plainFollower", &Player::plainFollower)
        .Field("controllerFollower", &Player::controllerFollower)
        .Field("startingUnit_UpgradeData", &Player::startingUnit_UpgradeData)
        .Field("playerSpeedMax", &Player::playerSpeedMax)
        .Field("onEvolve", &Player::onEvolve)
        .Field("visual_parentGO", &Player::visual_parentGO)
        .Field("playerEvolutionUnitData", &Player::playerEvolutionUnitData)
        .Field("objectDataBankRef", &Player::objectDataBankRef)
        .Operation("SetObject", &Player::SetObject)
        .Operation("StartRace", &Player::StartRace)
        .Operation("EndRace", &Player::EndRace)
        .Operation("Move", &Player::Move);
    // MyDogVisualSystem starts with a capital, unlike the other fields here, because the
    // registered name follows the C++ member exactly.
    r.AddComponent<DogRunningObject>("DogRunningObject")
        .Field("dogPivot", &DogRunningObject::dogPivot)
        .Field("handRight", &DogRunningObject::handRight)
        .Field("handLeft", &DogRunningObject::handLeft)
        .Field("dogAnimator", &DogRunningObject::dogAnimator)
        .Field("MyDogVisualSystem", &DogRunningObject::MyDogVisualSystem)
        .Operation("SetAnimatorState", &DogRunningObject::SetAnimatorState)
        .Operation("SetEndingAnimation", &DogRunningObject::SetEndingAnimation)
        .Operation("SetEndingAnimation2", &DogRunningObject::SetEndingAnimation2);
    r.AddComponent<DogVisualSystem>("DogVisualSystem")
        .Field("myDogBoneHandedList", &DogVisualSystem::myDogBoneHandedList)
        .Operation("SetBoneState", &DogVisualSystem::SetBoneState);
    // Has no fields or operations to offer, but still needs its entry so that content can build
    // one by name.
    r.AddComponent<DogBoneHanded>("DogBoneHanded");
    // Coat, ears, muzzle and patch each have a matching field ending in Parts, so a new area of
    // the coat needs both entries. The two ear pairs are required whatever floppyEars says, as the
    // marking doesn't depend on another field's value.
    r.AddComponent<DogCoat>("DogCoat")
        .Field("coat", &DogCoat::coat)
        .Field("ears", &DogCoat::ears)
        .Field("muzzle", &DogCoat::muzzle)
        .Field("patch", &DogCoat::patch)
        .Field("floppyEars", &DogCoat::floppyEars)
        .Field("coatParts", &DogCoat::coatParts)
        .Field("earParts", &DogCoat::earParts)
        .Field("muzzleParts", &DogCoat::muzzleParts)
        .Field("patchParts", &DogCoat::patchParts)
        .Field("pointyEarPair", &DogCoat::pointyEarPair)
        .Required()
        .Field("floppyEarPair", &DogCoat::floppyEarPair)
        .Required()
        .Operation("Apply", &DogCoat::Apply);
    // These colour fields belong to the tag. Gate registers its own positiveColor and
    // negativeColor, so a change of palette has to be made in both places.
    r.AddComponent<EvolutionUnitTag>("EvolutionUnitTag")
        .Field("neutralColor", &EvolutionUnitTag::neutralColor)
        .Field("positiveColor", &EvolutionUnitTag::positiveColor)
        .Field("negativeColor", &EvolutionUnitTag::negativeColor)
        .Field("priceText", &EvolutionUnitTag::priceText)
        .Field("meshRenderer", &EvolutionUnitTag::meshRenderer)
        .Field("dogClearance", &EvolutionUnitTag::dogClearance)
        .Operation("PriceChangeAnimation", &EvolutionUnitTag::PriceChangeAnimation)
        .Operation("SetText", &EvolutionUnitTag::SetText)
        .Operation("SetNormalMaterial", &EvolutionUnitTag::SetNormalMaterial);
    // The positive and negative reactions are two operation names, so a wired action picks one by
    // naming it.
    r.AddComponent<CalendarTextVisual>("CalendarTextVisual")
        .Field("myAnimator", &CalendarTextVisual::myAnimator)
        .Operation("TogglePositive", &CalendarTextVisual::TogglePositive)
        .Operation("ToggleNegative", &CalendarTextVisual::ToggleNegative);
}

// A character's animator driven by its speed, its velocity measured from its moves, and its
// ground probe.
void RegisterCharacter(engine::TypeRegistry& r) {
    // Unlike the other enums in this file, VelocityMode is declared outside any class. Its three
    // modes have counterparts among the CharacterAnimations fields below: transformVelocity, body
    // and customLocalVelocity.
    r.AddEnum<VelocityMode>("VelocityMode", {{"Transform", VelocityMode::Transform},
                                             {"PhysicsBody", VelocityMode::PhysicsBody},
                                             {"Custom", VelocityMode::Custom}});
    // Its members stay unregistered because they are measured, not authored: the first
    // OnLateUpdate would overwrite a velocity set by content with zero.
    r.AddComponent<TransformVelocity>("TransformVelocity");
    using C = CharacterAnimations;
    // Maximum speed, damping and animator parameter come in a forward and a side version, so the
    // two directions are tuned apart.
    r.AddComponent<C>("CharacterAnimations")
        .Field("velocityMode", &C::velocityMode)
        .Field("transformVelocity", &C::transformVelocity)
        .Field("body", &C::body)
        .Field("customLocalVelocity", &C::customLocalVelocity)
        .Field("animator", &C::animator)
        .Field("maxForwardSpeed", &C::maxForwardSpeed)
        .Field("maxSideSpeed", &C::maxSideSpeed)
        .Field("forwardSpeedDamping", &C::forwardSpeedDamping)
        .Field("sideSpeedDamping", &C::sideSpeedDamping)
        .Field("forwardSpeedParameter", &C::forwardSpeedParameter)
        .Field("sideSpeedParameter", &C::sideSpeedParameter)
        .Operation("Attack", &C::Attack)
        .Operation("SetWin", &C::SetWin)
        .Operation("SetDead", &C::SetDead)
        .Operation("SetDancing", &C::SetDancing)
        .Operation("SetGrounded", &C::SetGrounded)
        .Operation("SetAnimator", &C::SetAnimator);
    // Registers settings for the ground probe and no operation, so this entry gives wired actions
    // nothing to call.
    r.AddComponent<GroundChecker>("GroundChecker")
        .Field("groundCheckPoint", &GroundChecker::groundCheckPoint)
        .Field("groundTag", &GroundChecker::groundTag)
        .Field("groundCheckMask", &GroundChecker::groundCheckMask)
        .Field("groundCheckFootHeight", &GroundChecker::groundCheckFootHeight)
        .Field("groundCheckDistance", &GroundChecker::groundCheckDistance);
}

void RegisterRagdollAndFailure(engine::TypeRegistry& r) {
    // One entry keeps a body together with its collider, which two parallel lists would manage
    // only while their order matched.
    r.AddRecord<RagdollPart>("RagdollPart")
        .Field("body", &RagdollPart::body)
        .Field("collider", &RagdollPart::collider);
    r.AddComponent<Ragdoll>("Ragdoll")
        .Field("animator", &Ragdoll::animator)
        .Field("layer", &Ragdoll::layer)
        .Field("parts", &Ragdoll::parts)
        .Operation("Enable", &Ragdoll::Enable)
        .Operation("Disable", &Ragdoll::Disable)
        .Operation("SetIsEnabled", &Ragdoll::SetIsEnabled)
        .Operation("FindBodies", &Ragdoll::FindBodies);
    // The follower isn't Required because OnObstacleHit copes with an empty one and reports 0
    // percent. No obstacle is wired here either: hits arrive through RunEvents::obstacleHit, and
    // the subscription is private state that OnEnable sets up.
    r.AddComponent<RunFailure>("RunFailure").Field("follower", &RunFailure::follower);
}

}  // namespace

// The helpers above are in an unnamed namespace, so this function is the way in from other files.
// A new helper has to be called here as well, or the types it adds never reach the registry.
void RegisterRunTypes(engine::TypeRegistry& registry) {
    RegisterValueAndGates(registry);
    RegisterObstaclesAndPickups(registry);
    RegisterStagesAndTag(registry);
    RegisterCharacter(registry);
    RegisterRagdollAndFailure(registry);
}

}  // namespace game
