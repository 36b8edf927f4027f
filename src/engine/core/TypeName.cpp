/*
 * Turns the compiler's mangled type names into readable ones through the C++ ABI's demangler, then
 * shortens the standard library's long spellings.
 */
#include "engine/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string_view>

namespace engine {

namespace {
// What the library's own spellings read as in code.
constexpr std::pair<std::string_view, std::string_view> kSpellings[] = {
    {"std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >",
     "std::string"},
    {"std::__cxx11::", "std::"},
};

std::string Demangled(const char* mangled) {
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> text(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    // A name that can't be demangled is shown mangled.
    std::string out = status == 0 && text ? text.get() : mangled;
    // The order of kSpellings matters: the full string spelling begins with the shorter prefix and
    // must be replaced first.
    for (const auto& [from, to] : kSpellings)
        for (size_t at = out.find(from); at != std::string::npos; at = out.find(from, at))
            out.replace(at, from.size(), to), at += to.size();
    return out;
}
}  // namespace

std::string TypeName(const std::type_info& type) {
    return Demangled(type.name());
}

std::string TypeName(std::type_index type) {
    return Demangled(type.name());
}

}  // namespace engine
