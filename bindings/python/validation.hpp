// Shared input checks and the mapping of the library's errors to Python.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "bindings/python/frame.hpp"
#include "indicators/internal/error.hpp"

namespace velmoric::py {

inline Error value_error_from_string(std::string_view message) { return Error::value_error(message); }
inline Error indicator_error_to_py(const indicators::IndicatorError& e) { return Error::value_error(e.message()); }

// Lifts a library result into a body's result.
template <class T>
Result<T> lift(indicators::Result<T> r) {
  if (!r) return std::unexpected(indicator_error_to_py(r.error()));
  return std::move(*r);
}

Result<void> require_non_empty(std::span<const double> values, std::string_view name);

// All arrays non-empty and of the first one's length, checked in order.
Result<void> require_equal_lengths(std::initializer_list<std::pair<std::span<const double>, std::string_view>> arrays);

}  // namespace velmoric::py
