// Texts that reader messages are built from.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "core/json.hpp"

namespace velmoric::text {

// Shortest round-trip digits; plain notation for decimal exponents -5..15
// (a whole value keeps ".0"), otherwise "1e+16" / "1.5e-7".
std::string float_text(double v);

// A string between double quotes with backslash escapes for quotes,
// backslashes, control characters, unprintable characters and combining marks.
std::string quoted(std::string_view utf8);

// What a reader message calls a value it found: "integer `5`", "map", ...
std::string describe(const json::Value& v);

// The list of expected keys in an unknown-field message:
// "there are no fields", "expected `a`", "expected `a` or `b`",
// "expected one of `a`, `b`, `c`".
std::string expected_keys(std::span<const std::string_view> keys);

}  // namespace velmoric::text
