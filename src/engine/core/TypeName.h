// Readable names of C++ types for messages: "game::Gate", where typeid gives the compiler's
// mangled "N4game4GateE". Every message that names a type goes through these.
#pragma once

#include <string>
#include <typeindex>
#include <typeinfo>

namespace engine {

// The type's full name as written in code (namespaces included, std::string for strings).
std::string TypeName(const std::type_info& type);
std::string TypeName(std::type_index type);
template <class T>
std::string TypeName() {
    return TypeName(typeid(T));
}

}  // namespace engine
