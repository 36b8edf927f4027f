// Author-time checks over loaded content: rules that no single field can state (a level
// catalogue with no looping sub-level, an animator transition to a state that is not there).
// Engine and game code register them; the content loader runs every registered check after each
// load, and what they find is reported beside the loader's own problems (`pupline
// check-content` prints them): warnings, or errors that fail the load.
//
//   ContentChecks::Register("levels have a loop", [](ContentCheckContext& ctx) {
//       for (auto* bank : ctx.Loaded<LevelsBank>())
//           if (!bank->HasLoopingLevel()) ctx.Warn(bank, "chapters", "no sub-level is marked as
//           looping");
//   });
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"

namespace engine {

class TypeRegistry;

class ContentCheckContext {
public:
    virtual ~ContentCheckContext() = default;
    // The types the content was loaded with, for checks that read fields by their registered
    // names (a key field of a type the check does not know).
    virtual const TypeRegistry& registry() const = 0;
    // The assets (templates included) that the load just added.
    virtual const std::vector<Asset*>& loaded() const = 0;
    template <class T>
    std::vector<T*> Loaded() const {
        std::vector<T*> out;
        for (Asset* a : loaded())
            if (auto* t = dynamic_cast<T*>(a)) out.push_back(t);
        return out;
    }
    // A warning about `subject` (a loaded asset, or nullptr for the content as a whole),
    // reported with the subject's file and line. `field` may name a value inside a field
    // ("transitions[2].to"): the line is then that value's, when it is written.
    virtual void Warn(const Object* subject, std::string field, std::string message) = 0;
    // The same as an error: the load fails, so neither check-content nor the game accepts it.
    virtual void Error(const Object* subject, std::string field, std::string message) = 0;
};

class ContentChecks {
public:
    using Check = std::function<void(ContentCheckContext&)>;

    // Registering a name again replaces its check.
    static void Register(std::string name, Check check);
    static void Unregister(std::string_view name);
    static std::vector<std::string> Names();
    // Runs every check in registration order. A check that throws is reported as a warning
    // naming the check; the others still run.
    static void RunAll(ContentCheckContext& ctx);
};

}  // namespace engine
