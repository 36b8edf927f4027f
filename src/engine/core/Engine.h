// The engine: owns the loaded scenes, their objects and components, the clock, the routines and
// the registered systems, and runs the frame.
//
// One frame, Engine::Step(dt):
//   1. systems' BeginFrame (input)
//   2. as many physics steps as the scaled time owes (none while the time scale is 0); each runs
//      pending starts, OnFixedUpdate, the systems' PhysicsStep (contacts), then routines waiting
//      for a physics step
//   3. pending OnStart calls, then OnUpdate (OnUpdate, OnLateUpdate and OnFixedUpdate are called
//      only on components whose type declares its own, in creation order)
//   4. routines whose wait is over
//   5. systems' AfterUpdate (tweens, animation poses)
//   6. OnLateUpdate, systems' LateUpdate
//   7. deferred destruction, then a requested scene load
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/ActionList.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentList.h"
#include "engine/core/Errors.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"

namespace engine {

class AssetLibrary;
class TypeRegistry;

// An engine-wide service stepped with the frame (input, physics, tweens, rendering data).
class System {
public:
    virtual ~System() = default;
    virtual void BeginFrame() {}
    virtual void PhysicsStep(float /*dt*/) {}
    virtual void AfterUpdate() {}
    virtual void LateUpdate() {}
    // A component is about to be destroyed (systems drop what they hold of it).
    virtual void OnComponentDestroyed(Component&) {}
};

enum class StartupPhase { BeforeSplashScreen, BeforeSceneLoad, AfterSceneLoad };

// Process-wide start-up hooks; Engine::Boot runs them around the first scene load.
class StartupHooks {
public:
    static void Register(StartupPhase phase, std::string name, std::function<void()> hook);
    static void Clear();
    static void Run(StartupPhase phase);
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of this process (the most recently constructed one still alive).
    static Engine& Current();
    static Engine* CurrentOrNull();

    TimeState& time() { return time_; }
    // This engine's screen size (Screen reads the current engine's); a new engine starts at the
    // portrait default.
    ScreenState& screen() { return screen_; }
    const ScreenState& screen() const { return screen_; }

    // Where this engine's content comes from: the registry whose operations animation events
    // call, and the library DestroyImmediate takes assets out of. The process-wide ones until a
    // session (or a test or benchmark with content of its own) says which.
    void SetContent(const TypeRegistry& types, AssetLibrary& assets) {
        types_ = &types;
        assets_ = &assets;
    }
    const TypeRegistry& types() const { return *types_; }
    AssetLibrary& assets() const { return *assets_; }
    RoutineScheduler& routines() { return routines_; }

    // --- Frame ---
    void Step(float dt);
    // Destroys every object of every scene (running their disable and destroy hooks).
    void Shutdown();
    // Starts the game: start-up hooks, then the scene at `firstScene` is loaded at once.
    void Boot(int firstScene = 0);

    // --- Systems ---
    // Adds a system; the first one of each type is the one GetSystem finds.
    template <class T, class... Args>
    T& AddSystem(Args&&... args) {
        auto s = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *s;
        systems_.push_back(std::move(s));
        const size_t slot = SystemSlot<T>();
        if (systemSlots_.size() <= slot) systemSlots_.resize(slot + 1, nullptr);
        if (!systemSlots_[slot]) systemSlots_[slot] = &ref;
        return ref;
    }
    // The system of exactly type T, or nullptr. A slot look-up: cheap enough for every frame.
    template <class T>
    T* GetSystem() const {
        const size_t slot = SystemSlot<T>();
        return slot < systemSlots_.size() ? static_cast<T*>(systemSlots_[slot]) : nullptr;
    }

    // --- Scenes ---
    void SetBuildList(std::vector<SceneDescription> scenes) { buildList_ = std::move(scenes); }
    const std::vector<SceneDescription>& buildList() const { return buildList_; }
    // Carried out at the end of the frame: every object not marked to survive is destroyed and
    // the scene is built again from its description. Throws ArgumentOutOfRangeError.
    void LoadScene(int buildIndex);
    void LoadScene(std::string_view name);
    // Loads now; for start-up and tests.
    void LoadSceneNow(int buildIndex);
    // Raised after every scene load (Boot's first one included), once the new scene's objects
    // exist and their OnCreate and OnEnable have run.
    ActionList<Scene&>& sceneLoaded() { return sceneLoaded_; }
    // Whether the application has the player's attention: the platform clears it when the
    // window loses focus or is minimised (or the tab is hidden) and sets it again on return.
    // focusChanged is raised on a change only, with the new value.
    void SetFocused(bool focused);
    [[nodiscard]] bool focused() const { return focused_; }
    ActionList<bool>& focusChanged() { return focusChanged_; }
    Scene& activeScene() { return *activeScene_; }
    Scene& persistentScene() { return *persistentScene_; }
    // Moves a root object into the scene that survives loads.
    void DontDestroyOnLoad(SceneObject& object);

    // --- Objects ---
    // Creates an active, empty object in the active scene, or under `parent`.
    SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
    // Builds a copy of the template under `parent`, keeping the template's local placement.
    SceneObject& Instantiate(const Prefab& prefab, Transform* parent = nullptr);
    SceneObject& Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation,
                             Transform* parent = nullptr);
    // Destroys an object (with its children) or a component at the end of the frame.
    void Destroy(Object& target);
    void Destroy(Object* target) {
        if (target) Destroy(*target);
    }
    // Destroys at once; not from inside the target's own callbacks.
    void DestroyImmediate(Object& target);

    // Groups object creation: components are created and enabled when the outermost group
    // ends, after the whole tree exists.
    class CreationScope {
    public:
        explicit CreationScope(Engine& e);
        ~CreationScope();
        CreationScope(const CreationScope&) = delete;
        CreationScope& operator=(const CreationScope&) = delete;

    private:
        Engine& engine_;
    };

    // --- Queries over the loaded scenes ---
    // The first component of type T on an active object, in creation order. The engine keeps a
    // list of the components of each type asked for (from the first question on), so these
    // look at the components of type T only.
    template <class T>
    T* FindObjectOfType() const {
        const ComponentList& list = TypeListOf<T>();
        for (size_t i = 0; i < list.size(); ++i)
            if (Component* c = list[i]; c && IsFindable(*c)) return ComponentCast<T>(c);
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> out;
        const ComponentList& list = TypeListOf<T>();
        for (size_t i = 0; i < list.size(); ++i)
            if (Component* c = list[i]; c && IsFindable(*c)) out.push_back(ComponentCast<T>(c));
        return out;
    }
    // Every component of type T in the loaded scenes, in creation order, on inactive objects and
    // disabled too; a walk allocates nothing.
    template <class T>
    ComponentsOf<T> ComponentsOfType() const {
        return ComponentsOf<T>(TypeListOf<T>());
    }
    // The first active object with this name (or path from a root), or nullptr.
    SceneObject* Find(std::string_view name) const;
    SceneObject* FindWithTag(std::string_view tag) const;
    size_t componentCount() const { return components_.count(); }
    // Changes whenever the shape of the loaded scenes changes: an object created, destroyed,
    // moved to another parent or scene or sibling place, a component added or removed. What
    // caches an order over the hierarchy (the render registry) compares it.
    uint64_t hierarchyVersion() const { return hierarchyVersion_; }

    // Calls fn, logging (not propagating) any exception, with `what` naming the callback. Taken
    // as it comes (no std::function): a guarded call on a frame's path allocates nothing.
    template <class F>
    static void Guard(const char* what, const Object* source, F&& fn) {
        try {
            fn();
        } catch (...) {
            LogGuardFailure(what, source, std::current_exception());
        }
    }
    // Logs the exception a guarded callback threw, naming the callback and its source.
    static void LogGuardFailure(const char* what, const Object* source, std::exception_ptr error);

private:
    // One slot number per system type, handed out on first use.
    static size_t NextSystemSlot();
    template <class T>
    static size_t SystemSlot() {
        static const size_t slot = NextSystemSlot();
        return slot;
    }

    friend class SceneObject;
    friend class Component;
    friend class Transform;

    void RegisterComponent(Component& c);
    static bool IsFindable(const Component& c) {
        return !c.destroyPending_ && c.object().activeInHierarchy();
    }
    const ComponentList& TypeList(size_t slot) const;
    template <class T>
    const ComponentList& TypeListOf() const {
        return TypeList(detail::QuerySlot<std::remove_cv_t<T>>());
    }
    // Calls `hook` on the started, active and enabled components of `list` that were there when
    // the walk began.
    template <class Hook>
    void RunHook(const ComponentList& list, const char* what, Hook hook);
    void Awaken(SceneObject& object);
    void CreateComponent(Component& c);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void QueueStart(Component& c);
    void RunPendingStarts();
    void FixedStep();
    void ProcessDestroys();
    void ProcessSceneLoad();
    void DestroyObjectNow(SceneObject& object);
    void DestroyComponentNow(Component& c);
    void TearDown(SceneObject& object);
    void UnregisterComponent(Component& c);
    void CompactComponents();
    std::unique_ptr<SceneObject> Detach(SceneObject& object);
    void AttachTo(std::unique_ptr<SceneObject> object, SceneObject* parent, Scene* scene);
    void UnloadScene(Scene& scene);
    SceneObject* FindIn(const Scene& scene, std::string_view name, bool byTag) const;

    TimeState time_;
    ScreenState screen_;
    const TypeRegistry* types_;
    AssetLibrary* assets_;
    double fixedAccumulator_ = 0;
    RoutineScheduler routines_;
    std::vector<std::unique_ptr<System>> systems_;
    // Indexed by SystemSlot<T>(): the first system of each type added.
    std::vector<System*> systemSlots_;
    std::vector<SceneDescription> buildList_;
    std::unique_ptr<Scene> activeScene_;
    std::unique_ptr<Scene> persistentScene_;
    int pendingSceneLoad_ = -1;
    ActionList<Scene&> sceneLoaded_;
    bool focused_ = true;
    ActionList<bool> focusChanged_;
    uint64_t hierarchyVersion_ = 0;

    uint64_t nextSerial_ = 1;
    ComponentList components_;  // every component, in creation order
    // Those whose type has the hook (ComponentHooks), in creation order.
    ComponentList updaters_, lateUpdaters_, fixedUpdaters_;
    // By query slot: the components of each type asked for (null for types never asked for),
    // and the slots that have a list.
    mutable std::vector<std::unique_ptr<ComponentList>> typeLists_;
    mutable std::vector<size_t> listedTypes_;
    std::vector<Component*> pendingStarts_;  // null where one was taken away
    std::vector<Handle> pendingDestroys_;
    int creationDepth_ = 0;
    std::vector<Handle> constructing_;
    bool inUpdateLoop_ = false;
    Engine* previous_ = nullptr;
};

// Convenience access to the current engine.
inline SceneObject& Instantiate(const Prefab& prefab, Transform* parent = nullptr) {
    return Engine::Current().Instantiate(prefab, parent);
}
inline void Destroy(Object* target) {
    Engine::Current().Destroy(target);
}
inline void Destroy(Object& target) {
    Engine::Current().Destroy(target);
}
template <class T>
T* FindObjectOfType() {
    return Engine::Current().FindObjectOfType<T>();
}

}  // namespace engine
