// Composite formatting of one value, as designers write text formats: "{0}" is the value,
// "{0,6}" / "{0,-6}" pads it right- / left-aligned to 6 characters, "{0:N0}" applies a standard
// number format, "{{" and "}}" are literal braces. Number formats: D[n] (integers, zero-padded),
// F[n] and N[n] (fixed decimals, N with thousands separators; 2 decimals without n) and G (the
// value's own text). Other kinds of value ignore the format and use their text.
#pragma once

#include <string>
#include <string_view>

#include "game/framework/BoxedValue.h"

namespace game {

// Throws engine::FormatError for a malformed format, an index other than 0 or an unsupported
// number format.
[[nodiscard]] std::string FormatComposite(std::string_view format, const BoxedValue& value);
// The same written into `out` (cleared first), so a label refreshed every frame reuses its
// buffer. On a format error `out` holds what was written before the fault.
void FormatComposite(std::string& out, std::string_view format, const BoxedValue& value);

}  // namespace game
