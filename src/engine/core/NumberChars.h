// Floating-point numbers to and from text in place, without allocating: std::to_chars and
// std::from_chars for float and double where the C++ library has them, and where it does not (the
// browser build's libc++) the same results through the C library: the shortest digits that read
// back as the value, laid out as std::to_chars lays them out, and strtod's correctly rounded reads.
// The integer overloads of the standard ones are everywhere: use those directly.
#pragma once

#include <charconv>

namespace engine {

// Shortest round-trip text, fixed or scientific, whichever is shorter (fixed on a tie).
std::to_chars_result FloatToChars(char* first, char* last, float value);
std::to_chars_result FloatToChars(char* first, char* last, double value);
// Shortest round-trip text in `format` (scientific: d.ddde±xx; fixed: no exponent).
std::to_chars_result FloatToChars(char* first, char* last, float value, std::chars_format format);
std::to_chars_result FloatToChars(char* first, char* last, double value, std::chars_format format);
// Exactly `precision` digits after the point (fixed) or after the first digit (scientific).
std::to_chars_result FloatToChars(char* first, char* last, double value, std::chars_format format,
                                  int precision);

// Reads a number in the general format ([-]digits[.digits][e[±]digits], "inf", "nan"), as
// std::from_chars does: no leading '+' or space; result_out_of_range leaves `value` as it was.
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value);
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value);

// The C library's route, which the functions above take where the C++ library has none; here for
// the tests, which hold it to the library's results.
namespace printf_chars {
std::to_chars_result to_chars(char* first, char* last, float value);
std::to_chars_result to_chars(char* first, char* last, double value);
std::to_chars_result to_chars(char* first, char* last, float value, std::chars_format format);
std::to_chars_result to_chars(char* first, char* last, double value, std::chars_format format);
std::to_chars_result to_chars(char* first, char* last, double value, std::chars_format format,
                              int precision);
std::from_chars_result from_chars(const char* first, const char* last, float& value);
std::from_chars_result from_chars(const char* first, const char* last, double& value);
}  // namespace printf_chars

}  // namespace engine
