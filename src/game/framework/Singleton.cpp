/*
 * Demangles a type's runtime name, falling back to the raw name.
 */
#include "game/framework/Singleton.h"

#include <cxxabi.h>

#include <cstdlib>

namespace game::detail {

std::string FullTypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && demangled ? demangled : type.name();
    // The demangler allocates with malloc; freeing the null of a failure does nothing.
    std::free(demangled);
    return out;
}

}  // namespace game::detail
