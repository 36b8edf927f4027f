#include "game/framework/StringFast.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/core/NumberChars.h"

namespace game {

StringFast::StringFast(int initialCapacity)
    : m_buffer(new char[static_cast<size_t>(initialCapacity)]), m_charsCapacity(initialCapacity) {}

void StringFast::Reserve(int extra) {
    if (m_bufferPos + extra <= m_charsCapacity) return;
    int capacity = std::max(m_charsCapacity + extra, m_charsCapacity * 2);
    std::unique_ptr<char[]> grown(new char[static_cast<size_t>(capacity)]);
    std::memcpy(grown.get(), m_buffer.get(), static_cast<size_t>(m_bufferPos));
    m_buffer = std::move(grown);
    m_charsCapacity = capacity;
}

StringFast& StringFast::Append(std::string_view text) {
    m_isStringGenerated = false;
    Reserve(static_cast<int>(text.size()));
    std::memcpy(m_buffer.get() + m_bufferPos, text.data(), text.size());
    m_bufferPos += static_cast<int>(text.size());
    return *this;
}

StringFast& StringFast::Append(float value) {
    m_isStringGenerated = false;
    Reserve(32);
    double v = value;
    if (v == 0) {
        m_buffer[m_bufferPos++] = '0';
        return *this;
    }
    if (std::isnan(v)) return Append(std::string_view("NaN"));
    const bool negative = v < 0;
    if (negative) v = -v;
    if (std::isinf(v)) return Append(std::string_view(negative ? "-Infinity" : "Infinity"));

    // The longest texts: the smallest subnormal (1.4e-45) takes "0.", 44 zeros and 7 digits; the
    // largest float takes 39 digits.
    char text[64];
    int count = 0;
    constexpr double kLimit = 9223372036854775808.0;  // 2^63
    if (v >= kLimit) {
        // A whole number beyond 64 bits, printed in full: every float this large is an integer,
        // which fixed notation without decimals gives exactly.
        count = static_cast<int>(
            engine::FloatToChars(text, text + sizeof text, v, std::chars_format::fixed, 0).ptr -
            text);
    } else {
        // Scale to at least seven digits before the point; `decimals` of them are fractional.
        int decimals = 0;
        while (v < 1000000) {
            v *= 10;
            ++decimals;
        }
        // Ties to even (the default rounding mode).
        std::int64_t n = static_cast<std::int64_t>(std::nearbyint(v));
        // Digits from the last one up, dropping the fraction's trailing zeros, then reversed.
        bool leading = true;
        while (n != 0 || decimals >= 0) {
            const int d = static_cast<int>(n % 10);
            if (d != 0 || decimals <= 0) leading = false;
            if (!leading) text[count++] = static_cast<char>('0' + d);
            --decimals;
            if (decimals == 0 && !leading) text[count++] = '.';
            n /= 10;
        }
        std::reverse(text, text + count);
    }
    Reserve(count + 1);
    if (negative) m_buffer[m_bufferPos++] = '-';
    std::memcpy(m_buffer.get() + m_bufferPos, text, static_cast<size_t>(count));
    m_bufferPos += count;
    return *this;
}

StringFast& StringFast::Clear() {
    m_bufferPos = 0;
    m_isStringGenerated = false;
    return *this;
}

std::string StringFast::ToString() {
    if (!m_isStringGenerated) {
        m_stringGenerated.assign(m_buffer.get(), static_cast<size_t>(m_bufferPos));
        m_isStringGenerated = true;
    }
    return m_stringGenerated;
}

}  // namespace game
