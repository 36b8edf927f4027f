/*
 * Runs the game frame and carries every object and component through its life: registration,
 * OnCreate, OnEnable, OnStart, the updates, OnDisable, OnDestroy and release. Step drives it all.
 * New components wait in a start queue, while destruction and scene loads asked for during the
 * frame wait for its end, when the component lists are compacted too. Hooks can create or destroy
 * almost anything while a walk is under way, so the code walks by index, keeps handles in place of
 * pointers across hook calls, and sets state flags before calling a hook. Exceptions from
 * component hooks are logged by Guard and do not stop the frame.
 */
#include "engine/core/Engine.h"
#include "engine/math/Math.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/Asset.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

namespace {
// The constructor sets this and the destructor puts back the engine that was current before, so
// nested engines must be destroyed in the reverse order of their construction.
Engine* g_current = nullptr;

// Puts the callback, its source and the error in one line: "OnStart" failing with "boom" in a
// component whose type name is Mover, on the object Player, gives "OnStart (Mover on 'Player'):
// boom". With no source the part in brackets is left out.
void LogFailure(const char* what, const Object* source, const char* message) {
    std::string text = std::string(what);
    if (source) {
        text += " (" + TypeName(typeid(*source));
        if (const auto* c = dynamic_cast<const Component*>(source))
            text += " on '" + c->object().name + "'";
        else if (!source->name.empty())
            text += " '" + source->name + "'";
        text += ")";
    }
    text += ": ";
    text += message;
    Log::Error(text);
}

struct HookEntry {
    StartupPhase phase;
    std::string name;
    std::function<void()> hook;
};
// A function-local static is built on first use, so hooks can be registered from the static
// initialisers of other source files, whatever order those run in.
std::vector<HookEntry>& Hooks() {
    static std::vector<HookEntry> hooks;
    return hooks;
}
}  // namespace

// --- Start-up hooks ---

void StartupHooks::Register(StartupPhase phase, std::string name, std::function<void()> hook) {
    Hooks().push_back({phase, std::move(name), std::move(hook)});
}
void StartupHooks::Clear() {
    Hooks().clear();
}
// The size is read again on each turn, so a hook that registers another for the same phase has it
// run in this same pass. Hooks stay registered afterwards and run again at the next Boot, until
// Clear.
void StartupHooks::Run(StartupPhase phase) {
    for (size_t i = 0; i < Hooks().size(); ++i) {
        if (Hooks()[i].phase != phase) continue;
        // Copied out because the hook may call Register, and a growing vector would move the
        // function while it runs.
        auto hook = Hooks()[i].hook;
        Engine::Guard(Hooks()[i].name.c_str(), nullptr, hook);
    }
}

// --- Clock access ---

TimeState& Time::State() {
    // With no engine alive, callers share this one clock, so reading or setting the time still
    // works, and what is set stays for later callers.
    static TimeState idle;
    return g_current ? g_current->time() : idle;
}
namespace detail {
uint64_t CurrentFrame() {
    return Time::State().frameCount;
}
uint64_t CurrentFixedStep() {
    return Time::State().fixedStepCount;
}
double CurrentGameTime() {
    return Time::State().time;
}
double CurrentRealTime() {
    return Time::State().realtimeSinceStartup;
}
}  // namespace detail

// --- Engine ---

Engine::Engine()
    : types_(&TypeRegistry::Global()), assets_(&AssetLibrary::Global()), previous_(g_current) {
    g_current = this;
    // Index -1 marks a scene that comes from no entry of the build list. LoadSceneNow later
    // replaces this one, while the persistent scene stays for the engine's whole life.
    activeScene_ = std::make_unique<Scene>("Untitled", -1);
    persistentScene_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
}

Engine::~Engine() {
    // Comes first because destroy hooks may still use the systems and Engine::Current(), and the
    // systems are told of each component that goes.
    Shutdown();
    // The slots hold plain pointers into systems_, so they are emptied before the systems are
    // freed.
    systemSlots_.clear();
    systems_.clear();
    g_current = previous_;
}

size_t Engine::NextSystemSlot() {
    // The numbering is shared by all engines of the process, so an engine's slot table can have
    // null gaps for system types that only another engine uses.
    static size_t next = 0;
    return next++;
}

Engine& Engine::Current() {
    if (!g_current) throw NullReferenceError("No engine is running");
    return *g_current;
}
Engine* Engine::CurrentOrNull() {
    return g_current;
}

void Engine::LogGuardFailure(const char* what, const Object* source, std::exception_ptr error) {
    try {
        // Rethrowing is how the type of a stored exception is found out. Anything not derived from
        // std::exception has no message to read and is logged as unknown.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        LogFailure(what, source, e.what());
    } catch (...) {
        LogFailure(what, source, "unknown exception");
    }
}

void Engine::Shutdown() {
    // The active scene goes first, so the destroy hooks of its components can still reach the
    // persistent objects.
    UnloadScene(*activeScene_);
    UnloadScene(*persistentScene_);
    pendingDestroys_.clear();
}

void Engine::SetFocused(bool focused) {
    if (focused == focused_) return;
    focused_ = focused;
    focusChanged_.Invoke(focused);
}

void Engine::Boot(int firstScene) {
    StartupHooks::Run(StartupPhase::BeforeSplashScreen);
    StartupHooks::Run(StartupPhase::BeforeSceneLoad);
    // Throws when the index is not in the build list, in which case the AfterSceneLoad hooks do
    // not run.
    LoadSceneNow(firstScene);
    StartupHooks::Run(StartupPhase::AfterSceneLoad);
}

void Engine::Step(float dt) {
    if (dt < 0) dt = 0;
    TimeState& t = time_;
    ++t.frameCount;
    t.unscaledDeltaTime = dt;
    t.unscaledTime += dt;
    t.realtimeSinceStartup += dt;
    // The cap applies before the scale: a frame of 0.5 with a maximum of 0.1 and a time scale of 2
    // advances game time by 0.2, while the unscaled clocks advance by the full 0.5.
    float scaled = std::min(dt, t.maximumDeltaTime) * t.timeScale;
    t.deltaTime = scaled;
    t.time += scaled;

    // By index here and in the loops below, because a system may add another while it runs and so
    // reallocate the vector.
    for (size_t i = 0; i < systems_.size(); ++i)
        Guard("System.BeginFrame", nullptr, [&] { systems_[i]->BeginFrame(); });

    // Physics catches up with the scaled time owed, never more than the longest frame allows.
    if (t.timeScale > 0 && t.fixedDeltaTime > 0) {
        fixedAccumulator_ += scaled;
        // With a maximum frame of 0.3125 and a step of 0.125 the quotient is 2.5, so at most 3
        // steps run. The lower bound of 1 lets physics advance even when a step is longer than the
        // longest frame.
        int maxSteps = std::max(1, Mathf::CeilToInt(t.maximumDeltaTime / t.fixedDeltaTime));
        int steps = 0;
        // Time left over carries to the next frame: steps of 0.02 with 0.05 owed run twice and
        // keep 0.01. The small tolerance lets a step run when rounding has left the sum a hair
        // short of it.
        while (fixedAccumulator_ + 1e-7 >= t.fixedDeltaTime) {
            fixedAccumulator_ -= t.fixedDeltaTime;
            FixedStep();
            if (++steps >= maxSteps) {
                // Time still owed at the limit is dropped, so one slow frame does not burden the
                // following frames with its backlog.
                fixedAccumulator_ = 0;
                break;
            }
        }
        // The tolerance above can take the sum slightly below zero.
        if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
    }
    // FixedStep leaves the physics step length in deltaTime, so the frame's own value is put back
    // before OnUpdate reads it.
    t.deltaTime = scaled;

    RunPendingStarts();
    inUpdateLoop_ = true;
    RunHook(updaters_, "OnUpdate", [](Component& c) { c.OnUpdate(); });
    inUpdateLoop_ = false;

    routines_.ResumeFrame();
    for (size_t i = 0; i < systems_.size(); ++i)
        Guard("System.AfterUpdate", nullptr, [&] { systems_[i]->AfterUpdate(); });

    RunHook(lateUpdaters_, "OnLateUpdate", [](Component& c) { c.OnLateUpdate(); });
    for (size_t i = 0; i < systems_.size(); ++i)
        Guard("System.LateUpdate", nullptr, [&] { systems_[i]->LateUpdate(); });

    // Destruction comes before the scene load, so requests made during the frame are met in the
    // old scene. Compaction comes last, when none of this frame's walks by index over the lists is
    // still running.
    ProcessDestroys();
    ProcessSceneLoad();
    CompactComponents();
}

template <class Hook>
void Engine::RunHook(const ComponentList& list, const char* what, Hook hook) {
    // The length is fixed at the start, so components added by a hook wait for the next walk. Each
    // entry is read and checked at its turn, because an earlier hook may have removed, disabled or
    // deactivated it.
    for (size_t i = 0, n = list.size(); i < n; ++i) {
        Component* c = list[i];
        if (c && c->started_ && c->isActiveAndEnabled()) Guard(what, c, [&] { hook(*c); });
    }
}

void Engine::FixedStep() {
    TimeState& t = time_;
    t.inFixedStep = true;
    t.deltaTime = t.fixedDeltaTime;
    // Starts run here as well as before OnUpdate, so a component gets its OnStart before its first
    // OnFixedUpdate.
    RunPendingStarts();
    RunHook(fixedUpdaters_, "OnFixedUpdate", [](Component& c) { c.OnFixedUpdate(); });
    for (size_t i = 0; i < systems_.size(); ++i)
        Guard("System.PhysicsStep", nullptr, [&] { systems_[i]->PhysicsStep(t.fixedDeltaTime); });
    // Counted before the routines resume, so they already see the number of the finished step.
    ++t.fixedStepCount;
    routines_.ResumeFixedStep();
    t.inFixedStep = false;
}

// --- Components ---

void Engine::RegisterComponent(Component& c) {
    // The list of c's own type, made before c joins so the loop below adds it once.
    if (c.type_->ownSlot() != ComponentType::kNoSlot) (void)TypeList(c.type_->ownSlot());
    ++hierarchyVersion_;
    // Serials only grow, so adding at the end keeps each list in creation order. The same serial
    // is the key by which UnregisterComponent removes the component.
    c.serial_ = nextSerial_++;
    c.registered_ = true;
    components_.Add(c, c.serial_);
    const uint8_t hooks = c.type_->hooks();
    if (hooks & kUpdateHook) updaters_.Add(c, c.serial_);
    if (hooks & kLateUpdateHook) lateUpdaters_.Add(c, c.serial_);
    if (hooks & kFixedUpdateHook) fixedUpdaters_.Add(c, c.serial_);
    for (size_t slot : listedTypes_)
        if (c.type_->OffsetOf(slot, c) != ComponentType::kNotA) typeLists_[slot]->Add(c, c.serial_);
}

// Must run while the component is still whole, since OffsetOf may have to examine it. The flag
// makes a second call harmless, which DestroyObjectNow relies on when it goes over a subtree that
// TearDown has already handled.
void Engine::UnregisterComponent(Component& c) {
    if (!c.registered_) return;
    c.registered_ = false;
    components_.Remove(c.serial_);
    const uint8_t hooks = c.type_->hooks();
    if (hooks & kUpdateHook) updaters_.Remove(c.serial_);
    if (hooks & kLateUpdateHook) lateUpdaters_.Remove(c.serial_);
    if (hooks & kFixedUpdateHook) fixedUpdaters_.Remove(c.serial_);
    for (size_t slot : listedTypes_)
        if (c.type_->OffsetOf(slot, c) != ComponentType::kNotA) typeLists_[slot]->Remove(c.serial_);
    if (c.startQueued_) {
        // The place is emptied and not erased: RunPendingStarts may be walking the queue by index,
        // and the other queued components remember their own places in it.
        pendingStarts_[c.startSlot_] = nullptr;
        c.startQueued_ = false;
    }
}

void Engine::CompactComponents() {
    for (ComponentList* list : {&components_, &updaters_, &lateUpdaters_, &fixedUpdaters_})
        list->Compact();
    for (size_t slot : listedTypes_) typeLists_[slot]->Compact();
}

// The first question about a type builds its list from components_, which gives it creation order;
// after that, registering and unregistering keep it up to date. Each list is allocated on its own,
// so a reference returned here stays valid when typeLists_ grows.
const ComponentList& Engine::TypeList(size_t slot) const {
    if (slot >= typeLists_.size()) typeLists_.resize(slot + 1);
    if (!typeLists_[slot]) {
        auto list = std::make_unique<ComponentList>();
        for (size_t i = 0; i < components_.size(); ++i)
            if (Component* c = components_[i];
                c && c->type_->OffsetOf(slot, *c) != ComponentType::kNotA)
                list->Add(*c, c->serial_);
        typeLists_[slot] = std::move(list);
        listedTypes_.push_back(slot);
    }
    return *typeLists_[slot];
}

void Engine::CreateComponent(Component& c) {
    if (c.created_) return;
    // Set before the hook, so a call that comes back here from OnCreate does nothing. An OnCreate
    // that throws still counts as run, and the component gets its OnDestroy later.
    c.created_ = true;
    Guard("OnCreate", &c, [&] { c.OnCreate(); });
}

// OnEnable and OnDisable alternate, OnEnable first, whatever the paths that lead here: an OnCreate
// that deactivates its object (or a parent) or disables its component while the components are
// being awakened would otherwise disable what was never enabled, and one that enables its
// component would have it enabled twice. The flag is set before the hook, so a hook that
// deactivates its own object gets its OnDisable.
void Engine::EnableComponent(Component& c) {
    if (c.enableRan_) return;
    c.enableRan_ = true;
    Guard("OnEnable", &c, [&] { c.OnEnable(); });
    // A component enabled again before its start is not queued twice. One that RunPendingStarts
    // passed over as inactive is queued anew here.
    if (!c.started_) QueueStart(c);
}

void Engine::DisableComponent(Component& c) {
    if (!c.enableRan_) return;
    c.enableRan_ = false;
    Guard("OnDisable", &c, [&] { c.OnDisable(); });
}

// Disabling a component does not take it out of the queue; RunPendingStarts checks its state when
// its turn comes. The place is recorded so that UnregisterComponent can empty it without a search.
void Engine::QueueStart(Component& c) {
    if (c.startQueued_) return;
    c.startQueued_ = true;
    c.startSlot_ = pendingStarts_.size();
    pendingStarts_.push_back(&c);
}

void Engine::RunPendingStarts() {
    // Starts may create objects whose own starts join the queue; those run in this pass too.
    for (size_t i = 0; i < pendingStarts_.size(); ++i) {
        Component* c = pendingStarts_[i];
        if (!c) continue;  // taken away before its start
        // Cleared before the checks, so a component passed over now can join the queue again when
        // it is next enabled.
        c->startQueued_ = false;
        if (c->started_ || !c->isActiveAndEnabled() || c->destroyPending_) continue;
        c->started_ = true;
        Guard("OnStart", c, [c] { c->OnStart(); });
    }
    // Emptied only after the walk, because the recorded places must stay true while hooks run.
    pendingStarts_.clear();
}

// Creates and enables the components of an active object and its active descendants.
void Engine::Awaken(SceneObject& object) {
    // Objects still under construction are left to the end of the outermost CreationScope.
    // Components already created are passed over, so calling this again on the same tree repeats
    // no hook.
    if (!object.activeInHierarchy_ || object.constructing_) return;
    // Any hook may destroy this object, so the handle is resolved after each one before the object
    // is touched again.
    Handle self = object.handle();
    for (size_t i = 0; i < object.components_.size();) {
        Component& c = *object.components_[i];
        const Handle at = c.handle();
        if (!c.created_ && !c.destroyPending_) {
            CreateComponent(c);
            if (!Object::Resolve(self) || !object.activeInHierarchy_) return;
            if (Object::Resolve(at) && c.enabled_) EnableComponent(c);
            if (!Object::Resolve(self) || !object.activeInHierarchy_) return;
        }
        // A component its own hooks destroyed at once has left the list; the next took its place.
        if (Object::Resolve(at)) ++i;
    }
    for (size_t i = 0; i < object.children_.size(); ++i) Awaken(*object.children_[i]);
}

// --- Objects ---

SceneObject& Engine::CreateObject(std::string name, Transform* parent) {
    std::unique_ptr<SceneObject> obj(new SceneObject(*this, std::move(name)));
    SceneObject& ref = *obj;
    // Inside a CreationScope the object is only noted down. Its flag makes Awaken pass over it
    // until the scope ends.
    if (creationDepth_ > 0) {
        ref.constructing_ = true;
        constructing_.push_back(ref.handle());
    }
    AttachTo(std::move(obj), parent ? &parent->object() : nullptr, activeScene_.get());
    ref.UpdateActiveInHierarchy();
    return ref;
}

Engine::CreationScope::CreationScope(Engine& e) : engine_(e) {
    ++engine_.creationDepth_;
}

Engine::CreationScope::~CreationScope() {
    if (--engine_.creationDepth_ > 0) return;
    // Taken out first, because the hooks run below may open scopes of their own, which fill the
    // member list again.
    std::vector<Handle> built = std::move(engine_.constructing_);
    engine_.constructing_.clear();
    // Every flag is cleared before anything is awakened: awakening a parent goes on to its
    // children and would pass over those still marked.
    for (Handle h : built)
        if (auto* o = static_cast<SceneObject*>(Object::Resolve(h))) o->constructing_ = false;
    // Parents come before their children in creation order, so awakening in that order runs
    // every hook top-down once.
    for (Handle h : built)
        if (auto* o = static_cast<SceneObject*>(Object::Resolve(h))) engine_.Awaken(*o);
}

SceneObject& Engine::Instantiate(const Prefab& prefab, Transform* parent) {
    Handle rootHandle;
    {
        CreationScope scope(*this);
        SceneObject& root = CreateObject(prefab.name, parent);
        // Ending the scope can run hooks that destroy the root, so a handle is kept and resolved
        // afterwards in place of the reference.
        rootHandle = root.handle();
        if (prefab.builder) {
            try {
                prefab.builder(root);
            } catch (...) {
                // The half-built object goes before the scope ends, so the scope finds nothing of
                // it to awaken.
                if (Object::Resolve(rootHandle)) DestroyImmediate(root);
                throw;
            }
        }
    }
    auto* root = static_cast<SceneObject*>(Object::Resolve(rootHandle));
    if (!root)
        throw NullReferenceError("Instantiated object '" + prefab.name +
                                 "' destroyed itself at creation");
    return *root;
}

SceneObject& Engine::Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation,
                                 Transform* parent) {
    Handle rootHandle;
    {
        // This outer scope makes the one inside the other Instantiate a nested one, so the
        // position and rotation are set before any OnCreate runs.
        CreationScope scope(*this);
        SceneObject& root = Instantiate(prefab, parent);
        root.transform().SetPositionAndRotation(position, rotation);
        rootHandle = root.handle();
    }
    auto* root = static_cast<SceneObject*>(Object::Resolve(rootHandle));
    if (!root)
        throw NullReferenceError("Instantiated object '" + prefab.name +
                                 "' destroyed itself at creation");
    return *root;
}

// A second request for the same object or component is ignored. The flag also works at once,
// before the destruction itself: the type queries leave out a flagged component, and it no longer
// gets its OnStart.
void Engine::Destroy(Object& target) {
    if (auto* o = dynamic_cast<SceneObject*>(&target)) {
        if (o->destroyPending_) return;
        o->destroyPending_ = true;
    } else if (auto* c = dynamic_cast<Component*>(&target)) {
        if (c->destroyPending_) return;
        c->destroyPending_ = true;
    }
    pendingDestroys_.push_back(target.handle());
}

void Engine::DestroyImmediate(Object& target) {
    if (auto* o = dynamic_cast<SceneObject*>(&target))
        DestroyObjectNow(*o);
    else if (auto* c = dynamic_cast<Component*>(&target))
        DestroyComponentNow(*c);
    else if (auto* a = dynamic_cast<Asset*>(&target))
        assets_->Remove(*a);
}

void Engine::ProcessDestroys() {
    // OnDestroy hooks may ask for more destruction; keep going until none is left.
    while (!pendingDestroys_.empty()) {
        // Moved out so that hooks can queue more requests while the batch is walked. Handles cope
        // with overlap: if a parent and its child are both queued, destroying the parent takes the
        // child too, and the child's handle then resolves to nothing.
        std::vector<Handle> batch = std::move(pendingDestroys_);
        pendingDestroys_.clear();
        for (Handle h : batch)
            if (Object* o = Object::Resolve(h)) DestroyImmediate(*o);
    }
}

// Runs disable and destroy hooks for the whole subtree, children first, without freeing.
void Engine::TearDown(SceneObject& object) {
    object.destroyPending_ = true;
    for (size_t i = 0; i < object.children_.size(); ++i) TearDown(*object.children_[i]);
    // Two passes, so that all components of the object are disabled before the first OnDestroy
    // runs.
    for (auto& cp : object.components_) {
        Component& c = *cp;
        routines_.StopAll(c);
        DisableComponent(c);  // only what is enabled
    }
    for (auto& cp : object.components_) {
        Component& c = *cp;
        if (c.created_) Guard("OnDestroy", &c, [&] { c.OnDestroy(); });
        // Systems are told after OnDestroy, while the component still exists for them to look up.
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnComponentDestroyed(c);
        UnregisterComponent(c);
    }
}

void Engine::DestroyObjectNow(SceneObject& object) {
    // Runs while the object is still attached, so its hooks can reach its parent and scene.
    TearDown(object);
    // Hooks above may have created children or components; they go too.
    std::unique_ptr<SceneObject> owned = Detach(object);
    // Components added by those hooks are only taken off the lists and freed; they get no disable
    // or destroy hooks of their own. For the others, unregistering again does nothing.
    std::function<void(SceneObject&)> unregisterAll = [&](SceneObject& o) {
        for (auto& c : o.components_) {
            routines_.StopAll(*c);
            UnregisterComponent(*c);
        }
        for (auto& ch : o.children_) unregisterAll(*ch);
    };
    unregisterAll(*owned);
    // Freed last, when no list or start queue points into the subtree any more.
    owned.reset();
}

void Engine::DestroyComponentNow(Component& c) {
    SceneObject& object = c.object();
    routines_.StopAll(c);
    DisableComponent(c);  // only if enabled
    if (c.created_) Guard("OnDestroy", &c, [&] { c.OnDestroy(); });
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnComponentDestroyed(c);
    UnregisterComponent(c);
    // Searched for only now, because the hooks above may have changed the object's component list.
    // Erasing the entry frees the component.
    auto it = std::find_if(object.components_.begin(), object.components_.end(),
                           [&](const auto& p) { return p.get() == &c; });
    if (it != object.components_.end()) object.components_.erase(it);
    ++hierarchyVersion_;
}

// Hands the subtree to the caller without running hooks. The object must be in its parent's list
// or among its scene's roots, and its scene_ stays as it was until AttachTo.
std::unique_ptr<SceneObject> Engine::Detach(SceneObject& object) {
    ++hierarchyVersion_;
    auto& list = object.parent_ ? object.parent_->children_ : object.scene_->roots_;
    // From the back: an unloading scene destroys its roots last first.
    auto it =
        std::find_if(list.rbegin(), list.rend(), [&](const auto& p) { return p.get() == &object; });
    std::unique_ptr<SceneObject> owned = std::move(*it);
    // Turns the reverse iterator into a forward one: for B in A, B, C, base() of the iterator
    // points at C, and base() of the next one points at B.
    list.erase(std::next(it).base());
    object.parent_ = nullptr;
    return owned;
}

void Engine::AttachTo(std::unique_ptr<SceneObject> object, SceneObject* parent, Scene* scene) {
    ++hierarchyVersion_;
    SceneObject& ref = *object;
    ref.parent_ = parent;
    ref.transform_.Moved();
    // A parent's scene takes precedence over the one passed in, so `scene` matters only for roots
    // and must not be null for them. Each object keeps its own scene pointer, hence the walk over
    // the subtree.
    Scene* target = parent ? parent->scene_ : scene;
    std::function<void(SceneObject&)> setScene = [&](SceneObject& o) {
        o.scene_ = target;
        for (auto& ch : o.children_) setScene(*ch);
    };
    setScene(ref);
    (parent ? parent->children_ : target->roots_).push_back(std::move(object));
}

void Engine::DontDestroyOnLoad(SceneObject& object) {
    if (object.parent_) {
        Log::Warning("DontDestroyOnLoad only works for root objects; '" + object.name +
                     "' is moved to the root");
        object.transform().SetParent(nullptr, true);
    }
    if (object.scene_ == persistentScene_.get()) return;
    // Moving between scenes runs no hooks. From then on LoadSceneNow leaves the object alone,
    // because it unloads only the active scene.
    std::unique_ptr<SceneObject> owned = Detach(object);
    AttachTo(std::move(owned), nullptr, persistentScene_.get());
}

// --- Scenes ---

void Engine::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size()))
        throw ArgumentOutOfRangeError("Scene index " + std::to_string(buildIndex) +
                                      " is not in the build list (" +
                                      std::to_string(buildList_.size()) + " scenes)");
    // Only noted here, so the last request of a frame wins. The index is checked above so that the
    // caller gets the exception, not the end of the frame.
    pendingSceneLoad_ = buildIndex;
}

void Engine::LoadScene(std::string_view name) {
    // When several scenes share a name, the first in the build list is loaded.
    for (size_t i = 0; i < buildList_.size(); ++i)
        if (buildList_[i].name == name) return LoadScene(static_cast<int>(i));
    throw ArgumentOutOfRangeError("Scene '" + std::string(name) + "' is not in the build list");
}

void Engine::ProcessSceneLoad() {
    if (pendingSceneLoad_ < 0) return;
    int index = pendingSceneLoad_;
    // Cleared before loading, so a load requested by the new scene's own hooks is kept for the end
    // of the next frame.
    pendingSceneLoad_ = -1;
    LoadSceneNow(index);
}

void Engine::UnloadScene(Scene& scene) {
    while (!scene.roots_.empty()) DestroyObjectNow(*scene.roots_.back());
}

void Engine::LoadSceneNow(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size()))
        throw ArgumentOutOfRangeError("Scene index " + std::to_string(buildIndex) +
                                      " is not in the build list (" +
                                      std::to_string(buildList_.size()) + " scenes)");
    UnloadScene(*activeScene_);
    // Carries out requests that the old scene's destroy hooks made, and any still waiting for
    // persistent objects, before the new scene is built.
    ProcessDestroys();
    const SceneDescription& desc = buildList_[buildIndex];
    activeScene_ = std::make_unique<Scene>(desc.name, buildIndex);
    {
        // The scope encloses the guard, so when the build throws, the error is logged and the
        // objects made up to then are kept and awakened.
        CreationScope scope(*this);
        if (desc.build) Guard("Scene build", nullptr, [&] { desc.build(*this); });
    }
    Guard("sceneLoaded", nullptr, [&] { sceneLoaded_.Invoke(*activeScene_); });
}

SceneObject* Engine::FindIn(const Scene& scene, std::string_view name, bool byTag) const {
    // Depth first, each object before its children. An inactive object hides its whole subtree,
    // even a match inside it.
    std::function<SceneObject*(SceneObject&)> visit = [&](SceneObject& o) -> SceneObject* {
        if (!o.activeInHierarchy_) return nullptr;
        if (byTag ? o.tag == name : o.name == name) return &o;
        for (auto& ch : o.children_)
            if (SceneObject* f = visit(*ch)) return f;
        return nullptr;
    };
    for (auto& r : scene.roots_)
        if (SceneObject* f = visit(*r)) return f;
    return nullptr;
}

SceneObject* Engine::Find(std::string_view name) const {
    if (name.find('/') != std::string_view::npos) {
        // "Canvas/Panel/Title" splits at the first slash into the root name "Canvas" and the rest
        // "Panel/Title", which is looked up from that root. If several active roots share the
        // name, each is tried until one leads to an active object.
        std::string_view rootName = name.substr(0, name.find('/'));
        std::string_view rest = name.substr(name.find('/') + 1);
        for (const Scene* s : {activeScene_.get(), persistentScene_.get()})
            for (auto& r : s->roots_)
                if (r->activeInHierarchy_ && r->name == rootName)
                    if (Transform* t = r->transform().Find(rest);
                        t && t->object().activeInHierarchy())
                        return &t->object();
        // A name with a slash is taken as a path only, so an object whose own name contains one is
        // not found by that full name.
        return nullptr;
    }
    if (SceneObject* f = FindIn(*activeScene_, name, false)) return f;
    return FindIn(*persistentScene_, name, false);
}

SceneObject* Engine::FindWithTag(std::string_view tag) const {
    if (SceneObject* f = FindIn(*activeScene_, tag, true)) return f;
    return FindIn(*persistentScene_, tag, true);
}

}  // namespace engine
