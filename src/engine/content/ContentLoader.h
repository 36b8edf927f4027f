// The content loader: turns the JSON documents of a content folder into assets (in the asset
// library), templates (Prefabs) and scenes (SceneDescriptions for the build list), entirely
// through the type registry. content/README.md describes the format.
//
// A load checks everything before it adds anything: types, fields, value kinds, references,
// operation names and ids. Every problem of a file is reported, with its file, line, object
// path and field, and a file with an error adds nothing (nor does a file that depends on it).
// Content that loaded builds without failing; a template builds a fresh tree each time, so
// references inside it point into the new copy.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

struct ContentProblem {
    enum class Severity { Error, Warning };
    Severity severity = Severity::Error;
    std::string file;
    int line = 0;       // from 1; 0 when unknown
    std::string path;   // the object path ("Level/Gates/GateLeft") or asset name
    std::string field;  // "Gate.amount", "Spinner.onDone[1].op"
    std::string message;

    bool isError() const { return severity == Severity::Error; }
    // "file:line: path: field: message"; parts that are unknown are left out, and a warning's
    // message starts with "warning: ".
    std::string ToString() const;
};

// One document given in memory; `path` names it in problems.
struct ContentSource {
    std::string path;
    std::string text;
};

class ContentLoader {
public:
    struct Options {
        bool logProblems = true;  // also log every problem (errors as errors) as it is found
    };

    // Types come from `registry`; what loads goes into `library` (the game's is
    // AssetLibrary::Global(); checks and tests use one of their own).
    ContentLoader(const TypeRegistry& registry, AssetLibrary& library);
    ContentLoader(const TypeRegistry& registry, AssetLibrary& library, Options options);
    ~ContentLoader();
    ContentLoader(const ContentLoader&) = delete;
    ContentLoader& operator=(const ContentLoader&) = delete;

    // Loads every *.json file under `dir` (sub-folders included, in path order). Returns false
    // when there was an error; the files without one (and not depending on one) are loaded.
    bool LoadFolder(const std::filesystem::path& dir);
    // The same for documents in memory. Later loads may use what earlier ones loaded.
    bool Load(const std::vector<ContentSource>& sources);

    // Every problem of the loads so far, file by file.
    const std::vector<ContentProblem>& problems() const;
    size_t errorCount() const;
    size_t warningCount() const;

    // The scenes listed by the build list document, by index, for Engine::SetBuildList.
    std::vector<SceneDescription> BuildList() const;
    // A loaded scene by name, in the build list or not; nullptr if none.
    const SceneDescription* FindScene(std::string_view name) const;
    // A loaded template by name (it is in the asset library as well); nullptr if none.
    Prefab* FindPrefab(std::string_view name) const;

    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace engine
