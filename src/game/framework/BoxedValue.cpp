#include "game/framework/BoxedValue.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "game/framework/DataTraits.h"

namespace game {

bool BoxedValue::IsNull() const {
    if (std::holds_alternative<std::monostate>(value_)) return true;
    if (const auto* r = std::get_if<engine::Ref<engine::Object>>(&value_)) return !*r;
    return false;
}

bool operator==(const BoxedValue& a, const BoxedValue& b) {
    if (a.IsNull() || b.IsNull()) return a.IsNull() && b.IsNull();
    if (a.value_.index() != b.value_.index()) return false;
    return std::visit(
        [&](const auto& x) {
            using X = std::decay_t<decltype(x)>;
            return data_traits::Equals(x, std::get<X>(b.value_));
        },
        a.value_);
}

std::string FloatToText(float v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    // Shortest round-trip digits, then laid out fixed for exponents -5..14 and as "1.5E+15"
    // outside that, as the value's own text conversion does.
    char sci[32];
    auto [end, ec] = std::to_chars(sci, sci + sizeof sci, v, std::chars_format::scientific);
    (void)ec;
    std::string s(sci, end);
    size_t e = s.find('e');
    std::string mantissa = s.substr(0, e);
    int exponent = std::atoi(s.c_str() + e + 1);
    bool negative = mantissa[0] == '-';
    std::string digits;
    for (char c : mantissa)
        if (c >= '0' && c <= '9') digits += c;
    std::string out = negative ? "-" : "";
    if (exponent < -5 || exponent >= 15) {
        out += digits[0];
        if (digits.size() > 1) out += "." + digits.substr(1);
        char exp[16];
        std::snprintf(exp, sizeof exp, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        return out + exp;
    }
    if (exponent < 0) return out + "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    size_t whole = static_cast<size_t>(exponent) + 1;
    if (digits.size() <= whole) return out + digits + std::string(whole - digits.size(), '0');
    return out + digits.substr(0, whole) + "." + digits.substr(whole);
}

namespace {
std::string Fixed(float v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, static_cast<double>(v));
    return buf;
}
}  // namespace

std::string BoxedValue::ToString() const {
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
                return "(" + Fixed(x.x, 2) + ", " + Fixed(x.y, 2) + ")";
            else if constexpr (std::is_same_v<X, engine::Vector3>)
                return "(" + Fixed(x.x, 2) + ", " + Fixed(x.y, 2) + ", " + Fixed(x.z, 2) + ")";
            else if constexpr (std::is_same_v<X, engine::Quaternion>)
                return "(" + Fixed(x.x, 5) + ", " + Fixed(x.y, 5) + ", " + Fixed(x.z, 5) + ", " +
                       Fixed(x.w, 5) + ")";
            else
                return x.get()->name;
        },
        value_);
}

}  // namespace game
