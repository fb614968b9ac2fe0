/*
 * Builds indicator errors, formats their messages and validates input arrays. Each factory sets a
 * kind plus the numbers or text that kind needs, and message() formats them on demand.
 * check_lengths and check_finite return a matching error through std::unexpected, or an empty
 * success.
 */
#include "indicators/internal/error.hpp"

#include <cmath>

#include "indicators/internal/primitives.hpp"

namespace velmoric::indicators {

IndicatorError IndicatorError::invalid_period(std::uint64_t period) {
  IndicatorError e; e.kind_ = Kind::InvalidPeriod; e.a_ = period; return e;
}
IndicatorError IndicatorError::input_too_short(std::uint64_t required, std::uint64_t actual) {
  IndicatorError e; e.kind_ = Kind::InputTooShort; e.a_ = required; e.b_ = actual; return e;
}
// The text is stored already formatted, so message() only adds its prefix to it. The index counts
// from 0 over the lengths given.
IndicatorError IndicatorError::length_mismatch(std::size_t index, std::size_t length, std::size_t expected) {
  return length_mismatch_detail("Array at index " + std::to_string(index) + " has length " + std::to_string(length) +
                                ", expected " + std::to_string(expected));
}
IndicatorError IndicatorError::length_mismatch_detail(std::string detail) {
  IndicatorError e; e.kind_ = Kind::LengthMismatch; e.text_ = std::move(detail); return e;
}
IndicatorError IndicatorError::no_arrays() {
  IndicatorError e; e.kind_ = Kind::NoArrays; return e;
}
IndicatorError IndicatorError::unknown_indicator(std::string name) {
  IndicatorError e; e.kind_ = Kind::UnknownIndicator; e.text_ = std::move(name); return e;
}
IndicatorError IndicatorError::invalid_input(std::string message) {
  IndicatorError e; e.kind_ = Kind::InvalidInput; e.text_ = std::move(message); return e;
}
// This is kept as InvalidInput, so message() returns this text unchanged.
IndicatorError IndicatorError::non_finite() {
  return invalid_input("Input contains a non-finite value (NaN or Infinity)");
}

std::string IndicatorError::message() const {
  switch (kind_) {
    case Kind::InvalidPeriod: return "Period must be greater than 0, got " + std::to_string(a_);
    case Kind::InputTooShort:
      return "Input array must have at least " + std::to_string(a_) + " elements, got " + std::to_string(b_);
    case Kind::LengthMismatch: return "Arrays must have equal length: " + text_;
    case Kind::NoArrays: return "At least one array must be provided";
    case Kind::UnknownIndicator: return "Unknown indicator: " + text_;
    // InvalidInput carries its whole message in text_, which the return below gives back with no
    // prefix.
    case Kind::InvalidInput: break;
  }
  return text_;
}

// Lengths {5, 5, 4} stop at index 2 with "Array at index 2 has length 4, expected 5". An empty
// list or a single length passes.
std::expected<void, IndicatorError> check_lengths(std::initializer_list<std::size_t> lengths) {
  // Each array is compared with its predecessor; once all earlier ones match
  // the first, that is the same as comparing with the first.
  std::size_t index = 0, prev = 0, first = 0;
  for (std::size_t len : lengths) {
    // The first length is both the value later lengths must equal and the expected length named in
    // the error.
    if (index == 0) first = prev = len;
    else if (len != prev) return std::unexpected(IndicatorError::length_mismatch(index, len, first));
    ++index;
  }
  return {};
}

std::expected<void, IndicatorError> check_finite(In values) {
  // Only a NaN result counts as a failure. Any other result, infinite or not, passes.
  if (std::isnan(internal::finite_magnitude(values))) return std::unexpected(IndicatorError::non_finite());
  return {};
}

}  // namespace velmoric::indicators
