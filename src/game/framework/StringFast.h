// StringFast: a reusable text builder. Appending writes into one growing character buffer;
// ToString makes a string of it only when the buffer changed since the last call, so a builder
// reused for every refresh of a label allocates nothing but its results.
//
// Appending a float prints it with at most seven significant digits and no trailing zeros:
// whole numbers without a decimal point ("1000"), fractions with only their significant
// decimals ("12.3"), values under 1 with a leading "0." ("0.5"), and numbers of 1000000 or more
// in full ("1234567").
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace game {

class StringFast {
public:
    explicit StringFast(int initialCapacity = 32);
    StringFast(const StringFast&) = delete;
    StringFast& operator=(const StringFast&) = delete;

    StringFast& Append(std::string_view text);
    StringFast& Append(float value);
    // Empties the buffer (its capacity is kept).
    StringFast& Clear();
    // The buffer's text. The kept string is rebuilt (in place, reusing its capacity) only when
    // the buffer changed; the returned string is the one copy made per call.
    [[nodiscard]] std::string ToString();

    [[nodiscard]] int length() const { return m_bufferPos; }
    [[nodiscard]] int capacity() const { return m_charsCapacity; }

private:
    // Makes room for `extra` more characters, growing to the larger of capacity + extra and
    // twice the capacity.
    void Reserve(int extra);

    std::unique_ptr<char[]> m_buffer;
    int m_bufferPos = 0;
    int m_charsCapacity = 0;
    std::string m_stringGenerated;
    bool m_isStringGenerated = false;
};

}  // namespace game
