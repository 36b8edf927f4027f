// A load runs in three passes over all its documents:
//   1. parse: JSON, document shapes, type names, field names and ids; asset instances and
//      template objects are created but kept aside;
//   2. check: every field value is decoded into a scratch value, which resolves references and
//      operation names. A file that fails makes the files referring to it fail in turn, so the
//      pass repeats until no more files fail;
//   3. apply and check: the staged assets get their field values and the registered content
//      checks run over them; a check's error fails its file, and the files depending on it;
//   4. commit: assets go to the asset library with the templates; scenes and the build list
//      are kept for BuildList.
// A file that fails only through what it uses is reported once, after the errors themselves.
// Templates and scenes stay descriptions; they are built object by object each time they are
// instantiated or loaded.
#include "engine/content/ContentLoader.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "engine/content/ContentChecks.h"
#include "engine/content/JsonDocument.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"

namespace engine {

std::string ContentProblem::ToString() const {
    std::string out = file;
    if (line > 0) out += ":" + std::to_string(line);
    out += ": ";
    if (!path.empty()) out += path + ": ";
    if (!field.empty()) out += field + ": ";
    if (severity == Severity::Warning) out += "warning: ";
    return out + message;
}

namespace {

// --- Descriptions -------------------------------------------------------------------------

// Descriptions point into their document (values, names, ids), which they keep alive: a value
// knows its line, so what a problem needs is found from it when there is one.
struct FieldDesc {
    const FieldInfo* field = nullptr;
    const Json* value = nullptr;
    const TypeInfo* owner = nullptr;              // the type written, field may be of its base
    const std::string* overrideTarget = nullptr;  // the component id, for an override

    // "Gate.amount", "overrides.gate.Gate.amount".
    std::string Label() const {
        // Uses the owner's name, not that of the type declaring the field, so an inherited field
        // is reported under the type name written in the content.
        std::string label;
        if (overrideTarget) label = "overrides." + *overrideTarget + ".";
        label += owner->name;
        label += '.';
        label += field->name;
        return label;
    }
};

// ParseComponent returns early on a bad entry and leaves type null, yet the entry stays in its
// object's list. Code that walks such a list has to test type before using it, as HasComponent and
// CheckObjects do. TreeBuilder needs no test, because a file with a parse problem has failed and
// is not committed.
struct ComponentDesc {
    const TypeInfo* type = nullptr;
    const Json* value = nullptr;  // the component in its document
    std::string_view id;
    bool enabled = true;
    std::vector<FieldDesc> fields;
};

struct TreeDesc;

// Field values set on a component of a template instance, from the file holding the instance.
struct OverrideDesc {
    std::string target;  // a component id of the template
    const Json* value = nullptr;
    // JSON pointer of this entry in its document, from which the line of a problem about it is
    // looked up.
    std::string pointer;
    std::vector<FieldDesc> fields;  // filled by the check pass, once the template is known
};

// The optional settings keep "not written" apart from a written value. For a template instance
// that decides the result: without "layer" the object keeps the layer its template gave it, while
// "layer": 0 sets it to 0. The name and id are views into the document, so whoever keeps a
// description must keep the document too.
struct ObjectDesc {
    std::string_view name;
    std::string_view id;
    std::optional<std::string> tag;
    std::optional<int> layer;
    std::optional<bool> active;
    std::optional<Vector3> position, rotation, scale;
    std::vector<ComponentDesc> components;
    std::vector<ObjectDesc> children;
    // A template instance: built from the template, then given the settings above.
    std::string prefabName;
    // Stays false for an instance that has no name of its own. Its name is then the template's,
    // for use in paths, and Fill leaves the built object's name alone.
    bool nameGiven = false;
    std::vector<OverrideDesc> overrides;
    // Null until then, so the check pass goes by prefabName and TemplateTree, while Fill tells an
    // instance by this pointer.
    std::shared_ptr<const TreeDesc> prefab;  // set when the file commits
    std::string path;
    const Json* json = nullptr;  // the object in its document
};

// Points at entries inside the tree's own vectors. The parse functions therefore give those
// vectors their full size before they parse into them: growing one later would move its entries
// and leave these pointers dangling. For a component's id, object is the object that has the
// component.
struct IdEntry {
    const ObjectDesc* object = nullptr;
    const ComponentDesc* component = nullptr;  // set for a component id
    const Json* json = nullptr;                // the id's value
};

// A template (one root) or a scene (its roots), with the ids declared in it. Ids of a template
// instance's own objects live in the template's tree, not here.
struct TreeDesc {
    std::string kind;  // "template" or "scene"
    std::string name;
    std::string file;
    // Shared with the unit during the load and held by the tree afterwards, because the names, ids
    // and field values of the descriptions point into it.
    std::shared_ptr<JsonDocument> doc;
    std::vector<ObjectDesc> roots;
    std::unordered_map<std::string_view, IdEntry> ids;  // the ids' texts are in `doc`
};

struct AssetEntry {
    std::string name;
    const TypeInfo* type = nullptr;
    // Owned here until Commit moves it to the library. The move does not change the object's
    // address, so pointers that other assets received to it in Apply stay right.
    std::unique_ptr<Asset> staged;
    std::vector<FieldDesc> fields;
    std::string pointer;
};

enum class UnitKind { Unknown, Assets, Template, Scene, Build };

// One document of a load.
struct Unit {
    std::string file;
    std::shared_ptr<JsonDocument> doc;
    UnitKind kind = UnitKind::Unknown;
    // Kept apart from checkProblems because Cascade empties that list before each new check of the
    // unit, while parse problems are found once and must stay.
    std::vector<ContentProblem> parseProblems;
    std::vector<ContentProblem> checkProblems;
    // Not cleared again during the load. Cascade, Apply, CheckObjects and Commit skip a failed
    // unit, and units that refer to it become blocked.
    bool failed = false;
    std::vector<AssetEntry> assets;
    std::shared_ptr<TreeDesc> tree;
    std::unique_ptr<Prefab> prefab;
    std::vector<std::pair<std::string, std::string>> build;  // scene name, pointer
    // What the document uses that has errors of its own ("the template 'Gate'", its file, the
    // line of the first use): the document fails with it, and says so once.
    struct Blocker {
        std::string what, file;
        int line = 0;
    };
    std::vector<Blocker> blockedBy;
    // Remembers the first use of each thing, compared by its text. A scene that places the
    // template 'Gate' five times gets one blocker with the line of the first placement, so the
    // count in TakeProblems is of different things and not of uses.
    void Block(std::string what, const std::string& byFile, int line) {
        for (const Blocker& b : blockedBy)
            if (b.what == what) return;
        blockedBy.push_back({std::move(what), byFile, line});
    }
};

// Both overloads make errors; warnings are made by LoadRun::CheckProblem.
ContentProblem MakeProblem(const std::string& file, int line, std::string path, std::string field,
                           std::string message) {
    return {ContentProblem::Severity::Error,
            file,
            line,
            std::move(path),
            std::move(field),
            std::move(message)};
}

// Finds the line from a JSON pointer into the document, or uses 0 (unknown) when there is no
// document.
ContentProblem MakeProblem(const std::string& file, const JsonDocument* doc,
                           const std::string& pointer, std::string path, std::string field,
                           std::string message) {
    return MakeProblem(file, doc ? doc->LineOf(pointer) : 0, std::move(path), std::move(field),
                       std::move(message));
}

// The line of the value the decoding stack points at below `base` (or of its nearest ancestor).
int LineBelow(const Json* base, const std::vector<std::pair<std::string, std::string>>& stack) {
    if (!base) return 0;
    std::string pointer;
    // Each stack entry pairs a label for the reader with the JSON key or index it stands for. Only
    // the second half is used here: inside element 1 of "targets" the pointer is "/targets/1", and
    // it is followed from base, not from the document's root.
    for (const auto& entry : stack) pointer += "/" + entry.second;
    return JsonDocument::LineBelow(*base, pointer);
}

// Appends the readable halves of the stack: "Spinner.targets" and an entry "[1]" give
// "Spinner.targets[1]". With an empty label an entry such as ".x" would leave a dot in front, so a
// leading dot is dropped.
std::string JoinedLabel(std::string label,
                        const std::vector<std::pair<std::string, std::string>>& stack) {
    for (const auto& entry : stack) label += entry.first;
    if (!label.empty() && label[0] == '.') label.erase(0, 1);
    return label;
}

// The site a reference decoded here records: "Spinner.targets[1] of 'Level/Spinner'".
const char* InternSite(std::string label,
                       const std::vector<std::pair<std::string, std::string>>& stack,
                       const std::string& path) {
    for (const auto& entry : stack) label += entry.first;
    if (!label.empty() && label[0] == '.') label.erase(0, 1);
    return detail::InternRefSite(label + " of " + Quoted(path));
}

// Gives at least one part and keeps empty ones: "gate/lever" gives "gate" and "lever", "a//b"
// gives "a", "" and "b", and an empty text gives one empty part. BuildContext::Resolve relies on
// this when it takes the last part. In the last round the separator is not found, and the
// oversized count passed to substr simply runs to the end of the text.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t at = s.find(sep, start);
        out.push_back(s.substr(start, at - start));
        if (at == std::string::npos) return out;
        start = at + 1;
    }
}

// The written form of a reference.
struct RefSyntax {
    enum Kind { Null, Local, Asset, Template } kind = Null;
    std::string name;
};

// Settles the written form only; whether the name exists is for the caller to find out. A JSON
// null is a valid reference to nothing, while an empty result means the error has been reported
// already and the caller just gives up. Exactly one key is accepted, so {"ref": "a", "asset": "B"}
// is refused instead of one of the two being picked.
std::optional<RefSyntax> ParseRef(const Json& v, DecodeContext& ctx) {
    if (v.is_null()) return RefSyntax{};
    if (v.is_object() && v.size() == 1) {
        const Json::Member first = *v.items().begin();
        const std::string_view key = first.key;
        const Json& value = first.value;
        // An unknown key becomes Null here and is refused by the next test, so Null leaves this
        // function only for a value that was written as null.
        RefSyntax::Kind kind = key == "ref"      ? RefSyntax::Local
                               : key == "asset"  ? RefSyntax::Asset
                               : key == "prefab" ? RefSyntax::Template
                                                 : RefSyntax::Null;
        if (kind != RefSyntax::Null && value.is_string() && !value.str().empty())
            return RefSyntax{kind, value.get<std::string>()};
    }
    std::string shown = v.dump();
    // Keeps the message short: a dump of 500 characters is cut to 37 and three dots, 40 in all.
    if (shown.size() > 40) shown = shown.substr(0, 37) + "...";
    ctx.Error(
        "expected a reference ({\"ref\": \"id\"}, {\"asset\": \"Name\"}, {\"prefab\": \"Name\"} or "
        "null), got " +
        shown);
    return std::nullopt;
}

// The pointer is null because only its static type decides which handler catches it: one for
// SceneObject* or for a pointer to a public base of it. This allows a test of the type while no
// object exists yet; Resolve passes this function along for references to scene objects.
void ThrowAsSceneObject() {
    throw static_cast<SceneObject*>(nullptr);
}

// The component's type needs no null test: ParseComponent declares an id only after it has set the
// type.
std::string Describe(const IdEntry& e) {
    if (e.component) return "component " + e.component->type->name + " " + Quoted(e.component->id);
    return "object " + Quoted(e.object->name);
}

// --- Building -----------------------------------------------------------------------------

// The objects built for one tree (a scene, or one copy of a template), by id.
struct BuildScope {
    const TreeDesc* tree = nullptr;
    std::unordered_map<std::string, Object*> objects;
    // An instance with an id is in both maps: objects leads to its root object, instances to the
    // ids inside its copy of the template.
    std::unordered_map<std::string, BuildScope*> instances;  // by the instance's id
    // Held by pointer so that a scope keeps its address when this list grows. The instances map
    // and the fields waiting in TreeBuilder point at these scopes, so the outermost one has to
    // live until Finish is done.
    std::vector<std::unique_ptr<BuildScope>> owned;
};

// Decoding while building: references resolve to the objects just built. Content that got this
// far was checked, so a problem here means the world changed since (an asset was removed); it
// is logged and that field keeps its default.
class BuildContext final : public DecodeContext {
public:
    // Keeps references to the scope and the field, so it is meant for a single Decode call, as
    // Finish uses it.
    BuildContext(const TypeRegistry& registry, AssetLibrary& library, const BuildScope& scope,
                 std::string path, const FieldDesc& field)
        : DecodeContext(registry),
          library_(library),
          scope_(scope),
          path_(std::move(path)),
          field_(field) {}

    bool checking() const override { return false; }
    void Error(std::string message) override {
        // For an override the scope is the one of the tree holding the instance, not the
        // template's, so the file named here and the line of the value belong together.
        Log::Error(MakeProblem(scope_.tree->file, LineBelow(field_.value, stack_), path_,
                               JoinedLabel(field_.Label(), stack_), std::move(message))
                       .ToString());
    }
    void Enter(std::string label, std::string token) override {
        stack_.emplace_back(std::move(label), std::move(token));
    }
    void Leave() override { stack_.pop_back(); }
    const char* RefSite() override { return InternSite(field_.Label(), stack_, path_); }
    std::optional<ContentRef> Resolve(const Json& v) override {
        std::optional<RefSyntax> syntax = ParseRef(v, *this);
        if (!syntax) return std::nullopt;
        Object* target = nullptr;
        switch (syntax->kind) {
            case RefSyntax::Null:
                return ContentRef{};
            case RefSyntax::Local: {
                const BuildScope* scope = &scope_;
                // For "gate/lever" the loop looks up "gate" among the instances and moves into
                // that copy's scope, then "lever" is looked up among the objects there. A plain
                // "lever" skips the loop. If a step is not found, the target stays null and the
                // error after the switch reports it.
                std::vector<std::string> parts = Split(syntax->name, '/');
                for (size_t i = 0; scope && i + 1 < parts.size(); ++i) {
                    auto it = scope->instances.find(parts[i]);
                    scope = it == scope->instances.end() ? nullptr : it->second;
                }
                if (scope)
                    if (auto it = scope->objects.find(parts.back()); it != scope->objects.end())
                        target = it->second;
                break;
            }
            case RefSyntax::Asset:
                target = library_.Find<Asset>(syntax->name);
                break;
            case RefSyntax::Template:
                target = library_.Find<Prefab>(syntax->name);
                break;
        }
        if (!target) {
            Error("the reference to " + Quoted(syntax->name) + " no longer resolves");
            return std::nullopt;
        }
        // A real object is at hand here, so the third member is null. LoadRun::Resolve fills it
        // for objects that are only described so far.
        return ContentRef{target, registry().TypeOf(*target), nullptr, Quoted(syntax->name)};
    }

private:
    AssetLibrary& library_;
    const BuildScope& scope_;
    std::string path_;
    const FieldDesc& field_;
    std::vector<std::pair<std::string, std::string>> stack_;
};

// Builds object trees from descriptions. Everything is created first and the field values set
// after, so a reference may point at an object further down; objects authored inactive are
// deactivated last. The caller holds an Engine::CreationScope, so no component hook runs before
// the whole tree has its values.
class TreeBuilder {
public:
    TreeBuilder(const TypeRegistry& registry, AssetLibrary& library)
        : registry_(registry), library_(library) {}

    // Fills an object that the caller has already created. Names, tags, transforms and components
    // are set at once, but field values are only queued, because a reference in them may name an
    // object that does not exist yet. The queue keeps pointers to the descriptions and the scope,
    // so both must live until Finish.
    void Fill(const ObjectDesc& d, SceneObject& obj, BuildScope& scope) {
        if (d.prefab) {
            auto inner = std::make_unique<BuildScope>();
            inner->tree = d.prefab.get();
            // The template's root is filled into this same object: the instance and the root are
            // one object, not parent and child. The steps after it lay the instance's name,
            // settings and overrides over what the template gave, so they can't go first. A root
            // that is an instance itself is handled by the same recursion.
            Fill(d.prefab->roots.front(), obj, *inner);
            if (d.nameGiven) obj.name = d.name;
            Place(d, obj);
            for (const OverrideDesc& o : d.overrides) {
                auto it = inner->objects.find(o.target);
                auto* c =
                    it == inner->objects.end() ? nullptr : dynamic_cast<Component*>(it->second);
                if (!c) continue;  // the check pass made sure it exists
                // Queued after the template's own fields, so Finish decodes the override later and
                // it has the last word. It gets the outer scope and not the inner one, since a
                // reference written in an override names ids of the file holding the instance;
                // CheckTree checks it against the same tree.
                for (const FieldDesc& f : o.fields) pending_.push_back({c, &f, &scope, d.path});
            }
            if (!d.id.empty()) {
                scope.objects[std::string(d.id)] = &obj;
                // Taken before the scope moves into owned below; moving the unique_ptr leaves the
                // scope itself in place.
                scope.instances[std::string(d.id)] = inner.get();
            }
            scope.owned.push_back(std::move(inner));
            return;
        }
        obj.name = d.name;
        Place(d, obj);
        // A component's id goes into the same map further down. That is no clash, as DeclareId
        // allows an id only once in a tree, whether it names an object or a component.
        if (!d.id.empty()) scope.objects[std::string(d.id)] = &obj;
        for (const ComponentDesc& cd : d.components) {
            Component& c = cd.type->addComponent(obj);
            if (!cd.enabled) c.SetEnabled(false);
            if (!cd.id.empty()) scope.objects[std::string(cd.id)] = &c;
            for (const FieldDesc& f : cd.fields) pending_.push_back({&c, &f, &scope, d.path});
        }
        for (const ObjectDesc& child : d.children) {
            // Children are created under this object's transform and share its scope, since ids
            // belong to the whole tree and not to one level of it.
            SceneObject& o = obj.engine().CreateObject(std::string(child.name), &obj.transform());
            Fill(child, o, scope);
        }
    }

    // Decodes the queued fields in the order they were queued, then sets the active flags. Call it
    // once, after the last Fill: a scene has several roots, and a field below the first may refer
    // to an object below the last.
    void Finish() {
        for (const Pending& p : pending_) {
            Handle alive = p.component->handle();
            if (!Object::Resolve(alive)) continue;
            BuildContext ctx(registry_, library_, *p.scope, p.path, *p.field);
            p.field->field->Decode(*p.field->value, *p.component, ctx);
        }
        // In the order given: a template instance's own setting comes after its template's.
        for (const auto& [h, active] : activeSettings_)
            if (auto* o = static_cast<SceneObject*>(Object::Resolve(h))) o->SetActive(active);
    }

private:
    // Sets only what is written. For an instance it runs twice on one object, first with the
    // template's root and then with the instance. If the template has position (0, 1, 0) and scale
    // (2, 2, 2) and the instance only position (5, 0, 0), the object ends at (5, 0, 0) with scale
    // (2, 2, 2). The active flag is queued and set in Finish.
    void Place(const ObjectDesc& d, SceneObject& obj) {
        if (d.tag) obj.tag = *d.tag;
        if (d.layer) obj.layer = *d.layer;
        Transform& t = obj.transform();
        if (d.position) t.SetLocalPosition(*d.position);
        if (d.rotation) t.SetLocalEulerAngles(*d.rotation);
        if (d.scale) t.SetLocalScale(*d.scale);
        if (d.active) activeSettings_.emplace_back(obj.handle(), *d.active);
    }
    // One field value still to be set. The field points into a description tree, which the
    // functions that run a TreeBuilder keep alive through a shared pointer.
    struct Pending {
        Component* component;
        const FieldDesc* field;
        const BuildScope* scope;
        std::string path;
    };
    const TypeRegistry& registry_;
    AssetLibrary& library_;
    std::vector<Pending> pending_;
    // Objects authored active or inactive, set so last (while the tree is still being built, so
    // no hook runs).
    std::vector<std::pair<Handle, bool>> activeSettings_;
};

// Walks a description tree, objects before their children.
template <class Fn>
void ForEachObject(std::vector<ObjectDesc>& objects, const Fn& fn) {
    for (ObjectDesc& o : objects) {
        fn(o);
        // Does not enter the template behind an instance: the objects in there belong to the
        // template's own tree and are visited with that.
        ForEachObject(o.children, fn);
    }
}

}  // namespace

// --- The loader's state and one load -------------------------------------------------------

struct ContentLoader::State {
    // This state lasts from one Load to the next. A LoadRun keeps what belongs to a single load
    // and writes its results here only in Commit. The registry and the library are references, so
    // they must outlive the loader.
    const TypeRegistry& registry;
    AssetLibrary& library;
    Options options;
    std::vector<ContentProblem> problems;
    std::unordered_map<std::string, std::shared_ptr<const TreeDesc>> templates;
    // std::less<> lets FindScene and FindPrefab search these maps with a string_view, without
    // making a string first.
    std::map<std::string, std::shared_ptr<const TreeDesc>, std::less<>> scenes;
    std::map<std::string, SceneDescription, std::less<>> sceneDescriptions;
    // Plain pointers: the asset library owns the templates.
    std::map<std::string, Prefab*, std::less<>> prefabs;
    std::vector<std::string> buildList;
    std::string buildFile;  // the document that gave the build list
    std::unordered_map<std::string, std::string> loadedNames;  // asset and template names -> file
};

namespace {

class LoadRun;

// Decoding while parsing, checking, or setting asset fields: problems go to a unit, references
// resolve against the descriptions of this load and what earlier loads added.
class LoadContext final : public DecodeContext {
public:
    // `base` is the value decoded (or the object holding the settings decoded).
    LoadContext(LoadRun& run, Unit& unit, std::vector<ContentProblem>& sink, const TreeDesc* tree,
                std::string path, std::string label, const Json* base, bool applying = false);

    bool checking() const override { return !applying_; }
    // Adds to the list its creator chose: the unit's parse problems, its check problems or the
    // run's commit problems. It does not mark the unit as failed; that is up to the code that
    // looks at the list afterwards.
    void Error(std::string message) override {
        sink_.push_back(MakeProblem(unit_.file, LineBelow(base_, stack_), path_,
                                    JoinedLabel(label_, stack_), std::move(message)));
    }
    void Enter(std::string label, std::string token) override {
        stack_.emplace_back(std::move(label), std::move(token));
    }
    void Leave() override { stack_.pop_back(); }
    std::optional<ContentRef> Resolve(const Json& v) override;
    const char* RefSite() override {
        // While checking, the decoded value is thrown away, so there is no reference that would
        // need a site.
        return applying_ ? InternSite(label_, stack_, path_) : nullptr;
    }
    std::string Location() override {
        const int line = LineBelow(base_, stack_);
        return line > 0 ? unit_.file + ":" + std::to_string(line) : unit_.file;
    }
    // The value being decoded uses `what` (from `file`), which has errors.
    void Blocked(std::string what, const std::string& file) {
        unit_.Block(std::move(what), file, LineBelow(base_, stack_));
    }

private:
    LoadRun& run_;
    Unit& unit_;
    std::vector<ContentProblem>& sink_;
    const TreeDesc* tree_;
    std::string path_, label_;
    const Json* base_;
    bool applying_;
    std::vector<std::pair<std::string, std::string>> stack_;
};

// The work of one ContentLoader::Load call. The steps must run in the order Load gives: Apply goes
// by the failed flags from Check, the object and content checks read the values Apply sets, and
// Commit moves assets and templates out of the units, after which only TakeProblems may follow.
// The run is also the context handed to registered content checks, so it can lead an object they
// complain about back to its file.
class LoadRun final : public ContentCheckContext {
public:
    explicit LoadRun(ContentLoader::State& state) : state_(state) {}

    void Parse(const ContentSource& source);
    void Check();
    // Gives the staged assets their field values, so the content checks see them as they load.
    void Apply();
    // Runs the registered content checks; an error fails its file and what depends on it.
    void RunContentChecks();
    void Commit();
    // The registered checks of components against their objects (TypeBuilder::CheckOnObject),
    // once the assets they refer to have their values.
    void CheckObjects();
    // Moves the problems out of the run, so it is called once, as the last step.
    std::vector<ContentProblem> TakeProblems();

    // ContentCheckContext
    const std::vector<Asset*>& loaded() const override { return loaded_; }
    void Warn(const Object* subject, std::string field, std::string message) override {
        warnings_.push_back(
            CheckProblem(ContentProblem::Severity::Warning, subject, field, std::move(message)));
    }
    void Error(const Object* subject, std::string field, std::string message) override {
        ContentProblem p =
            CheckProblem(ContentProblem::Severity::Error, subject, field, std::move(message));
        // An error about an asset or template of this load counts against its file: the file is
        // not committed, and Cascade then fails what depends on it. A null or unknown subject has
        // no file to hold back, so its error only makes Load return false.
        auto it = subject ? origins_.find(subject) : origins_.end();
        if (it == origins_.end() || !it->second.unit) {
            checkErrors_.push_back(std::move(p));
            return;
        }
        it->second.unit->checkProblems.push_back(std::move(p));
        it->second.unit->failed = true;
    }

    // Reference resolution for LoadContext.
    std::optional<ContentRef> Resolve(const Json& v, const TreeDesc* tree, LoadContext& ctx);
    const TypeRegistry& registry() const override { return state_.registry; }
    std::shared_ptr<const TreeDesc> TemplateTree(const std::string& name) const;

private:
    // Where an object given to the content checks was written. Apply records one for each asset
    // and template it hands to them, and CheckProblem and Error look it up.
    struct Origin {
        std::string file;
        int line;
        std::string path;
        std::shared_ptr<JsonDocument> doc;
        std::string fieldsPointer;  // of the asset's fields; empty for a template
        Unit* unit = nullptr;
    };
    // Re-checks the files not failed yet until none fails because of another.
    void Cascade();
    ContentProblem CheckProblem(ContentProblem::Severity severity, const Object* subject,
                                std::string field, std::string message) const;
    // A template by name, staged in this load or committed before; reports when unusable.
    const TreeDesc* FindTemplate(const std::string& name, LoadContext& ctx);
    bool NameTaken(const std::string& name, Unit& unit, const std::string& pointer,
                   const char* what);

    void ParseAssets(Unit& u, const Json& list, const std::string& pointer);
    void ParseAsset(Unit& u, const Json& j, const std::string& pointer);
    void ParseTree(Unit& u, const Json& root);
    void ParseObject(Unit& u, TreeDesc& tree, const Json& j, ObjectDesc& out,
                     const std::string& pointer, const std::string& parentPath);
    void ParseComponent(Unit& u, TreeDesc& tree, const Json& j, ComponentDesc& out,
                        const ObjectDesc& owner, const std::string& pointer);
    void ParseFields(Unit& u, const TypeInfo& type, const Json& fields, const std::string& pointer,
                     const std::string& path, std::vector<FieldDesc>& out);
    // Reports the required fields of `type` that the asset or component `j` leaves out or sets
    // to null.
    void RequireFields(Unit& u, const TypeInfo& type, const Json& j, const std::string& pointer,
                       const std::string& path);
    void DeclareId(Unit& u, TreeDesc& tree, std::string_view id, IdEntry entry,
                   const std::string& path);
    void Problem(Unit& u, const std::string& pointer, const std::string& path,
                 const std::string& field, std::string message) {
        u.parseProblems.push_back(
            MakeProblem(u.file, u.doc.get(), pointer, path, field, std::move(message)));
    }
    // Reports keys of an object that its kind doesn't have.
    void OnlyKeys(Unit& u, const Json& j, const std::string& pointer, const std::string& path,
                  std::initializer_list<const char*> keys, const char* what);

    void CheckUnit(Unit& u);
    void CheckTree(Unit& u, TreeDesc& tree, std::vector<ObjectDesc>& objects);
    void CheckFields(Unit& u, const TreeDesc* tree, const std::string& path,
                     const std::vector<FieldDesc>& fields);
    // The instance among `objects` (children included) through which they contain the template
    // `name`, directly or through other templates; nullptr if none.
    const ObjectDesc* SelfInstance(const std::vector<ObjectDesc>& objects, const std::string& name,
                                   std::unordered_set<std::string>& seen);

    ContentLoader::State& state_;
    // Units are held by pointer because the maps below, the origins and references to units inside
    // Parse must stay right while this list grows.
    std::vector<std::unique_ptr<Unit>> units_;
    std::unordered_map<std::string, std::pair<Unit*, Asset*>> stagedAssets_;
    std::unordered_map<std::string, Unit*> stagedTemplates_;
    std::unordered_map<std::string, Unit*> stagedScenes_;
    // Assets and templates share one set of names. Scenes are kept apart, so a scene may have the
    // name of an asset.
    std::unordered_map<std::string, std::string> nameFiles_;  // asset or template name -> file
    std::vector<Asset*> loaded_;
    std::unordered_map<const Object*, Origin> origins_;
    std::vector<ContentProblem> warnings_;
    std::vector<ContentProblem> checkErrors_;
    // Problems found after the check pass: while setting asset fields, in checks of components
    // against their objects, and in OnLoaded. They make Load return false without marking a unit
    // as failed.
    std::vector<ContentProblem> commitProblems_;
};

// Gives the most exact place known: the line of the named value, else the line of the asset or
// template. A subject that is not from this load, or none at all, is reported under "(content)"
// without a line.
ContentProblem LoadRun::CheckProblem(ContentProblem::Severity severity, const Object* subject,
                                     std::string field, std::string message) const {
    ContentProblem p{severity, "", 0, "", std::move(field), std::move(message)};
    auto it = subject ? origins_.find(subject) : origins_.end();
    if (it == origins_.end()) {
        p.file = "(content)";
        if (subject) p.path = subject->name;
        return p;
    }
    const Origin& o = it->second;
    p.file = o.file;
    p.path = o.path;
    p.line = o.line;
    if (o.doc && !o.fieldsPointer.empty() && !p.field.empty()) {
        // "transitions[2].to" is the value at <fields>/transitions/2/to.
        std::string pointer = o.fieldsPointer + "/";
        // A dot or opening bracket becomes a slash and a closing bracket a null character, which
        // the next line removes. With the fields at /assets/0/fields, "transitions[2].to" becomes
        // /assets/0/fields/transitions/2/to. Dropping the bracket matters, since turning it into a
        // slash as well would put an empty step before "to".
        for (char c : p.field) pointer += c == '.' || c == '[' ? '/' : c == ']' ? '\0' : c;
        std::erase(pointer, '\0');
        // A result of 0 means the value was not found, and the asset's own line set above stays.
        if (int line = o.doc->LineOf(pointer)) p.line = line;
    }
    return p;
}

// The tree is null for an asset and for an object's plain settings, and LoadRun::Resolve then
// refuses {"ref": ...}. Tree and base are kept as pointers, so both have to outlive the context.
LoadContext::LoadContext(LoadRun& run, Unit& unit, std::vector<ContentProblem>& sink,
                         const TreeDesc* tree, std::string path, std::string label,
                         const Json* base, bool applying)
    : DecodeContext(run.registry()),
      run_(run),
      unit_(unit),
      sink_(sink),
      tree_(tree),
      path_(std::move(path)),
      label_(std::move(label)),
      base_(base),
      applying_(applying) {}

std::optional<ContentRef> LoadContext::Resolve(const Json& v) {
    return run_.Resolve(v, tree_, *this);
}

// --- Parse --------------------------------------------------------------------------------

void LoadRun::Parse(const ContentSource& source) {
    auto unit = std::make_unique<Unit>();
    Unit& u = *unit;
    // Added before anything can go wrong, so that TakeProblems finds the problems of a file that
    // can't be read as JSON too. The reference u stays valid because the list holds pointers.
    units_.push_back(std::move(unit));
    u.file = source.path;
    u.doc = JsonDocument::Parse(source.text);
    // Such a unit keeps the kind Unknown and has no tree, and the later passes leave it alone.
    if (!u.doc->ok()) {
        u.parseProblems.push_back({ContentProblem::Severity::Error, u.file, u.doc->errorLine(), "",
                                   "", "invalid JSON: " + u.doc->error()});
        u.failed = true;
        return;
    }
    // Fails the file, but parsing goes on so that its other errors are reported in the same run.
    for (const JsonDocument::DuplicateKey& d : u.doc->duplicateKeys())
        u.parseProblems.push_back({ContentProblem::Severity::Error, u.file, d.line, "", d.key,
                                   "this key appears twice in its object"});
    const Json& root = u.doc->root();
    // The first of these keys that is found decides the kind, and OnlyKeys reports what doesn't
    // fit it. A document with both "template" and "scene" is read as a template, and "scene" comes
    // out as an unknown key. In the "type" form the root is itself one asset, hence its empty
    // pointer.
    if (root.is_object() && root.contains("assets")) {
        u.kind = UnitKind::Assets;
        OnlyKeys(u, root, "", "", {"assets"}, "an asset file");
        ParseAssets(u, root["assets"], "/assets");
    } else if (root.is_object() && root.contains("type")) {
        u.kind = UnitKind::Assets;
        ParseAsset(u, root, "");
    } else if (root.is_object() && (root.contains("template") || root.contains("scene"))) {
        u.kind = root.contains("template") ? UnitKind::Template : UnitKind::Scene;
        ParseTree(u, root);
    } else if (root.is_object() && root.contains("build")) {
        u.kind = UnitKind::Build;
        OnlyKeys(u, root, "", "", {"build"}, "a build list");
        const Json& list = root["build"];
        if (!list.is_array()) {
            Problem(u, "/build", "", "build", "expected a list of scene names");
        } else {
            for (size_t i = 0; i < list.size(); ++i) {
                std::string pointer = "/build/" + std::to_string(i);
                if (list[i].is_string())
                    u.build.emplace_back(list[i].get<std::string>(), pointer);
                else
                    Problem(u, pointer, "", "build[" + std::to_string(i) + "]",
                            "expected a scene name");
            }
        }
        // Over several loads, only the file that gave the current build list may give one again.
        if (!state_.buildFile.empty() && state_.buildFile != u.file)
            Problem(u, "", "", "", "a build list was already given by " + state_.buildFile);
        // The loop sees the units parsed so far, so of two build lists in one load the later one
        // is reported. LoadFolder sorts its files, which makes that the same file on each run.
        for (auto& other : units_)
            if (other.get() != &u && other->kind == UnitKind::Build)
                Problem(u, "", "", "", "a build list is already given by " + other->file);
    } else {
        Problem(u, "", "", "",
                "not a content document: expected an object with \"assets\", \"type\", "
                "\"template\", \"scene\" or "
                "\"build\"");
    }
    if (!u.parseProblems.empty()) u.failed = true;
}

// Catches misspelt keys, which would otherwise be ignored without a word. "positon" in a transform
// gives "unknown key in a transform (it may have position, rotation, scale)".
void LoadRun::OnlyKeys(Unit& u, const Json& j, const std::string& pointer, const std::string& path,
                       std::initializer_list<const char*> keys, const char* what) {
    for (const auto& [keyText, value] : j.items()) {
        const std::string key(keyText);
        bool known = false;
        for (const char* k : keys) known = known || key == k;
        if (known) continue;
        std::string list;
        for (const char* k : keys) list += (list.empty() ? "" : ", ") + std::string(k);
        // A key may hold a slash, which separates the steps of a JSON pointer, so it is escaped
        // before being added: "a/b" becomes "a~1b".
        Problem(u, pointer + "/" + JsonDocument::EscapeToken(key), path, key,
                std::string("unknown key in ") + what + " (it may have " + list + ")");
    }
}

// Reports a name already in use and otherwise claims it for this file, so it must be called once
// per asset or template. It looks at this load first, then at the loader's earlier loads, which
// can both name the file, and last at the library, which may hold assets that did not come through
// this loader.
bool LoadRun::NameTaken(const std::string& name, Unit& u, const std::string& pointer,
                        const char* what) {
    if (auto it = nameFiles_.find(name); it != nameFiles_.end()) {
        Problem(u, pointer, name, "name",
                std::string("duplicate ") + what + " name: " + Quoted(name) +
                    " is already used in " + it->second);
        return true;
    }
    if (auto it = state_.loadedNames.find(name); it != state_.loadedNames.end()) {
        Problem(u, pointer, name, "name",
                std::string("duplicate ") + what + " name: " + Quoted(name) + " was loaded from " +
                    it->second);
        return true;
    }
    if (state_.library.Find<Asset>(name)) {
        Problem(u, pointer, name, "name",
                std::string("duplicate ") + what + " name: " + Quoted(name) +
                    " is already in the asset library");
        return true;
    }
    nameFiles_[name] = u.file;
    return false;
}

void LoadRun::ParseAssets(Unit& u, const Json& list, const std::string& pointer) {
    if (!list.is_array()) {
        Problem(u, pointer, "", "assets", "expected a list of assets");
        return;
    }
    for (size_t i = 0; i < list.size(); ++i)
        ParseAsset(u, list[i], pointer + "/" + std::to_string(i));
}

void LoadRun::ParseAsset(Unit& u, const Json& j, const std::string& pointer) {
    if (!j.is_object()) {
        Problem(u, pointer, "", "",
                "expected an asset {\"type\": ..., \"name\": ..., \"fields\": {...}}");
        return;
    }
    OnlyKeys(u, j, pointer, "", {"type", "name", "fields"}, "an asset");
    AssetEntry entry;
    entry.pointer = pointer;
    // The name is settled before the type because later problems of the asset are reported under
    // it. It is claimed even if the type turns out wrong, so a second asset of that name still
    // shows up as a duplicate.
    if (!j.contains("name") || !j["name"].is_string() || j["name"].str().empty()) {
        Problem(u, pointer + "/name", "", "name", "an asset needs a \"name\" (a non-empty text)");
        return;
    }
    entry.name = j["name"].get<std::string>();
    if (NameTaken(entry.name, u, pointer + "/name", "asset")) return;
    if (!j.contains("type") || !j["type"].is_string()) {
        Problem(u, pointer + "/type", entry.name, "type",
                "an asset needs a \"type\" (a registered asset type)");
        return;
    }
    const std::string typeName = j["type"].get<std::string>();
    entry.type = state_.registry.Find(typeName);
    if (!entry.type || entry.type->kind != TypeKind::Asset) {
        Problem(u, pointer + "/type", entry.name, "type",
                entry.type ? Quoted(typeName) + " is not an asset type"
                           : "unknown asset type " + Quoted(typeName));
        return;
    }
    if (!entry.type->createAsset) {
        Problem(u, pointer + "/type", entry.name, "type",
                Quoted(typeName) + " can't be created from content");
        return;
    }
    if (j.contains("fields"))
        ParseFields(u, *entry.type, j["fields"], pointer + "/fields", entry.name, entry.fields);
    RequireFields(u, *entry.type, j, pointer, entry.name);
    // Created even if some of its fields had problems. An asset that refers to it then finds it
    // staged in a failed file and is reported as blocked, not as naming an unknown asset. Its
    // field values are set later, in Apply.
    entry.staged = entry.type->createAsset();
    entry.staged->name = entry.name;
    stagedAssets_[entry.name] = {&u, entry.staged.get()};
    u.assets.push_back(std::move(entry));
}

// Matches keys to registered fields and leaves the values undecoded, since they may refer to
// documents that have not been parsed yet. A bad key is reported and skipped, so the fields after
// it are still looked at.
void LoadRun::ParseFields(Unit& u, const TypeInfo& type, const Json& fields,
                          const std::string& pointer, const std::string& path,
                          std::vector<FieldDesc>& out) {
    if (!fields.is_object()) {
        Problem(u, pointer, path, type.name,
                "expected the fields as an object {\"field\": value, ...}");
        return;
    }
    out.reserve(fields.size());
    for (const auto& [keyText, value] : fields.items()) {
        const std::string key(keyText);
        std::string p = pointer + "/" + JsonDocument::EscapeToken(key);
        const FieldInfo* field = type.FindField(key);
        if (!field) {
            Problem(u, p, path, type.name + "." + key, type.name + " has no field " + Quoted(key));
            continue;
        }
        // The field exists but has no codec to read it from JSON, which gets a message of its own
        // so that the author doesn't look for a typing error.
        if (!field->codec) {
            Problem(u, p, path, type.name + "." + key, "the field can't be set from content");
            continue;
        }
        out.push_back({field, &value, &type, nullptr});
    }
}

void LoadRun::ParseTree(Unit& u, const Json& root) {
    auto tree = std::make_shared<TreeDesc>();
    tree->file = u.file;
    tree->doc = u.doc;
    if (u.kind == UnitKind::Template) {
        tree->kind = "template";
        OnlyKeys(u, root, "", "", {"template"}, "a template file");
        tree->roots.resize(1);
        ParseObject(u, *tree, root["template"], tree->roots[0], "/template", "");
        tree->name = tree->roots[0].name;
        // A template goes by the name of its root object; the name is empty when the root was not
        // an object at all. The Prefab is made here without a builder so that references can
        // already point at its final address; Commit gives it the builder.
        if (!tree->name.empty() && !NameTaken(tree->name, u, "/template/name", "template")) {
            u.prefab = std::make_unique<Prefab>(tree->name, nullptr);
            stagedTemplates_[tree->name] = &u;
        }
    } else {
        tree->kind = "scene";
        OnlyKeys(u, root, "", "", {"scene", "objects"}, "a scene file");
        if (!root["scene"].is_string() || root["scene"].str().empty()) {
            Problem(u, "/scene", "", "scene", "expected the scene's name");
        } else {
            tree->name = root["scene"].get<std::string>();
            // Scene names are compared only with other scenes, those of this load and those
            // committed before.
            if (stagedScenes_.count(tree->name) || state_.scenes.count(tree->name))
                Problem(u, "/scene", tree->name, "scene",
                        "duplicate scene name " + Quoted(tree->name));
            else
                stagedScenes_[tree->name] = &u;
        }
        if (root.contains("objects")) {
            const Json& objects = root["objects"];
            if (!objects.is_array()) {
                Problem(u, "/objects", tree->name, "objects", "expected a list of objects");
            } else {
                // Sized at once because DeclareId stores the addresses of these entries.
                tree->roots.resize(objects.size());
                for (size_t i = 0; i < objects.size(); ++i)
                    ParseObject(u, *tree, objects[i], tree->roots[i],
                                "/objects/" + std::to_string(i), "");
            }
        }
    }
    // Set even when the tree has problems: CheckUnit reads it for each template or scene,
    // including those that failed to parse.
    u.tree = std::move(tree);
}

// Records an id for references and overrides. With a duplicate the first entry stays and the
// second is reported with the line of the first. An id with a slash could not be reached: "a/b" in
// a reference means the id "b" inside the instance "a".
void LoadRun::DeclareId(Unit& u, TreeDesc& tree, std::string_view id, IdEntry entry,
                        const std::string& path) {
    const int at = entry.json->line();
    if (id.find('/') != std::string::npos) {
        u.parseProblems.push_back(MakeProblem(
            u.file, at, path, "id", "an id can't contain '/' (it separates ids in references)"));
        return;
    }
    auto [it, added] = tree.ids.emplace(id, entry);
    if (!added) {
        int line = it->second.json->line();
        u.parseProblems.push_back(MakeProblem(u.file, at, path, "id",
                                              "duplicate id " + Quoted(id) + " (first used" +
                                                  (line ? " on line " + std::to_string(line) : "") +
                                                  ")"));
    }
}

// Reads one object and, by recursion, its children, building paths such as "Level/Gate" for
// messages. The description is written in place through out, and that address must be final, since
// the ids declared on the way keep it.
void LoadRun::ParseObject(Unit& u, TreeDesc& tree, const Json& j, ObjectDesc& out,
                          const std::string& pointer, const std::string& parentPath) {
    out.json = &j;
    if (!j.is_object()) {
        Problem(u, pointer, parentPath, "",
                "expected an object {\"name\": ..., \"components\": [...], ...}");
        return;
    }
    // The "prefab" key alone makes an object an instance. An instance can't have components or
    // children of its own; it changes the template's components through "overrides".
    bool instance = j.contains("prefab");
    if (instance) {
        OnlyKeys(u, j, pointer, parentPath,
                 {"prefab", "name", "id", "tag", "layer", "active", "transform", "overrides"},
                 "a template instance");
        if (j["prefab"].is_string() && !j["prefab"].str().empty())
            out.prefabName = j["prefab"].get<std::string>();
        else
            Problem(u, pointer + "/prefab", parentPath, "prefab", "expected the template's name");
    } else {
        OnlyKeys(u, j, pointer, parentPath,
                 {"name", "id", "tag", "layer", "active", "transform", "components", "children"},
                 "an object");
    }
    if (j.contains("name") && j["name"].is_string() && !j["name"].str().empty()) {
        out.name = j["name"].str();
        out.nameGiven = true;
    } else if (j.contains("name") || !instance) {
        Problem(u, pointer + "/name", parentPath, "name",
                "an object needs a \"name\" (a non-empty text)");
        out.name = instance ? j["prefab"].str() : "?";
    } else {
        out.name = j["prefab"].str();
    }
    out.path =
        parentPath.empty() ? std::string(out.name) : parentPath + "/" + std::string(out.name);

    // Plain settings decode through the same codecs as fields.
    LoadContext ctx(*this, u, u.parseProblems, nullptr, out.path, "", &j);
    // Decodes an optional setting into a scratch value. The context reports into u.parseProblems,
    // so an unchanged size shows that decoding went well; only then is the target set. After an
    // error it stays empty, like a setting that was not written.
    auto read = [&](const char* key, auto& target) {
        if (!j.contains(key)) return;
        DecodeScope scope(ctx, key, key);
        std::remove_cvref_t<decltype(*target)> value{};
        size_t before = u.parseProblems.size();
        Codec<decltype(value)>::Decode(j[key], value, ctx);
        if (u.parseProblems.size() == before) target = value;
    };
    read("tag", out.tag);
    read("layer", out.layer);
    read("active", out.active);
    if (out.layer && (*out.layer < 0 || *out.layer > 31))
        Problem(u, pointer + "/layer", out.path, "layer", "a layer is from 0 to 31");
    if (j.contains("transform")) {
        const Json& t = j["transform"];
        DecodeScope scope(ctx, "transform", "transform");
        if (!t.is_object()) {
            ctx.Error(
                "expected {\"position\": [x, y, z], \"rotation\": [x, y, z], \"scale\": [x, y, "
                "z]}");
        } else {
            OnlyKeys(u, t, pointer + "/transform", out.path, {"position", "rotation", "scale"},
                     "a transform");
            auto vec = [&](const char* key, std::optional<Vector3>& target) {
                if (!t.contains(key)) return;
                // Nested inside the "transform" scope, so an error is labelled
                // "transform.position" and its line is looked up at /transform/position below the
                // object.
                DecodeScope inner(ctx, std::string(".") + key, key);
                Vector3 v;
                // Three numbers are written starting at x, which relies on x, y and z lying next
                // to each other in Vector3.
                if (codec::ReadFloats(t[key], &v.x, 3, ctx)) target = v;
            };
            vec("position", out.position);
            vec("rotation", out.rotation);
            vec("scale", out.scale);
        }
    }
    if (j.contains("id")) {
        if (j["id"].is_string() && !j["id"].str().empty()) {
            out.id = j["id"].str();
            DeclareId(u, tree, out.id, {&out, nullptr, &j["id"]}, out.path);
        } else {
            Problem(u, pointer + "/id", out.path, "id", "expected an id (a non-empty text)");
        }
    }
    if (instance) {
        if (j.contains("overrides")) {
            const Json& o = j["overrides"];
            if (!o.is_object()) {
                Problem(u, pointer + "/overrides", out.path, "overrides",
                        "expected {\"<component id>\": {\"field\": value, ...}, ...}");
            } else {
                // Only the target and its value are kept for now. The field names can't be looked
                // up before the component's type is known, and the template may be in a document
                // parsed later, so CheckTree fills the empty list.
                for (const auto& [key, value] : o.items())
                    out.overrides.push_back(
                        {std::string(key),
                         &value,
                         pointer + "/overrides/" + JsonDocument::EscapeToken(key),
                         {}});
            }
        }
        return;
    }
    if (j.contains("components")) {
        const Json& list = j["components"];
        if (!list.is_array()) {
            Problem(u, pointer + "/components", out.path, "components",
                    "expected a list of components");
        } else {
            out.components.resize(list.size());
            for (size_t i = 0; i < list.size(); ++i)
                ParseComponent(u, tree, list[i], out.components[i], out,
                               pointer + "/components/" + std::to_string(i));
        }
    }
    if (j.contains("children")) {
        const Json& list = j["children"];
        if (!list.is_array()) {
            Problem(u, pointer + "/children", out.path, "children", "expected a list of objects");
        } else {
            out.children.resize(list.size());
            for (size_t i = 0; i < list.size(); ++i)
                ParseObject(u, tree, list[i], out.children[i],
                            pointer + "/children/" + std::to_string(i), out.path);
        }
    }
}

// The type comes first, because both the fields and an id depend on it: a reference to the id is
// checked against this type. Without a usable type the function returns and leaves the entry
// blank.
void LoadRun::ParseComponent(Unit& u, TreeDesc& tree, const Json& j, ComponentDesc& out,
                             const ObjectDesc& owner, const std::string& pointer) {
    if (!j.is_object()) {
        Problem(u, pointer, owner.path, "",
                "expected a component {\"type\": ..., \"fields\": {...}}");
        return;
    }
    OnlyKeys(u, j, pointer, owner.path, {"type", "id", "enabled", "fields"}, "a component");
    if (!j.contains("type") || !j["type"].is_string()) {
        Problem(u, pointer + "/type", owner.path, "type",
                "a component needs a \"type\" (a registered component type)");
        return;
    }
    const std::string typeName = j["type"].get<std::string>();
    const TypeInfo* type = state_.registry.Find(typeName);
    if (!type || type->kind != TypeKind::Component) {
        Problem(u, pointer + "/type", owner.path, "type",
                type ? Quoted(typeName) + " is not a component type"
                     : "unknown component type " + Quoted(typeName));
        return;
    }
    if (!type->addComponent) {
        Problem(u, pointer + "/type", owner.path, "type",
                Quoted(typeName) + " can't be created from content");
        return;
    }
    out.type = type;
    out.value = &j;
    if (j.contains("enabled")) {
        if (j["enabled"].is_boolean())
            out.enabled = j["enabled"].get<bool>();
        else
            Problem(u, pointer + "/enabled", owner.path, typeName + ".enabled",
                    "expected true or false");
    }
    if (j.contains("id")) {
        if (j["id"].is_string() && !j["id"].str().empty()) {
            out.id = j["id"].str();
            DeclareId(u, tree, out.id, {&owner, &out, &j["id"]}, owner.path);
        } else {
            Problem(u, pointer + "/id", owner.path, typeName + ".id",
                    "expected an id (a non-empty text)");
        }
    }
    if (j.contains("fields"))
        ParseFields(u, *type, j["fields"], pointer + "/fields", owner.path, out.fields);
    // Runs even when "fields" is missing, since that leaves out the required fields as well.
    RequireFields(u, *type, j, pointer, owner.path);
}

// A required field written as null is reported at its own line. One that was left out has no line,
// so the problem goes to the line of the asset or component.
void LoadRun::RequireFields(Unit& u, const TypeInfo& type, const Json& j,
                            const std::string& pointer, const std::string& path) {
    const Json* fields = j.find("fields");
    for (const FieldInfo* f : type.AllFields()) {
        std::string problem = codec::RequiredProblem(*f, fields);
        if (problem.empty()) continue;
        const bool given = fields && fields->contains(f->name);
        Problem(u, given ? pointer + "/fields/" + JsonDocument::EscapeToken(f->name) : pointer,
                path, type.name + "." + f->name, std::move(problem));
    }
}

// --- Check --------------------------------------------------------------------------------

void LoadRun::Check() {
    // Every document is checked once, even one that already failed to parse, so all the errors
    // of a file come out together.
    for (auto& u : units_) {
        // A unit that used a later one may have passed here before that one failed. Cascade
        // catches this.
        CheckUnit(*u);
        if (!u->checkProblems.empty() || !u->blockedBy.empty()) u->failed = true;
    }
    Cascade();
}

// Say a scene uses the template A, A uses B, and B has an error. If they are checked in that
// order, only B fails at first. The first round then fails A, the second round the scene, and the
// third finds nothing new and ends the loop. Each further round needs at least one newly failed
// unit, so the loop is sure to end.
void LoadRun::Cascade() {
    // A file failing can make others fail (they refer to it): repeat until nothing changes.
    for (bool changed = true; changed;) {
        changed = false;
        for (auto& u : units_) {
            if (u->failed) continue;
            // CheckUnit adds to both lists, so results of the last check would otherwise be
            // reported again. Failed units are skipped above and keep theirs.
            u->checkProblems.clear();
            u->blockedBy.clear();
            CheckUnit(*u);
            if (!u->checkProblems.empty() || !u->blockedBy.empty()) {
                u->failed = true;
                changed = true;
            }
        }
    }
}

// Each field gets its own context because the label and the value that lines are looked up from
// differ. The tree is the one references are resolved in, null for the fields of an asset.
void LoadRun::CheckFields(Unit& u, const TreeDesc* tree, const std::string& path,
                          const std::vector<FieldDesc>& fields) {
    for (const FieldDesc& f : fields) {
        LoadContext ctx(*this, u, u.checkProblems, tree, path, f.Label(), f.value);
        codec::CheckEntries(*f.field, *f.value, ctx);
        f.field->codec->Check(*f.value, ctx);
    }
}

void LoadRun::CheckUnit(Unit& u) {
    switch (u.kind) {
        case UnitKind::Assets:
            for (const AssetEntry& a : u.assets) CheckFields(u, nullptr, a.name, a.fields);
            break;
        case UnitKind::Template: {
            // Comes before the other checks because a template that contains itself could never be
            // built to the end, and ForEachLayer relies on such templates having failed.
            std::unordered_set<std::string> seen;
            if (const ObjectDesc* o = SelfInstance(u.tree->roots, u.tree->name, seen))
                u.checkProblems.push_back(MakeProblem(
                    u.file, o->json->find("prefab")->line(), o->path, "prefab",
                    "the template " + Quoted(u.tree->name) + " contains itself" +
                        (o->prefabName == u.tree->name ? ""
                                                       : " through " + Quoted(o->prefabName))));
            [[fallthrough]];
        }
        case UnitKind::Scene:
            // For a template, a problem at this point means that it contains itself, and its tree
            // is then not checked further.
            if (u.checkProblems.empty()) CheckTree(u, *u.tree, u.tree->roots);
            break;
        case UnitKind::Build:
            for (const auto& [name, pointer] : u.build) {
                auto it = stagedScenes_.find(name);
                std::string problem;
                // A scene of this load is looked at first. If it failed, the build list is blocked
                // by it, which is not an error of the list itself; a name found neither here nor
                // in earlier loads is one.
                if (it != stagedScenes_.end()) {
                    if (it->second->failed)
                        u.Block("the scene " + Quoted(name), it->second->file,
                                u.doc->LineOf(pointer));
                } else if (!state_.scenes.count(name)) {
                    problem = "unknown scene " + Quoted(name);
                }
                if (!problem.empty())
                    u.checkProblems.push_back(
                        MakeProblem(u.file, u.doc.get(), pointer, "", "build", problem));
            }
            break;
        case UnitKind::Unknown:
            break;
    }
}

// Returns the instance in the outermost list, not the one deep inside another template, so that
// the problem gets a line of the file being checked. If A holds B and B holds A, the check of A
// returns the instance of B, and the message says "through 'B'". The seen set ends the search in
// cycles that don't pass through the name: with A, B, C and back to B, the second B is not
// entered.
const ObjectDesc* LoadRun::SelfInstance(const std::vector<ObjectDesc>& objects,
                                        const std::string& name,
                                        std::unordered_set<std::string>& seen) {
    for (const ObjectDesc& o : objects) {
        if (!o.prefabName.empty()) {
            if (o.prefabName == name) return &o;
            if (seen.insert(o.prefabName).second)
                if (auto inner = TemplateTree(o.prefabName);
                    inner && SelfInstance(inner->roots, name, seen))
                    return &o;
        }
        if (const ObjectDesc* found = SelfInstance(o.children, name, seen)) return found;
    }
    return nullptr;
}

// Returns a template of this load even if it failed. Callers for whom that matters test the unit's
// flag themselves or use FindTemplate.
std::shared_ptr<const TreeDesc> LoadRun::TemplateTree(const std::string& name) const {
    if (auto it = stagedTemplates_.find(name); it != stagedTemplates_.end())
        return it->second->tree;
    if (auto it = state_.templates.find(name); it != state_.templates.end()) return it->second;
    return nullptr;
}

// Tells two cases apart. A template whose file failed blocks the file using it, which gets one
// short line at the end, while an unknown name is an error of the using file. The caller gets null
// in both cases.
const TreeDesc* LoadRun::FindTemplate(const std::string& name, LoadContext& ctx) {
    if (auto it = stagedTemplates_.find(name); it != stagedTemplates_.end()) {
        if (it->second->failed) {
            ctx.Blocked("the template " + Quoted(name), it->second->file);
            return nullptr;
        }
        return it->second->tree.get();
    }
    if (auto it = state_.templates.find(name); it != state_.templates.end())
        return it->second.get();
    ctx.Error("unknown template " + Quoted(name));
    return nullptr;
}

// Checks component fields and matches the overrides of instances to the template's components. It
// may run several times for one tree, as Cascade checks the unit again.
void LoadRun::CheckTree(Unit& u, TreeDesc& tree, std::vector<ObjectDesc>& objects) {
    for (ObjectDesc& o : objects) {
        for (const ComponentDesc& c : o.components) CheckFields(u, &tree, o.path, c.fields);
        CheckTree(u, tree, o.children);
        if (o.prefabName.empty()) continue;
        LoadContext ctx(*this, u, u.checkProblems, &tree, o.path, "prefab", o.json->find("prefab"));
        const TreeDesc* templ = FindTemplate(o.prefabName, ctx);
        for (OverrideDesc& ov : o.overrides) {
            // Emptied first because an earlier round may have filled it; otherwise each override
            // would be checked and later applied more than once.
            ov.fields.clear();
            if (!templ) continue;
            // Finds only ids declared in the template's own tree. Components inside a further
            // instance within it are listed in that template's tree and can't be overridden from
            // here. The id of an object has no component and is refused the same way.
            auto it = templ->ids.find(ov.target);
            const ComponentDesc* target = it == templ->ids.end() ? nullptr : it->second.component;
            if (!target) {
                u.checkProblems.push_back(
                    MakeProblem(u.file, u.doc.get(), ov.pointer, o.path, "overrides." + ov.target,
                                "the template " + Quoted(o.prefabName) +
                                    " has no component with the id " + Quoted(ov.target)));
                continue;
            }
            if (!ov.value->is_object()) {
                u.checkProblems.push_back(
                    MakeProblem(u.file, u.doc.get(), ov.pointer, o.path, "overrides." + ov.target,
                                "expected the fields as an object {\"field\": value, ...}"));
                continue;
            }
            for (const auto& [keyText, value] : ov.value->items()) {
                const std::string key(keyText);
                std::string p = ov.pointer + "/" + JsonDocument::EscapeToken(key);
                std::string label = "overrides." + ov.target + "." + target->type->name + "." + key;
                const FieldInfo* field = target->type->FindField(key);
                if (!field || !field->codec) {
                    u.checkProblems.push_back(
                        MakeProblem(u.file, u.doc.get(), p, o.path, label,
                                    target->type->name + " has no field " + Quoted(key)));
                    continue;
                }
                // Only the fields named in the override are tested. Leaving out a required field
                // is fine here, as the template's value stays, but setting it to null is not.
                if (std::string problem = codec::RequiredProblem(*field, ov.value);
                    !problem.empty()) {
                    u.checkProblems.push_back(
                        MakeProblem(u.file, u.doc.get(), p, o.path, label, std::move(problem)));
                    continue;
                }
                ov.fields.push_back({field, &value, target->type, &ov.target});
            }
        }
        if (templ) {
            // Checked against this tree and not the template's, so a reference in an override
            // names ids of the file it is written in.
            for (const OverrideDesc& ov : o.overrides) CheckFields(u, &tree, o.path, ov.fields);
        }
    }
}

// The counterpart of BuildContext::Resolve for checking and for setting asset fields. Assets and
// templates resolve to their actual objects, while a local reference gives only a type, since
// scene objects don't exist until the tree is built.
std::optional<ContentRef> LoadRun::Resolve(const Json& v, const TreeDesc* tree, LoadContext& ctx) {
    std::optional<RefSyntax> syntax = ParseRef(v, ctx);
    if (!syntax) return std::nullopt;
    const std::string& name = syntax->name;
    switch (syntax->kind) {
        case RefSyntax::Null:
            return ContentRef{};
        case RefSyntax::Local: {
            if (!tree) {
                ctx.Error(
                    "{\"ref\": ...} names an object or component of the same scene or template; an "
                    "asset can "
                    "only refer to assets and templates");
                return std::nullopt;
            }
            std::vector<std::string> parts = Split(name, '/');
            const TreeDesc* scope = tree;
            // For "gate/lever", "gate" has to be the id of a template instance in this tree. The
            // search then moves to that template, where "lever" is the last part and may be any
            // object or component. Each further part leads one template deeper.
            for (size_t i = 0; i < parts.size(); ++i) {
                auto it = scope->ids.find(parts[i]);
                if (it == scope->ids.end()) {
                    ctx.Error("no object or component with the id " + Quoted(parts[i]) +
                              " in the " + scope->kind + " " + Quoted(scope->name));
                    return std::nullopt;
                }
                const IdEntry& e = it->second;
                if (i + 1 == parts.size()) {
                    // The object is null, so the component's type and its throwAs function carry
                    // what is needed to test whether the reference fits the field.
                    if (e.component)
                        return ContentRef{nullptr, e.component->type, e.component->type->throwAs,
                                          Describe(e)};
                    // Scene objects have operations once the registry knows them.
                    return ContentRef{nullptr, state_.registry.Find<SceneObject>(),
                                      &ThrowAsSceneObject, Describe(e)};
                }
                if (e.component || e.object->prefabName.empty()) {
                    ctx.Error(Quoted(parts[i]) + " in " + Quoted(name) +
                              " is not a template instance");
                    return std::nullopt;
                }
                // The plain pointer stays good after the temporary shared pointer is gone, because
                // the staged unit or the loader's state holds the tree as well.
                scope = TemplateTree(e.object->prefabName).get();
                if (auto staged = stagedTemplates_.find(e.object->prefabName);
                    staged != stagedTemplates_.end() && staged->second->failed) {
                    ctx.Blocked("the template " + Quoted(e.object->prefabName),
                                staged->second->file);
                    return std::nullopt;
                }
                if (!scope) {
                    ctx.Error("the template " + Quoted(e.object->prefabName) + " of " +
                              Quoted(parts[i]) + " is unknown");
                    return std::nullopt;
                }
            }
            // Not reached in practice: Split gives at least one part, and the loop returns on the
            // last one.
            return std::nullopt;
        }
        case RefSyntax::Asset:
            // An asset of this load is found before the library is asked. The staged object itself
            // is returned, and it keeps its address when Commit moves it to the library, so a
            // field set in Apply stays right.
            if (auto it = stagedAssets_.find(name); it != stagedAssets_.end()) {
                if (it->second.first->failed) {
                    ctx.Blocked("the asset " + Quoted(name), it->second.first->file);
                    return std::nullopt;
                }
                Asset* a = it->second.second;
                return ContentRef{a, state_.registry.TypeOf(*a), nullptr,
                                  "the asset " + Quoted(name)};
            }
            if (Asset* a = state_.library.Find<Asset>(name))
                return ContentRef{a, state_.registry.TypeOf(*a), nullptr,
                                  "the asset " + Quoted(name)};
            if (stagedTemplates_.count(name) || state_.templates.count(name)) {
                ctx.Error(Quoted(name) + " is a template: refer to it as {\"prefab\": \"" + name +
                          "\"}");
                return std::nullopt;
            }
            ctx.Error("unknown asset " + Quoted(name));
            return std::nullopt;
        case RefSyntax::Template: {
            // The Prefab has no builder yet, but the reference only needs its address, which
            // Commit does not change.
            if (auto it = stagedTemplates_.find(name); it != stagedTemplates_.end()) {
                if (it->second->failed || !it->second->prefab) {
                    ctx.Blocked("the template " + Quoted(name), it->second->file);
                    return std::nullopt;
                }
                return ContentRef{it->second->prefab.get(), nullptr, nullptr,
                                  "the template " + Quoted(name)};
            }
            if (Prefab* p = state_.library.Find<Prefab>(name))
                return ContentRef{p, nullptr, nullptr, "the template " + Quoted(name)};
            ctx.Error("unknown template " + Quoted(name));
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// --- Checks of components against their objects ------------------------------------------

namespace {
// An object description seen through its template: a template instance has the children and
// components of the template's root.
class DescObject final : public ContentObject {
public:
    DescObject(const ObjectDesc& o, const LoadRun& run) : object_(o), run_(run) {}

    const std::string& path() const override { return object_.path; }
    bool HasObject(std::string_view childPath) const override { return Find(childPath); }
    // A component counts if it is on the object itself or on the root of any template behind it.
    // For an instance of 'Gate' whose root has the component, the answer is yes, though the
    // instance lists no components. Types derived from the named one count too.
    bool HasComponent(std::string_view childPath, std::string_view typeName) const override {
        bool found = false;
        if (const ObjectDesc* o = Find(childPath))
            ForEachLayer(*o, [&](const ObjectDesc& d) {
                for (const ComponentDesc& c : d.components)
                    if (c.type && c.type->IsA(typeName)) found = true;
            });
        return found;
    }

private:
    // Calls fn for the object, then for the root of its template, then for the root of that one's
    // template, until a root is no instance. This ends because CheckObjects skips failed units,
    // and a unit that uses a template containing itself has failed.
    template <class Fn>
    void ForEachLayer(const ObjectDesc& o, const Fn& fn) const {
        for (const ObjectDesc* d = &o; d;) {
            fn(*d);
            if (d->prefabName.empty()) break;
            auto tree = run_.TemplateTree(d->prefabName);
            d = tree && !tree->roots.empty() ? &tree->roots.front() : nullptr;
        }
    }
    // Follows object names, not ids; an empty path means the object itself. At each step the first
    // child with the name wins, searched through the layers in order, so the children a template
    // brings along are found as well.
    const ObjectDesc* Find(std::string_view childPath) const {
        const ObjectDesc* at = &object_;
        if (childPath.empty()) return at;
        for (const std::string& part : Split(std::string(childPath), '/')) {
            const ObjectDesc* next = nullptr;
            ForEachLayer(*at, [&](const ObjectDesc& d) {
                for (const ObjectDesc& child : d.children)
                    if (!next && child.name == part) next = &child;
            });
            if (!next) return nullptr;
            at = next;
        }
        return at;
    }

    const ObjectDesc& object_;
    const LoadRun& run_;
};

// Shows a check the values as written on the component. A field that was not written gives null,
// even though the built component will have a default for it.
class DescFields final : public ContentFields {
public:
    explicit DescFields(const ComponentDesc& c) : component_(c) {}

protected:
    const Json* Find(std::string_view fieldName) const override {
        for (const FieldDesc& f : component_.fields)
            if (f.field->name == fieldName) return f.value;
        return nullptr;
    }

private:
    const ComponentDesc& component_;
};
}  // namespace

// Works on the descriptions, without building any objects, and runs after Apply so that a check
// can look into the assets a component refers to.
void LoadRun::CheckObjects() {
    for (auto& u : units_) {
        if (u->failed || (u->kind != UnitKind::Template && u->kind != UnitKind::Scene)) continue;
        ForEachObject(u->tree->roots, [&](ObjectDesc& o) {
            for (const ComponentDesc& c : o.components) {
                if (!c.type || !c.type->objectCheck) continue;
                // Lines of problems are looked up from here: from the fields if any are written,
                // else from the component as a whole.
                const Json* fields =
                    c.value && c.value->contains("fields") ? &(*c.value)["fields"] : c.value;
                LoadContext ctx(*this, *u, commitProblems_, u->tree.get(), o.path, c.type->name,
                                fields);
                Engine::Guard("Content check", nullptr, [&] {
                    c.type->objectCheck(DescObject(o, *this), DescFields(c), ctx);
                });
            }
        });
    }
}

// --- Commit -------------------------------------------------------------------------------

void LoadRun::Apply() {
    // Failed units are skipped, so the content checks only see assets whose references resolved.
    // The origins recorded here are what lets Warn and Error name a file and line.
    for (auto& u : units_) {
        if (u->failed) continue;
        if (u->kind == UnitKind::Template) {
            // A template has no fields of its own, so its pointer is left empty and CheckProblem
            // always gives the line of the template itself.
            origins_[u->prefab.get()] = {
                u->file, u->doc->LineOf("/template"), u->tree->name, u->doc, "", u.get()};
            loaded_.push_back(u->prefab.get());
        }
        if (u->kind != UnitKind::Assets) continue;
        for (AssetEntry& a : u->assets) {
            for (const FieldDesc& f : a.fields) {
                // The last argument marks this as the real decoding: checking() is false, and
                // references get a site.
                LoadContext ctx(*this, *u, commitProblems_, nullptr, a.name, f.Label(), f.value,
                                true);
                f.field->Decode(*f.value, *a.staged, ctx);
            }
            origins_[a.staged.get()] = {u->file, u->doc->LineOf(a.pointer), a.name,
                                        u->doc,  a.pointer + "/fields",     u.get()};
            loaded_.push_back(a.staged.get());
        }
    }
}

void LoadRun::RunContentChecks() {
    ContentChecks::RunAll(*this);
    // A content check may have failed a file whose assets others already point to after Apply.
    // Checking again fails those others too, so no committed asset keeps a pointer to one that is
    // dropped with this run.
    Cascade();
}

// Moves the units that did not fail into the library and the loader's state: assets first, then
// templates and scenes, then the build list. A failed file does not hold back files that don't
// depend on it.
void LoadRun::Commit() {
    const TypeRegistry& registry = state_.registry;
    AssetLibrary& library = state_.library;
    std::vector<Asset*> fresh;
    for (auto& u : units_) {
        if (u->failed || u->kind != UnitKind::Assets) continue;
        for (AssetEntry& a : u->assets) {
            state_.loadedNames[a.name] = u->file;
            // Taken before the move below empties the unique_ptr.
            fresh.push_back(a.staged.get());
            library.Add(std::move(a.staged));
        }
    }
    for (auto& u : units_) {
        if (u->failed || (u->kind != UnitKind::Template && u->kind != UnitKind::Scene)) continue;
        // Links each instance to the tree of its template. Trees are shared and not copied, so the
        // order of the units doesn't matter: a template that comes later gets its own links in its
        // turn, and they are seen through the same pointer. Templates can't contain themselves at
        // this point, so the shared pointers form no cycle.
        ForEachObject(u->tree->roots, [&](ObjectDesc& o) {
            if (!o.prefabName.empty()) o.prefab = TemplateTree(o.prefabName);
        });
        std::shared_ptr<const TreeDesc> tree = u->tree;
        const TypeRegistry* reg = &registry;
        AssetLibrary* lib = &library;
        if (u->kind == UnitKind::Template) {
            // Runs each time the template is instantiated, with a new scope, so equal ids in two
            // copies don't mix. The captured tree keeps its document alive as long as the builder
            // exists. The registry and the library are plain pointers and must outlive it.
            u->prefab->builder = [tree, reg, lib](SceneObject& root) {
                TreeBuilder builder(*reg, *lib);
                BuildScope scope;
                scope.tree = tree.get();
                builder.Fill(tree->roots.front(), root, scope);
                builder.Finish();
            };
            state_.templates[tree->name] = tree;
            state_.prefabs[tree->name] = u->prefab.get();
            state_.loadedNames[tree->name] = u->file;
            library.Add(std::move(u->prefab));
        } else {
            state_.scenes[tree->name] = tree;
            state_.sceneDescriptions[tree->name] = SceneDescription{
                tree->name, [tree, reg, lib](Engine& engine) {
                    TreeBuilder builder(*reg, *lib);
                    BuildScope scope;
                    scope.tree = tree.get();
                    // The roots share one scope and one Finish, so objects under different roots
                    // can refer to each other.
                    for (const ObjectDesc& r : tree->roots)
                        builder.Fill(r, engine.CreateObject(std::string(r.name)), scope);
                    builder.Finish();
                }};
        }
    }
    for (auto& u : units_) {
        if (u->failed || u->kind != UnitKind::Build) continue;
        // A new build list replaces the old one; the names are not added to it.
        state_.buildList.clear();
        for (const auto& [name, pointer] : u->build) state_.buildList.push_back(name);
        state_.buildFile = u->file;
    }
    // Assets learn they are loaded once everything they may refer to is in place.
    for (Asset* a : fresh) {
        // A std::exception from one asset becomes an error with that asset's file and line, and
        // the remaining assets still get their call.
        try {
            a->OnLoaded();
        } catch (const std::exception& e) {
            const Origin& o = origins_[a];
            commitProblems_.push_back(
                {ContentProblem::Severity::Error, o.file, o.line, o.path, "",
                 std::string("the asset failed to set itself up: ") + e.what()});
        }
    }
}

// Gives the direct errors of all files first, then one line for each file that was only blocked,
// then problems from the later steps, and warnings last.
std::vector<ContentProblem> LoadRun::TakeProblems() {
    std::vector<ContentProblem> out;
    for (auto& u : units_) {
        for (auto& p : u->parseProblems) out.push_back(std::move(p));
        for (auto& p : u->checkProblems) out.push_back(std::move(p));
    }
    // Then one line for each document that failed only through what it uses.
    for (auto& u : units_) {
        // A file with errors of its own has been reported already, so what blocked it is left out.
        if (u->blockedBy.empty() || !u->parseProblems.empty() || !u->checkProblems.empty())
            continue;
        const Unit::Blocker& first = u->blockedBy.front();
        std::string message =
            "not loaded: it uses " + first.what + " (" + first.file + "), which could not load";
        // Only the first blocker is named. With three of them the message ends in ", and 2 more
        // that could not".
        if (u->blockedBy.size() > 1)
            message += ", and " + std::to_string(u->blockedBy.size() - 1) + " more that could not";
        out.push_back({ContentProblem::Severity::Error, u->file, first.line, "", "", message});
    }
    for (auto& p : commitProblems_) out.push_back(std::move(p));
    for (auto& p : checkErrors_) out.push_back(std::move(p));
    for (auto& p : warnings_) out.push_back(std::move(p));
    return out;
}

}  // namespace

// --- ContentLoader ------------------------------------------------------------------------

ContentLoader::ContentLoader(const TypeRegistry& registry, AssetLibrary& library)
    : ContentLoader(registry, library, Options{}) {}

// The empty initialisers stand for the members of State after options, in their order there, so a
// member added to State in between shifts them.
ContentLoader::ContentLoader(const TypeRegistry& registry, AssetLibrary& library, Options options)
    : state_(std::make_unique<State>(
          State{registry, library, options, {}, {}, {}, {}, {}, {}, {}, {}})) {}

ContentLoader::~ContentLoader() = default;

// All sources are parsed before any is checked, so they may refer to each other in any order. A
// false result does not mean that nothing was loaded: files without errors are committed all the
// same. Problems pile up over several calls, while the result covers this call only.
bool ContentLoader::Load(const std::vector<ContentSource>& sources) {
    LoadRun run(*state_);
    for (const ContentSource& s : sources) run.Parse(s);
    run.Check();
    run.Apply();
    run.CheckObjects();
    run.RunContentChecks();
    run.Commit();
    bool ok = true;
    for (ContentProblem& p : run.TakeProblems()) {
        ok = ok && !p.isError();
        if (state_->options.logProblems) {
            if (p.isError())
                Log::Error(p.ToString());
            else
                Log::Warning(p.ToString());
        }
        // Moved last, since the log above still needs the problem.
        state_->problems.push_back(std::move(p));
    }
    return ok;
}

bool ContentLoader::LoadFolder(const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    // With an error code the folder test does not throw, and a missing folder becomes an ordinary
    // problem.
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        ContentProblem p{ContentProblem::Severity::Error, dir.string(), 0, "", "",
                         "no such content folder"};
        if (state_->options.logProblems) Log::Error(p.ToString());
        state_->problems.push_back(std::move(p));
        return false;
    }
    std::vector<fs::path> files;
    // Includes subfolders. The extension is compared exactly, so "level.JSON" is not picked up.
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
    // The order in which a directory is listed depends on the system. Sorting fixes the order of
    // the messages, and which of two files with the same name is called the duplicate.
    std::sort(files.begin(), files.end());
    std::vector<ContentSource> sources;
    for (const fs::path& f : files) {
        // Opened as binary so that the text reaches the parser without any conversion of line
        // ends.
        std::ifstream in(f, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // The generic form has forward slashes on every platform, so messages and file comparisons
        // look the same everywhere.
        sources.push_back({f.generic_string(), text.str()});
    }
    return Load(sources);
}

const std::vector<ContentProblem>& ContentLoader::problems() const {
    return state_->problems;
}

// Counts over all loads of this loader so far, not just the last one.
size_t ContentLoader::errorCount() const {
    return static_cast<size_t>(std::count_if(state_->problems.begin(), state_->problems.end(),
                                             [](const ContentProblem& p) { return p.isError(); }));
}

size_t ContentLoader::warningCount() const {
    return state_->problems.size() - errorCount();
}

// Returns copies in the order of the build list. A name that has no scene description is passed
// over.
std::vector<SceneDescription> ContentLoader::BuildList() const {
    std::vector<SceneDescription> out;
    for (const std::string& name : state_->buildList)
        if (auto it = state_->sceneDescriptions.find(name); it != state_->sceneDescriptions.end())
            out.push_back(it->second);
    return out;
}

// The pointer leads into a map whose entries are added but not removed, so it stays valid as long
// as the loader lives.
const SceneDescription* ContentLoader::FindScene(std::string_view name) const {
    auto it = state_->sceneDescriptions.find(name);
    return it == state_->sceneDescriptions.end() ? nullptr : &it->second;
}

// Knows only the templates that this loader committed, not others that may be in the library.
Prefab* ContentLoader::FindPrefab(std::string_view name) const {
    auto it = state_->prefabs.find(name);
    return it == state_->prefabs.end() ? nullptr : it->second;
}

}  // namespace engine
