// Parameter checks and series substitution shared by the technical
// strategies.
#pragma once

#include <cstdint>
#include <expected>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "strategies/registry/registration.hpp"

namespace velmoric::strategies {

struct Check {
  bool fails;
  std::string_view message;
};

// The first failing check as a Validation error, in the order given.
inline std::expected<void, StrategyError> validate(std::initializer_list<Check> checks) {
  for (const Check& c : checks)
    if (c.fails) return std::unexpected(StrategyError::validation(std::string(c.message)));
  return {};
}

inline bool outside(std::uint32_t value, std::uint32_t lo, std::uint32_t hi) { return value < lo || value > hi; }
// NaN lies outside every range.
inline bool outside(double value, double lo, double hi) { return !(value >= lo && value <= hi); }

// A series of the input, or the closes where it was not given.
inline std::span<const double> or_closes(const std::optional<std::vector<double>>& series, const StrategyInput& input) {
  return series ? std::span<const double>(*series) : std::span<const double>(input.closes);
}

}  // namespace velmoric::strategies
