// Parameter checks and series substitution shared by the technical
// strategies.
#pragma once

#include <cstdint>
#include <expected>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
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
inline std::span<const double> or_closes(const std::optional<std::span<const double>>& series,
                                         const StrategyInput& input) {
  return series ? *series : input.closes;
}

// The volumes of a strategy that trades on volume. Closes are no measure of
// traded volume, so they never stand in: no volumes is a VolumesRequired
// error naming the strategy.
inline StrategyResult<std::span<const double>> given_volumes(const StrategyInput& input, std::string_view strategy) {
  if (!input.volumes)
    return std::unexpected(StrategyError::volumes_required(std::string(strategy) + " requires volume data"));
  return *input.volumes;
}

// Highs, lows and closes read by the same index, the closes standing in for
// absent highs or lows.
struct PriceBars {
  std::span<const double> highs, lows, closes;
};

// Fewer than `min_bars` highs is InsufficientData with `short_message`,
// tested before the three lengths are compared.
inline StrategyResult<PriceBars> price_bars(const StrategyInput& input, std::size_t min_bars,
                                            std::string_view short_message) {
  const PriceBars b{or_closes(input.highs, input), or_closes(input.lows, input), input.closes};
  if (b.highs.size() < min_bars) return std::unexpected(StrategyError::insufficient_data(std::string(short_message)));
  if (b.lows.size() != b.highs.size() || b.closes.size() != b.highs.size())
    return std::unexpected(StrategyError::validation("All price arrays must have the same length"));
  return b;
}

}  // namespace velmoric::strategies
