// What the composite strategies share besides their own rule: reading the
// series they index together (with the family's texts for a wrong length),
// the VWAP they trade against, and the text for too few closes.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "indicators/volume/vwap.hpp"
#include "strategies/registry/registration.hpp"
#include "strategies/utils/strategy_checks.hpp"

namespace velmoric::strategies::composite {

inline constexpr std::string_view kPriceLengths = "Highs, lows, and closes arrays must have the same length";
inline constexpr std::string_view kBarLengths = "Highs, lows, closes, and volumes arrays must have the same length";
inline constexpr std::string_view kVolumeLengths = "Closes and volumes arrays must have the same length";

// Every series the input gives must be as long as the closes; an absent one
// is no fault (the closes stand in for it, or the run has refused it).
inline std::optional<StrategyError> length_fault(
    const StrategyInput& input, std::initializer_list<const std::optional<StrategyInput::View>*> series,
    std::string_view message) {
  for (const auto* s : series)
    if (*s && (*s)->size() != input.closes.size()) return StrategyError::validation(std::string(message));
  return std::nullopt;
}

// The series a run reads by the same index, the closes standing in for
// absent highs or lows.
struct Bars {
  std::span<const double> highs, lows, closes, volumes;
};

// Highs, lows and closes; highs or lows given at another length than the
// closes fail.
inline StrategyResult<Bars> price_series(const StrategyInput& input) {
  if (auto e = length_fault(input, {&input.highs, &input.lows}, kPriceLengths)) return std::unexpected(std::move(*e));
  return Bars{or_closes(input.highs, input), or_closes(input.lows, input), input.closes, {}};
}

// Which series a volume run compares with the closes before it computes:
// none yet, the volumes alone, or highs, lows and volumes.
enum class Lengths { Later, Volumes, All };

// The series of a run that trades on volume: no volumes is a VolumesRequired
// error naming the strategy, then the lengths chosen are compared.
inline StrategyResult<Bars> volume_series(const StrategyInput& input, std::string_view label, Lengths lengths) {
  auto volumes = given_volumes(input, label);
  if (!volumes) return std::unexpected(std::move(volumes.error()));
  std::optional<StrategyError> e;
  if (lengths == Lengths::Volumes) e = length_fault(input, {&input.volumes}, kVolumeLengths);
  if (lengths == Lengths::All) e = length_fault(input, {&input.highs, &input.lows, &input.volumes}, kBarLengths);
  if (e) return std::unexpected(std::move(*e));
  return Bars{or_closes(input.highs, input), or_closes(input.lows, input), input.closes, *volumes};
}

// The VWAP of the closes over a moving window of `period` bars, the only
// VWAP the family trades against.
inline indicators::Series moving_vwap(const Bars& bars, std::uint32_t period) {
  return indicators::volume::vwap(bars.highs, bars.lows, bars.closes, bars.volumes,
                                  indicators::volume::VWAPConfig{period, {}, {}, {}});
}

// "<label> requires at least <required> data points, got <n>". Required
// counts are sums of 32-bit periods, so they are carried in 64 bits.
inline StrategyError too_few(std::string_view label, std::uint64_t required, std::size_t n) {
  std::string text(label);
  text.append(" requires at least ").append(std::to_string(required)).append(" data points, got ");
  text.append(std::to_string(n));
  return StrategyError::insufficient_data(std::move(text));
}

}  // namespace velmoric::strategies::composite
