// Field and operation names are the C++ member names, so content reads like the code.
#include "game/presentation/FeedbackTypes.h"

#include "game/presentation/DamageFBSetter.h"
#include "game/presentation/DamageFeedback.h"
#include "game/presentation/GateTextFeedback.h"
#include "game/presentation/HapticHandler.h"
#include "game/presentation/HitFXCanvas.h"
#include "game/presentation/LifeFeedbackController.h"
#include "game/presentation/ObjectPoolRef.h"
#include "game/presentation/ObjectPoolRefSetter.h"
#include "game/presentation/ObstacleHitFeedback.h"
#include "game/presentation/ParticleSpawner.h"
#include "game/presentation/TextFeedbackPool.h"

namespace game {

namespace {

// Each operation pairs the name used in content with a member function, so renaming a method in
// C++ leaves content working only while the string here stays the same.
void RegisterHaptics(engine::TypeRegistry& r) {
    using H = HapticHandler;
    r.AddComponent<H>("HapticHandler")
        .Operation("Light", &H::Light)
        .Operation("Medium", &H::Medium)
        .Operation("Heavy", &H::Heavy)
        .Operation("Success", &H::Success);
}

// A flash is set up with its image and the group it fades; a bare canvas (no image, no group)
// is a silent stand-in.
void CheckHitFlash(const engine::ContentObject& object, const engine::ContentFields& fields,
                   engine::DecodeContext& ctx) {
    // The decoded reference is a local that nothing reads afterwards; only the result of Decode
    // matters, as the sign that the field is there.
    engine::Ref<engine::Image> image;
    const bool hasImage = fields.Decode("blurIMG", image, ctx);
    const bool hasGroup = object.HasComponent("", "CanvasGroup");
    if (hasImage && !hasGroup)
        ctx.Error("a HitFXCanvas fades the CanvasGroup on its object, and there is none");
    if (hasGroup && !hasImage) ctx.Error("a HitFXCanvas with a CanvasGroup needs its blurIMG");
}

// blurIMG is not marked Required, since that would also reject the bare canvas; the check on the
// whole object decides instead. The curve may be left out because the class gives it a default.
void RegisterFlash(engine::TypeRegistry& r) {
    using F = HitFXCanvas;
    r.AddComponent<F>("HitFXCanvas")
        .Field("curve", &F::curve)
        .Field("blurIMG", &F::blurIMG)
        .CheckOnObject(&CheckHitFlash);
}

// The ClipPlayer is a neighbour on the same object and not a field of the component, so Required
// can't cover it and the object's own components are looked up.
void CheckTextFeedback(const engine::ContentObject& object, const engine::ContentFields&,
                       engine::DecodeContext& ctx) {
    if (!object.HasComponent("", "ClipPlayer"))
        ctx.Error(
            "a TextFeedback plays the default clip of the ClipPlayer on its object, and "
            "there is none");
}

void CheckTextPool(const engine::ContentObject&, const engine::ContentFields& fields,
                   engine::DecodeContext& ctx) {
    // The 50 is only a place to decode into: the range is tested when Decode succeeds, so a pool
    // that leaves the field out is not judged by this number.
    int poolSize = 50;
    if (fields.Decode("poolSize", poolSize, ctx) && poolSize < 1) {
        // The scope lives to the end of this block, so the error below is reported against the
        // poolSize field. A size of 1 passes, while 0 or -3 ends up here.
        engine::DecodeScope scope(ctx, ".poolSize", "poolSize");
        ctx.Error("poolSize is how many texts can show at once, so 1 or more; got " +
                  std::to_string(poolSize));
    }
}

// Required applies to the field named just before it, so the order of the chained calls matters:
// moving a Field between the two would change which one is mandatory.
void RegisterTexts(engine::TypeRegistry& r) {
    using T = TextFeedback;
    r.AddComponent<T>("TextFeedback")
        .Field("moneyText", &T::moneyText)
        .Required()
        .Operation("Init", &T::Init)
        .Operation("Despawn", &T::Despawn)
        .CheckOnObject(&CheckTextFeedback);
    using P = TextFeedbackPool;
    r.AddComponent<P>("TextFeedbackPool")
        .Field("textFeedbackPrefab", &P::textFeedbackPrefab)
        .Required()
        .Field("poolSize", &P::poolSize)
        .CheckOnObject(&CheckTextPool);
    using G = GateTextFeedback;
    // Both fields are optional because the component has a fallback for each: its own transform
    // for the point, and no parent for the text.
    r.AddComponent<G>("GateTextFeedback")
        .Field("spawnPoint", &G::spawnPoint)
        .Field("textParent", &G::textParent);
}

void RegisterLifeBar(engine::TypeRegistry& r) {
    using D = DamageFeedback;
    // Both references are mandatory because Spawn passes them through Require, which would
    // otherwise throw when the first number is shown.
    r.AddComponent<D>("DamageFeedback")
        .Field("numberText", &D::numberText)
        .Required()
        .Field("canvasGroup", &D::canvasGroup)
        .Required()
        .Operation("Spawn", &D::Spawn);
    using S = DamageFBSetter;
    r.AddComponent<S>("DamageFBSetter")
        .Field("textNumber", &S::textNumber)
        .Required()
        .Operation("SetValue", &S::SetValue);
    using L = LifeFeedbackController;
    // The object references are mandatory, while the colours and timings are optional and keep the
    // values the class gives them.
    r.AddComponent<L>("LifeFeedbackController")
        .Field("damageFeedbackPoolRef", &L::damageFeedbackPoolRef)
        .Required()
        .Field("damageFeedbackPoint", &L::damageFeedbackPoint)
        .Required()
        .Field("barBG", &L::barBG)
        .Required()
        .Field("fillImageRect", &L::fillImageRect)
        .Required()
        .Field("fillImage", &L::fillImage)
        .Required()
        .Field("delayedFillImageRect", &L::delayedFillImageRect)
        .Required()
        .Field("canvasGroup", &L::canvasGroup)
        .Required()
        .Field("lifeText", &L::lifeText)
        .Required()
        .Field("lifeBarColor", &L::lifeBarColor)
        .Field("blinkColor", &L::blinkColor)
        .Field("blinkDuration", &L::blinkDuration)
        .Field("decrementSpeed", &L::decrementSpeed)
        .Field("delayedFillDelay", &L::delayedFillDelay)
        .Operation("Init", &L::Init)
        .Operation("Show", &L::Show)
        .Operation("Hide", &L::Hide)
        .Operation("DeSpawnDamageFB", &L::DeSpawnDamageFB);
    using O = ObstacleHitFeedback;
    // Only the pool and the point have to be set; the delay and the warm count may be left out.
    r.AddComponent<O>("ObstacleHitFeedback")
        .Field("damageFeedbackPoolRef", &O::damageFeedbackPoolRef)
        .Required()
        .Field("damageFeedbackPoint", &O::damageFeedbackPoint)
        .Required()
        .Field("despawnDelay", &O::despawnDelay)
        .Field("warmNumbers", &O::warmNumbers);
}

void CheckPoolOnObject(const engine::ContentObject& object, const engine::ContentFields&,
                       engine::DecodeContext& ctx) {
    // The setter has no field for the pool itself, only for the asset that refers to it, so a
    // forgotten pool has to be caught on the object.
    if (!object.HasComponent("", "ObjectPool"))
        ctx.Error(
            "an ObjectPoolRefSetter hands out the ObjectPool on its object, and there is none");
}

void RegisterPools(engine::TypeRegistry& r) {
    // Registered as an asset while its setter is a component, so the reference is a piece of
    // content of its own that the setter points to through a required field.
    r.AddAsset<ObjectPoolRef>("ObjectPoolRef");
    r.AddComponent<ObjectPoolRefSetter>("ObjectPoolRefSetter")
        .Field("objectPoolRef", &ObjectPoolRefSetter::objectPoolRef)
        .Required()
        .CheckOnObject(&CheckPoolOnObject);
    // No fields or operations: the name alone lets content put the component on an object.
    r.AddComponent<PoolableParticle>("PoolableParticle");
    // Spawn is wired through a lambda that takes no value and drops whatever the call returns, so
    // the operation doesn't depend on the member's exact signature. The plus turns the lambda into
    // a plain function pointer.
    r.AddComponent<ParticleSpawner>("ParticleSpawner")
        .Field("particlePrefab", &ParticleSpawner::particlePrefab)
        .Required()
        .Operation(
            "Spawn", +[](ParticleSpawner& s) { s.Spawn(); });
}

}  // namespace

// The one entry point; the helpers and checks above are private to this source. A new helper has
// to be called here too, or its types stay unknown to the registry.
void RegisterFeedbackTypes(engine::TypeRegistry& registry) {
    RegisterHaptics(registry);
    RegisterFlash(registry);
    RegisterTexts(registry);
    RegisterLifeBar(registry);
    RegisterPools(registry);
}

}  // namespace game
