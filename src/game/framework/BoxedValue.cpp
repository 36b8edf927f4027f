/*
 * Gives boxed values their null test, equality and text. Both the comparison and ToString ask
 * IsNull first, so an empty box and a reference to a destroyed object count as the same null
 * before the stored kind is looked at. Floats go through FloatToText, which gets the shortest
 * digits from the engine and lays them out itself.
 */
#include "game/framework/BoxedValue.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "engine/core/NumberChars.h"
#include "game/framework/DataTraits.h"

namespace game {

bool BoxedValue::IsNull() const {
    if (std::holds_alternative<std::monostate>(value_)) return true;
    if (const auto* r = std::get_if<engine::Ref<engine::Object>>(&value_)) return !*r;
    return false;
}

bool operator==(const BoxedValue& a, const BoxedValue& b) {
    // Handled before the kinds are compared, since null has two stored forms whose variant indexes
    // differ.
    if (a.IsNull() || b.IsNull()) return a.IsNull() && b.IsNull();
    if (a.value_.index() != b.value_.index()) return false;
    return std::visit(
        [&](const auto& x) {
            using X = std::decay_t<decltype(x)>;
            // The index check above guarantees that b holds an X too, so std::get cannot throw
            // here.
            return data_traits::Equals(x, std::get<X>(b.value_));
        },
        a.value_);
}

std::string FloatToText(float v) {
    if (std::isnan(v)) return "NaN";
    // Non-finite values must leave before the digit layout: their text has no 'e', and strchr
    // would return null.
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    // Shortest round-trip digits, then laid out fixed for exponents -5..14 and as "1.5E+15"
    // outside that, as the value's own text conversion does. Built by appending (GCC 12 warns
    // falsely about chains of string concatenation at -O3).
    char sci[32];
    char* end = engine::FloatToChars(sci, sci + sizeof sci, v, std::chars_format::scientific).ptr;
    *end = '\0';
    const char* e = std::strchr(sci, 'e');
    int exponent = std::atoi(e + 1);
    char digits[16];
    size_t count = 0;
    // Collects the digits without sign or point: 12.5 arrives as 1.25e+01 and gives 125 with
    // exponent 1. A float's shortest form has at most 9 digits, so they fit.
    for (const char* c = sci; c < e; ++c)
        if (*c >= '0' && *c <= '9') digits[count++] = *c;
    std::string out;
    if (sci[0] == '-') out.push_back('-');
    if (exponent < -5 || exponent >= 15) {
        out.push_back(digits[0]);
        if (count > 1) {
            out.push_back('.');
            out.append(digits + 1, count - 1);
        }
        char exp[16];
        std::snprintf(exp, sizeof exp, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        out.append(exp);
        return out;
    }
    if (exponent < 0) {
        out.append("0.");
        // 0.00125 has the digits 125 and exponent -3, so two zeros follow the point before the
        // digits.
        out.append(static_cast<size_t>(-exponent - 1), '0');
        out.append(digits, count);
        return out;
    }
    // The number of digits before the point. 1500 has the digits 15 and exponent 3, so whole is 4
    // and two zeros are appended; 12.5 has the digits 125 and whole 2, which puts the point after
    // 12.
    size_t whole = static_cast<size_t>(exponent) + 1;
    if (count <= whole) {
        out.append(digits, count);
        out.append(whole - count, '0');
        return out;
    }
    out.append(digits, whole);
    out.push_back('.');
    out.append(digits + whole, count - whole);
    return out;
}

namespace {
// "(1.00, 2.00)": components with a fixed number of decimals.
std::string Components(std::initializer_list<float> values, int decimals) {
    std::string out = "(";
    char buf[64];
    for (float v : values) {
        // Before the first component the text is just the opening parenthesis, so no comma is
        // written.
        if (out.size() > 1) out.append(", ");
        std::snprintf(buf, sizeof buf, "%.*f", decimals, static_cast<double>(v));
        out.append(buf);
    }
    out.push_back(')');
    return out;
}
}  // namespace

std::string BoxedValue::ToString() const {
    // Returning here also guards the object branch below, which reads the name through the
    // reference's target.
    if (IsNull()) return "";
    return std::visit(
        [](const auto& x) -> std::string {
            using X = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<X, std::monostate>)
                return "";
            else if constexpr (std::is_same_v<X, int>)
                return std::to_string(x);
            else if constexpr (std::is_same_v<X, float>)
                return FloatToText(x);
            else if constexpr (std::is_same_v<X, bool>)
                return x ? "True" : "False";
            else if constexpr (std::is_same_v<X, std::string>)
                return x;
            else if constexpr (std::is_same_v<X, engine::Vector2>)
                return Components({x.x, x.y}, 2);
            else if constexpr (std::is_same_v<X, engine::Vector3>)
                return Components({x.x, x.y, x.z}, 2);
            else if constexpr (std::is_same_v<X, engine::Quaternion>)
                return Components({x.x, x.y, x.z, x.w}, 5);
            else
                return x.get()->name;
        },
        value_);
}

}  // namespace game
