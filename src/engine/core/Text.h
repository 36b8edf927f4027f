// Small pieces of message text. Built by appending: GCC 12 at -O3 takes `"'" + std::string` for
// an overlapping copy and warns (-Wrestrict) on the plain concatenation.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// 'text'
inline std::string Quoted(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '\'';
    quoted += text;
    quoted += '\'';
    return quoted;
}

// ".name": a member in a field's label ("Gate.amount", "transitions[0].to").
inline std::string MemberLabel(std::string_view name) {
    std::string label;
    label.reserve(name.size() + 1);
    label += '.';
    label += name;
    return label;
}

}  // namespace engine
