#include "game/framework/StringFast.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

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
    if (v < 0) {
        m_buffer[m_bufferPos++] = '-';
        v = -v;
    }
    if (std::isinf(v)) return Append(std::string_view("Infinity"));
    // Scale to at least seven digits before the point; `decimals` of them are fractional.
    int decimals = 0;
    while (v < 1000000) {
        v *= 10;
        ++decimals;
    }
    // Ties to even (the default rounding mode). Floats above 2^63 saturate: beyond any number
    // the game shows.
    constexpr double kLimit = 9223372036854775807.0;
    std::int64_t n = v >= kLimit ? std::numeric_limits<std::int64_t>::max()
                                 : static_cast<std::int64_t>(std::nearbyint(v));
    // Digits from the last one up, dropping the fraction's trailing zeros.
    char digits[32];
    int count = 0;
    bool leading = true;
    while (n != 0 || decimals >= 0) {
        int d = static_cast<int>(n % 10);
        if (d != 0 || decimals <= 0) leading = false;
        if (!leading) digits[count++] = static_cast<char>('0' + d);
        --decimals;
        if (decimals == 0 && !leading) digits[count++] = '.';
        n /= 10;
    }
    while (count > 0) m_buffer[m_bufferPos++] = digits[--count];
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
