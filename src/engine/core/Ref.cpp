// The failure path of Ref: the message of an empty dereference and the sites content records.
#include "engine/core/Ref.h"

#include <mutex>
#include <string>
#include <unordered_set>

#include "engine/core/TypeName.h"

namespace engine::detail {

const char* InternRefSite(std::string_view site) {
    // Never freed: a reference may outlive the content that set it (and the engine it was in).
    static std::mutex lock;
    static auto* sites = new std::unordered_set<std::string>;
    std::lock_guard<std::mutex> guard(lock);
    return sites->emplace(site).first->c_str();
}

void ThrowEmptyReference(const std::type_info& type, Handle handle, const char* site) {
    std::string message = "Empty reference to " + TypeName(type);
    if (site) message += std::string(" in ") + site;
    message += handle.index == 0 ? " (never set)" : " (its target was destroyed)";
    throw NullReferenceError(message);
}

}  // namespace engine::detail
