// The indicator library's single error type and the series vocabulary.
#pragma once

#include <cstdint>
#include <expected>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace velmoric::indicators {

using Series = std::vector<double>;
using In = std::span<const double>;

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class IndicatorError {
 public:
  enum class Kind : std::uint8_t { InvalidPeriod, InputTooShort, LengthMismatch, NoArrays, UnknownIndicator, InvalidInput };

  static IndicatorError invalid_period(std::uint64_t period);
  static IndicatorError input_too_short(std::uint64_t required, std::uint64_t actual);
  // The detail names the offending array by its 0-based argument position.
  static IndicatorError length_mismatch(std::size_t index, std::size_t length, std::size_t expected);
  static IndicatorError length_mismatch_detail(std::string detail);
  static IndicatorError no_arrays();
  static IndicatorError unknown_indicator(std::string name);
  static IndicatorError invalid_input(std::string message);
  static IndicatorError non_finite();  // "Input contains a non-finite value (NaN or Infinity)"

  Kind kind() const { return kind_; }
  // The display text: what reaches Python and what wrapping errors show.
  std::string message() const;

 private:
  Kind kind_ = Kind::InvalidInput;
  std::uint64_t a_ = 0, b_ = 0;
  std::string text_;
};

template <class T>
using Result = std::expected<T, IndicatorError>;

// A named member of a result record. Every record with several series (or
// several single numbers) declares
//   static constexpr auto fields() { return std::tuple{result_field("upper", &BBResult::upper), ...}; }
// in its field order; the Python writer turns it into a dict from that list.
template <class R, class T>
struct ResultField {
  std::string_view name;
  T R::* member;
};
template <class R, class T>
constexpr ResultField<R, T> result_field(std::string_view name, T R::* member) {
  return {name, member};
}

// Lengths compared in argument order, each later array against the first.
std::expected<void, IndicatorError> check_lengths(std::initializer_list<std::size_t> lengths);
// The library's non-finite scan; stops at the first NaN or infinity.
std::expected<void, IndicatorError> check_finite(In values);

}  // namespace velmoric::indicators
